// Range-equity family: the calculation behind a result handle, plain,
// observed or with the evaluation-cache limit as a choice, and the accessors
// that copy the result out.

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/equity/range_equity/range_equity.h"
#include "waist/conventions.h"
#include "waist/internal.h"

using namespace ruvok;
using namespace ruvok::waist;

namespace {

// List protocol over combo lines, each column copied only into a non-null array.
int32_t write_lines(std::string_view function, const ruvok_range_equity_result* result,
                    const std::vector<RangeEquityEntry>* (*lines_of)(const RangeEquityResult&), int32_t* out_total,
                    uint64_t* out_masks, double* out_equity, double* out_weights, int32_t capacity) noexcept {
    // The checks run in the header's order, so a call where both result and out_total are null
    // reports result.
    if (result == nullptr) return null_argument(function, "result");
    if (out_total == nullptr) return null_argument(function, "out_total");
    // lines_of picks the hero or the villain vector; the reference points into the handle, and
    // nothing is copied until the loop below.
    const std::vector<RangeEquityEntry>& lines = *lines_of(result->result);
    *out_total = static_cast<int32_t>(lines.size());
    // The total is stored before this early return, so a caller can pass capacity 0 and null
    // arrays to learn the count, then call again with arrays of that size. A negative capacity
    // counts as zero.
    if (capacity <= 0 || (out_masks == nullptr && out_equity == nullptr && out_weights == nullptr)) return RUVOK_OK;
    const std::size_t n = std::min(lines.size(), static_cast<std::size_t>(capacity));
    for (std::size_t i = 0; i < n; ++i) {
        // Each array is tested on its own, so a caller may ask only for masks and the other two
        // stay untouched.
        if (out_masks != nullptr) out_masks[i] = lines[i].combo_mask;
        if (out_equity != nullptr) out_equity[i] = lines[i].equity;
        if (out_weights != nullptr) out_weights[i] = lines[i].weight;
    }
    return RUVOK_OK;
}

// The plain call passes no target, no observer and no dead cards; each
// passes its own name for argument messages.
int32_t range_equity_call(std::string_view fn, ruvok_range_equity_result_t* out_result, ruvok_range_t hero,
                          ruvok_range_t villain, const ruvok_sim_options_t* options, int32_t mode, uint64_t board_mask,
                          double target_std_error, Observer* observer, CacheLimit limit = CacheLimit::Refuse,
                          uint64_t dead_mask = 0) noexcept {
    // out_result is checked first and then set to null, so every later failure leaves null there
    // for the caller.
    if (out_result == nullptr) return null_argument(fn, "out_result");
    *out_result = nullptr;
    // Hero and villain share the one parameter name "ranges" in the message.
    if (hero == nullptr || villain == nullptr) return null_argument(fn, "ranges");
    if (options == nullptr) return null_argument(fn, "options");
    // Only 0 and 1 get past this check, so the later cast to RangeEquityMode never sees another
    // value.
    if (mode != 0 && mode != 1) return argument_error(fn, "unknown mode");
    // If calculate_range_equity throws, release below never runs and the unique_ptr frees the
    // handle, leaving *out_result null.
    return guarded_call([&] {
        // Ownership passes to the caller only after the calculation has returned; the caller frees
        // it with ruvok_range_equity_destroy.
        auto handle = std::make_unique<ruvok_range_equity_result>();
        handle->result =
            calculate_range_equity(hero->range, villain->range, board_mask, engine_options(*options),
                                   static_cast<RangeEquityMode>(mode), target_std_error, observer, limit, dead_mask);
        *out_result = handle.release();
    });
}

// The calls that take the cache limit as a choice check it first.
int32_t limited_call(std::string_view fn, ruvok_range_equity_result_t* out_result, ruvok_range_t hero,
                     ruvok_range_t villain, const ruvok_sim_options_t* options, int32_t mode, uint64_t board_mask,
                     uint64_t dead_mask, double target_std_error, ruvok_observer_t observer,
                     int32_t cache_limit) noexcept {
    // cache_limit is checked before out_result, so a bad limit is reported even when out_result is
    // null. The null store is needed here because range_equity_call, which normally does it, is
    // never reached on this path.
    if (cache_limit != 0 && cache_limit != 1) {
        if (out_result != nullptr) *out_result = nullptr;
        return argument_error(fn, "unknown cache_limit");
    }
    // dead_mask moves to the last parameter, and the C observer handle is turned into the engine's
    // Observer before the shared path runs.
    return range_equity_call(fn, out_result, hero, villain, options, mode, board_mask, target_std_error,
                             engine_observer(observer), static_cast<CacheLimit>(cache_limit), dead_mask);
}

}  // namespace

extern "C" {

int32_t ruvok_calculate_range_equity(ruvok_range_equity_result_t* out_result, ruvok_range_t hero, ruvok_range_t villain,
                                     const ruvok_sim_options_t* options, int32_t mode, uint64_t board_mask) {
    // The plain call passes target 0.0 and no observer, so the defaults apply: CacheLimit::Refuse
    // and no dead cards.
    return range_equity_call("ruvok_calculate_range_equity", out_result, hero, villain, options, mode, board_mask, 0.0,
                             nullptr);
}

int32_t ruvok_calculate_range_equity_observed(ruvok_range_equity_result_t* out_result, ruvok_range_t hero,
                                              ruvok_range_t villain, const ruvok_sim_options_t* options, int32_t mode,
                                              uint64_t board_mask, double target_std_error, ruvok_observer_t observer) {
    // The observed call adds the target and the observer, but keeps the refusing cache limit and
    // an empty dead mask.
    return range_equity_call("ruvok_calculate_range_equity_observed", out_result, hero, villain, options, mode,
                             board_mask, target_std_error, engine_observer(observer));
}

int32_t ruvok_calculate_range_equity_with_limit(ruvok_range_equity_result_t* out_result, ruvok_range_t hero,
                                                ruvok_range_t villain, const ruvok_sim_options_t* options, int32_t mode,
                                                uint64_t board_mask, double target_std_error, ruvok_observer_t observer,
                                                int32_t cache_limit) {
    // dead_mask 0 leaves every card in the deck, so only the target, the observer and the cache
    // limit differ from the plain call.
    return limited_call("ruvok_calculate_range_equity_with_limit", out_result, hero, villain, options, mode, board_mask,
                        0, target_std_error, observer, cache_limit);
}

int32_t ruvok_calculate_range_equity_dead(ruvok_range_equity_result_t* out_result, ruvok_range_t hero,
                                          ruvok_range_t villain, const ruvok_sim_options_t* options, int32_t mode,
                                          uint64_t board_mask, uint64_t dead_mask, double target_std_error,
                                          ruvok_observer_t observer, int32_t cache_limit) {
    // Each entry point passes its own name, so argument messages name the function the caller
    // actually used.
    return limited_call("ruvok_calculate_range_equity_dead", out_result, hero, villain, options, mode, board_mask,
                        dead_mask, target_std_error, observer, cache_limit);
}

int32_t ruvok_range_equity_summary(ruvok_range_equity_result_t result, ruvok_range_equity_summary_t* out_summary) {
    if (result == nullptr) return null_argument("ruvok_range_equity_summary", "result");
    if (out_summary == nullptr) return null_argument("ruvok_range_equity_summary", "out_summary");
    // The fields are copied in the order the summary struct declares them, and the bool exact
    // becomes 1 or 0.
    const RangeEquityResult& r = result->result;
    *out_summary = {r.hero_aggregate_equity, r.villain_aggregate_equity, r.aggregate_std_error, r.trials,
                    r.exact ? 1 : 0};
    return RUVOK_OK;
}

int32_t ruvok_range_equity_hero(ruvok_range_equity_result_t result, int32_t* out_total, uint64_t* out_masks,
                                double* out_equity, double* out_weights, int32_t capacity) {
    // The capture-less lambda converts to the function pointer write_lines expects and selects the
    // hero lines.
    return write_lines(
        "ruvok_range_equity_hero", result, [](const RangeEquityResult& r) { return &r.hero; }, out_total, out_masks,
        out_equity, out_weights, capacity);
}

int32_t ruvok_range_equity_villain(ruvok_range_equity_result_t result, int32_t* out_total, uint64_t* out_masks,
                                   double* out_equity, double* out_weights, int32_t capacity) {
    // Same as the hero accessor, except that the lambda selects the villain vector.
    return write_lines(
        "ruvok_range_equity_villain", result, [](const RangeEquityResult& r) { return &r.villain; }, out_total,
        out_masks, out_equity, out_weights, capacity);
}

// delete on a null pointer does nothing, which is why a NULL handle is ignored.
void ruvok_range_equity_destroy(ruvok_range_equity_result_t result) { delete result; }

}  // extern "C"
