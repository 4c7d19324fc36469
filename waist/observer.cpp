// Observed calls: the observer handle and the watched variants of the long calls.

#include <algorithm>
#include <memory>

#include "engine/observe/observer.h"
#include "waist/conventions.h"
#include "waist/observed_calls.h"

using namespace ruvok;
using namespace ruvok::waist;

struct ruvok_observer {
    Observer observer;
};

namespace {

Observer* engine_observer(ruvok_observer_t observer) noexcept {
    return observer == nullptr ? nullptr : &observer->observer;
}

}  // namespace

extern "C" {

int32_t ruvok_observer_create(ruvok_observer_t* out_observer) {
    if (out_observer == nullptr) return null_argument("ruvok_observer_create", "out_observer");
    *out_observer = nullptr;
    return guarded_call([&] { *out_observer = std::make_unique<ruvok_observer>().release(); });
}

int32_t ruvok_observer_progress(ruvok_observer_t observer, uint64_t* out_done, uint64_t* out_total) {
    constexpr std::string_view fn = "ruvok_observer_progress";
    if (observer == nullptr) return null_argument(fn, "observer");
    if (out_done == nullptr) return null_argument(fn, "out_done");
    if (out_total == nullptr) return null_argument(fn, "out_total");
    // Total first: a call that starts in between shows its own total, and
    // done never passes what was read as the total.
    const std::uint64_t total = observer->observer.total();
    *out_done = std::min(observer->observer.done(), total);
    *out_total = total;
    return RUVOK_OK;
}

int32_t ruvok_observer_stop(ruvok_observer_t observer) {
    if (observer == nullptr) return null_argument("ruvok_observer_stop", "observer");
    observer->observer.request_stop();
    return RUVOK_OK;
}

void ruvok_observer_destroy(ruvok_observer_t observer) { delete observer; }

int32_t ruvok_calculate_equity_observed(const ruvok_sim_options_t* options, int32_t num_players,
                                        const uint64_t* hole_masks, int32_t game, double* out_winrate,
                                        double* out_equity, double* out_std_error, int32_t players_capacity,
                                        uint64_t board_mask, ruvok_equity_summary_t* out_summary,
                                        double target_std_error, ruvok_observer_t observer) {
    return equity_call("ruvok_calculate_equity_observed", options, num_players, hole_masks, game, out_winrate,
                       out_equity, out_std_error, players_capacity, board_mask, out_summary, target_std_error,
                       engine_observer(observer));
}

int32_t ruvok_calculate_range_equity_observed(ruvok_range_equity_result_t* out_result, ruvok_range_t hero,
                                              ruvok_range_t villain, const ruvok_sim_options_t* options, int32_t mode,
                                              uint64_t board_mask, double target_std_error,
                                              ruvok_observer_t observer) {
    return range_equity_call("ruvok_calculate_range_equity_observed", out_result, hero, villain, options, mode,
                             board_mask, target_std_error, engine_observer(observer));
}

int32_t ruvok_calculate_range_equity_with_limit(ruvok_range_equity_result_t* out_result, ruvok_range_t hero,
                                                ruvok_range_t villain, const ruvok_sim_options_t* options,
                                                int32_t mode, uint64_t board_mask, double target_std_error,
                                                ruvok_observer_t observer, int32_t cache_limit) {
    constexpr std::string_view fn = "ruvok_calculate_range_equity_with_limit";
    if (cache_limit != 0 && cache_limit != 1) {
        if (out_result != nullptr) *out_result = nullptr;
        return argument_error(fn, "unknown cache_limit");
    }
    return range_equity_call(fn, out_result, hero, villain, options, mode, board_mask, target_std_error,
                             engine_observer(observer), static_cast<CacheLimit>(cache_limit));
}

int32_t ruvok_generate_canonical_situations_observed(ruvok_canonical_situations_t* out_situations,
                                                     int32_t board_size, int32_t version, ruvok_observer_t observer) {
    return generate_situations_call("ruvok_generate_canonical_situations_observed", out_situations, board_size,
                                    version, engine_observer(observer));
}

int32_t ruvok_write_canonical_situations_observed(int64_t* out_total, uint64_t* out_rows, int64_t row_capacity,
                                                  int32_t board_size, int32_t version, ruvok_observer_t observer) {
    return write_situations_call("ruvok_write_canonical_situations_observed", out_total, out_rows, row_capacity,
                                 board_size, version, engine_observer(observer));
}

}  // extern "C"
