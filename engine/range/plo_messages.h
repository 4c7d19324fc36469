#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace ruvok {

// Help texts appended to PLO notation messages.
inline constexpr std::string_view PLO_ITEM_HELP =
    "a PLO item is 4 rank symbols ('2'-'9', 'T', 'J', 'Q', 'K', 'A' or '*') with an optional "
    "\"ds\" / \"ss\" / \"r\" suit suffix, an exact 4-card hand (e.g. \"AsAdKhKc\"), or a "
    "progression (e.g. \"JJ**+\", \"JT98-8765\")";
inline constexpr std::string_view PLO_PROG_HELP =
    "progressions are defined for pair patterns (\"JJ**\") and 4-card rundowns (\"JT98\") only";
inline constexpr std::string_view PLO_COLON_HELP =
    "':' here is a weight separator; boolean AND is not supported in v0.1 (write e.g. "
    "\"AA**:0.5\", weight in (0.0, 1.0])";

// The parts one after another; builds messages without temporaries.
std::string join(std::initializer_list<std::string_view> parts);

// Replaces every byte below 32 or above 126 with "\xHH" (upper-case hex), so
// a message can always be printed as plain ASCII.
std::string sanitize_message(std::string_view text);

// 17 significant digits, shortest of fixed or exponent form, trailing zeros
// dropped: 0.5 -> "0.5", 0.1 -> "0.10000000000000001", 1.0 -> "1".
std::string format_weight(double weight);

// Throws std::invalid_argument with a message about one item, not yet wrapped.
// It is sanitized at once so that a NUL byte in it survives what(); since
// sanitizing twice changes nothing, the wrapped message stays exact.
[[noreturn]] void throw_bare_error(std::string_view message);
// Throws std::invalid_argument "PLO range item \"<item>\": <message>", sanitized.
[[noreturn]] void throw_item_error(std::string_view item, std::string_view message);
// Throws std::invalid_argument "PLO range: <message>", sanitized.
[[noreturn]] void throw_plo_error(std::string_view message);

}  // namespace ruvok
