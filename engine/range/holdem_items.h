#pragma once

#include <string_view>
#include <vector>

#include "engine/range/holdem_classes.h"
#include "engine/range/range.h"

namespace ruvok {

// Rank, suit, rank, suit: one named combo such as "AhKh".
bool is_exact_combo(std::string_view hand) noexcept;

// Appends the combos of one trimmed, non-empty Hold'em item ("AKs:0.5") to
// out with its weight; a mask already in seen throws "range contains
// duplicate combo". Throws invalid_argument on bad notation.
void add_holdem_item(std::string_view item, HoldemComboSet& seen, std::vector<Combo>& out);

}  // namespace ruvok
