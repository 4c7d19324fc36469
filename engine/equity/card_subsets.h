#pragma once

// Slot numbers for the non-empty card subsets of the combos of two lists,
// shared by both lists, so that running weight sums per subset live in flat
// arrays. A combo's opponents that share a card with it are then counted by
// inclusion-exclusion over its own subsets.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/cards/mask.h"

namespace ruvok {

struct SubsetSlots {
    int per_combo = 0;                  // 2^cards - 1 subsets, ordered by their selector (see below)
    std::vector<std::uint32_t> hero;    // hero combo i owns [i * per_combo, (i + 1) * per_combo)
    std::vector<std::uint32_t> villain; // the same for villain combos
    std::size_t count = 0;              // distinct subsets over both lists
};

// Subset k (0-based) of a combo holds the combo's cards, in ascending order,
// whose bit is set in the selector k + 1. Every mask holds exactly cards cards.
SubsetSlots subset_slots(std::span<const CardMask> hero, std::span<const CardMask> villain, int cards);

// +1 for subsets with an even number of cards, -1 for odd: the
// inclusion-exclusion sign of subset k.
std::vector<double> subset_signs(int cards);

}  // namespace ruvok
