/*
 * Filters a range into the combos a calculation can use: those with the game's card count, no
 * board card, and a finite weight above zero, keeping each mask only at its first occurrence.
 */
#include "engine/equity/combo_list.h"

#include <bit>
#include <cmath>
#include <unordered_set>

namespace ruvok {

ComboList usable_combos(const Range& range, CardMask board) {
    const int cards = hole_card_count(range.game());
    ComboList list;
    std::unordered_set<CardMask> seen;
    seen.reserve(range.size());
    for (const Combo& combo : range.combos()) {
        const CardMask mask = combo.mask & FULL_DECK_MASK;
        if (std::popcount(mask) != cards || (mask & board) != 0) continue;
        // Rejects zero, negative, infinite and NaN weights.
        if (!std::isfinite(combo.weight) || !(combo.weight > 0.0)) continue;
        // A repeated mask is dropped, keeping the first weight.
        if (!seen.insert(mask).second) continue;
        list.masks.push_back(mask);
        list.weights.push_back(combo.weight);
    }
    return list;
}

}  // namespace ruvok
