#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/range/range.h"

namespace ruvok {

// Parses Hold'em range notation ("QQ+, AKs, A5s-A2s:0.5") into weighted
// combos: token order, ascending mask order inside a token, no mask twice.
// Throws invalid_argument with the reason.
std::vector<Combo> parse_holdem_range(std::string_view text);

// The Hold'em range of text, or nothing when the notation is invalid;
// only allocation failures propagate.
std::optional<Range> try_parse_range(std::string_view text);

}  // namespace ruvok
