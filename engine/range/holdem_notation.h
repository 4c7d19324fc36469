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

// Reads Hold'em notation strictly: every character of every comma-separated
// item is used. Whitespace between hands, trailing characters, a suffix on a
// pair, a second '-', a '+' on an unsuffixed non-pair and PLO patterns throw
// invalid_argument "Hold'em range item \"<item>\": <fault>; did you mean
// ...?"; the lenient reading's faults come with the same prefix.
std::vector<Combo> parse_holdem_range_strict(std::string_view text);

// The Hold'em range of text, or nothing when the notation is invalid;
// only allocation failures propagate.
std::optional<Range> try_parse_range(std::string_view text);

}  // namespace ruvok
