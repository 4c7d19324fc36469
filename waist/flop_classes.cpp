// Flop classes: the flops of a range question up to its suit symmetry, the
// same symmetry the range-equity engines play by.

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/equity/matchups/flop_classes.h"
#include "engine/equity/matchups/suit_symmetry.h"
#include "engine/equity/range_equity/usable_combos.h"
#include "waist/conventions.h"
#include "waist/internal.h"

using namespace ruvok;
using namespace ruvok::waist;

namespace {

// Holds the shared body of both flop-class entry points; the only difference between them is the
// dead mask, which the plain call passes as 0.
int32_t flop_classes_call(std::string_view fn, ruvok_range_t hero, ruvok_range_t villain, uint64_t dead_mask,
                          int32_t* out_total, uint64_t* out_flops, int32_t* out_members, int32_t capacity) noexcept {
    if (hero == nullptr || villain == nullptr) return null_argument(fn, "ranges");
    if (out_total == nullptr) return null_argument(fn, "out_total");
    return guarded_call([&] {
        // Bits outside FULL_DECK_MASK are dropped, so stray high bits in the caller's mask never
        // reach the engine as dead cards.
        const CardMask dead = dead_mask & FULL_DECK_MASK;
        const SuitSymmetry symmetry =
            suit_symmetry(usable_combos(hero->range, dead), usable_combos(villain->range, dead), 0, dead);
        const std::vector<FlopClass> classes = flop_classes(symmetry, dead);
        *out_total = static_cast<int32_t>(classes.size());
        if (capacity <= 0) return;
        // At most capacity entries are written; with 40 classes and a capacity of 16, the first 16
        // are written and out_total reads 40.
        const std::size_t n = std::min(classes.size(), static_cast<std::size_t>(capacity));
        for (std::size_t i = 0; i < n; ++i) {
            // Either output array may be NULL on its own, and then only the other one is filled.
            if (out_flops != nullptr) out_flops[i] = classes[i].flop;
            if (out_members != nullptr) out_members[i] = static_cast<int32_t>(classes[i].members);
        }
    });
}

}  // namespace

extern "C" {

int32_t ruvok_flop_classes(ruvok_range_t hero, ruvok_range_t villain, int32_t* out_total, uint64_t* out_flops,
                           int32_t* out_members, int32_t capacity) {
    return flop_classes_call("ruvok_flop_classes", hero, villain, 0, out_total, out_flops, out_members, capacity);
}

int32_t ruvok_flop_classes_dead(ruvok_range_t hero, ruvok_range_t villain, uint64_t dead_mask, int32_t* out_total,
                                uint64_t* out_flops, int32_t* out_members, int32_t capacity) {
    return flop_classes_call("ruvok_flop_classes_dead", hero, villain, dead_mask, out_total, out_flops, out_members,
                             capacity);
}

}  // extern "C"
