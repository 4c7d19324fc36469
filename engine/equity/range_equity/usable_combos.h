#pragma once

// The usable combos of one side of a range-equity question, taken from the
// range as given and with weights scaled for the engines.

#include <string_view>

#include "engine/cards/mask.h"
#include "engine/equity/matchups/combo_list.h"
#include "engine/range/range.h"

namespace ruvok {

// The range's combos with the game's card count, off the board, with a
// finite weight above 0, each mask only at its first occurrence.
ComboList usable_combos(const Range& range, CardMask board);

// The list with every weight multiplied by one power of two that brings the
// largest weight into [1, 2), so that products and sums of weights stay
// finite however large or small the finite weights were. A power of two is
// exact, so every ratio of weights - and every equity - stays the same to
// the last bit; a list whose largest weight is in [1, 2) comes back as it
// was. Throws runtime_error "<operation>: <side> weights <a> and <b> are too
// far apart ..." when a weight would vanish beside the largest.
ComboList with_scaled_weights(ComboList list, std::string_view side,
                              std::string_view operation = "calculate_range_equity");

}  // namespace ruvok
