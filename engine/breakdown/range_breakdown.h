#pragma once

// A range's breakdown on a board: the weight of its combos in each class.

#include <array>
#include <cstddef>

#include "engine/breakdown/breakdown_class.h"
#include "engine/cards/mask.h"
#include "engine/range/range.h"

namespace ruvok {

struct RangeBreakdown {
    // The summed weight of the combos in each class, by class_index; draw
    // classes stay 0 on a river.
    std::array<double, BREAKDOWN_CLASS_COUNT> weights{};
    // The combos sharing no card with the board or the dead cards, and their weight.
    std::size_t combos = 0;
    double weight = 0;
};

// Breaks range down on board (3 to 5 cards), leaving out every combo that
// holds a board or dead card (or a bit above 51). Throws invalid_argument
// "range_breakdown: board must have 3 to 5 cards" (bits above 51 count as
// none) and "range_breakdown: dead cards must not be on the board".
RangeBreakdown range_breakdown(const Range& range, CardMask board, CardMask dead);

}  // namespace ruvok
