#pragma once

// The combos of one side of a range-equity question, masks and weights
// index by index: what the matchup stage and the sampler take.

#include <cstddef>
#include <vector>

#include "engine/cards/mask.h"

namespace ruvok {

// Masks (bits 0-51) and weights, index by index, in range order.
struct ComboList {
    std::vector<CardMask> masks;
    std::vector<double> weights;

    std::size_t size() const noexcept { return masks.size(); }
    bool empty() const noexcept { return masks.empty(); }
};

}  // namespace ruvok
