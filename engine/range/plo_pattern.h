#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace ruvok {

// Suit constraint of a PLO rank pattern, by the hand's sorted suit counts.
enum class SuitShape : std::uint8_t {
    None = 0,          // any
    DoubleSuited = 1,  // "ds": 2, 2, 0, 0
    SingleSuited = 2,  // "ss": 2, 1, 1, 0
    Rainbow = 3,       // "r":  1, 1, 1, 1
};

// Four rank symbols (2..14, 0 for '*') sorted in descending order, so
// wildcards come last, plus a suit shape.
struct PloPattern {
    std::array<std::uint8_t, 4> ranks{};
    SuitShape shape = SuitShape::None;

    friend bool operator==(const PloPattern&, const PloPattern&) = default;
};

// What a pattern is to a progression: "JJ**" is a pair, "JT98" a rundown.
enum class PatternKind { None, Pair, Rundown };

// Reads "AA**", "*a*K", "JT98ds", "KQJTr" and the like; throws
// std::invalid_argument with the bare (unwrapped) notation message.
PloPattern read_plo_pattern(std::string_view text);

// Pair for (R, R, *, *), Rundown for four consecutive ranks, None otherwise.
PatternKind pattern_kind(const PloPattern& pattern) noexcept;

// "a pair pattern (\"RR**\")" or "a rundown (\"JT98\")"; "" for None.
std::string_view pattern_kind_name(PatternKind kind) noexcept;

// Moves every non-wildcard rank by step; false (and out untouched) when a
// moved rank would leave 2..14.
bool shift_pattern(const PloPattern& pattern, int step, PloPattern& out) noexcept;

}  // namespace ruvok
