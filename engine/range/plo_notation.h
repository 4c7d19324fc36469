#pragma once

#include <string_view>
#include <vector>

#include "engine/range/range.h"

namespace ruvok {

// Parses a PLO range text such as "AA**ds, KK**:0.5, JT98+, AsAdKhKc" into
// distinct four-card combos in ascending mask order. Overlapping items merge
// when their weights are equal. Throws std::invalid_argument with a message
// naming the offending item at the first fault; produces nothing then.
std::vector<Combo> parse_plo_range(std::string_view text);

}  // namespace ruvok
