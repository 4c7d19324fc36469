#pragma once

// The usable combos of one side of a range-equity question.

#include <vector>

#include "engine/cards/mask.h"
#include "engine/range/range.h"

namespace ruvok {

// Masks (bits 0-51) and weights, index by index, in range order.
struct ComboList {
    std::vector<CardMask> masks;
    std::vector<double> weights;

    std::size_t size() const noexcept { return masks.size(); }
    bool empty() const noexcept { return masks.empty(); }
};

// The range's combos with the game's card count, off the board, with a
// finite weight above 0, each mask only at its first occurrence.
ComboList usable_combos(const Range& range, CardMask board);

}  // namespace ruvok
