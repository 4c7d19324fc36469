// Range breakdown: the classes and the weights of a range's combos in them.

#include <bit>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "engine/breakdown/breakdown_class.h"
#include "engine/breakdown/range_breakdown.h"
#include "waist/conventions.h"
#include "waist/internal.h"

using namespace ruvok;
using namespace ruvok::waist;

// Keeps the public class count equal to the engine's at compile time, so the range check in
// ruvok_breakdown_class admits exactly the ids that can be cast to a BreakdownClass.
static_assert(RUVOK_BREAKDOWN_CLASS_COUNT == BREAKDOWN_CLASS_COUNT);

extern "C" {

// Reports one class: out_kind is 1 when is_draw holds for it and 0 otherwise, and its name goes
// out through the text protocol, so out_text may be NULL to learn only the length.
int32_t ruvok_breakdown_class(int32_t class_id, int32_t* out_kind, int32_t* out_length, char* out_text,
                              int32_t capacity) {
    constexpr std::string_view fn = "ruvok_breakdown_class";
    if (out_kind == nullptr) return null_argument(fn, "out_kind");
    if (out_length == nullptr) return null_argument(fn, "out_length");
    if (class_id < 0 || class_id >= RUVOK_BREAKDOWN_CLASS_COUNT) {
        return set_last_error(RUVOK_OUT_OF_RANGE, "ruvok_breakdown_class: class_id out of range");
    }
    const auto which = static_cast<BreakdownClass>(class_id);
    *out_kind = is_draw(which) ? 1 : 0;
    write_text(class_name(which), out_length, out_text, capacity);
    return RUVOK_OK;
}

// The board size is passed straight to classes_for_board; out_total always gets the full count, so
// a NULL or short out_class_ids can be used to size a second call.
int32_t ruvok_breakdown_board_classes(int32_t board_size, int32_t* out_total, int32_t* out_class_ids,
                                      int32_t capacity) {
    if (out_total == nullptr) return null_argument("ruvok_breakdown_board_classes", "out_total");
    write_list(classes_for_board(board_size), out_total, out_class_ids, capacity);
    return RUVOK_OK;
}

int32_t ruvok_range_breakdown(ruvok_range_t range, uint64_t board_mask, uint64_t dead_mask, int32_t* out_combos,
                              double* out_weight, int32_t* out_total, double* out_weights, int32_t capacity) {
    constexpr std::string_view fn = "ruvok_range_breakdown";
    if (range == nullptr) return null_argument(fn, "range");
    if (out_combos == nullptr) return null_argument(fn, "out_combos");
    if (out_weight == nullptr) return null_argument(fn, "out_weight");
    if (out_total == nullptr) return null_argument(fn, "out_total");
    return guarded_call([&] {
        const RangeBreakdown breakdown = range_breakdown(range->range, board_mask, dead_mask);
        // Only bits inside FULL_DECK_MASK count toward the board size; a three-card board mask
        // gives 3 and picks the classes for that size.
        const auto classes = classes_for_board(std::popcount(board_mask & FULL_DECK_MASK));
        std::vector<double> weights;
        weights.reserve(classes.size());
        // The engine's weights are indexed by class_index, so they are reordered here:
        // out_weights[i] belongs to the i-th id that ruvok_breakdown_board_classes lists for the
        // same board size.
        for (const BreakdownClass which : classes) weights.push_back(breakdown.weights[class_index(which)]);
        *out_combos = static_cast<int32_t>(breakdown.combos);
        *out_weight = breakdown.weight;
        write_list(std::span<const double>(weights), out_total, out_weights, capacity);
    });
}

}  // extern "C"
