#pragma once

#include <string_view>

namespace ruvok {

// How reading a combo weight ended; each notation words its own messages.
enum class WeightStatus {
    Ok,
    Empty,
    NotANumber,          // no numeric prefix
    TrailingCharacters,  // a numeric prefix shorter than the text
    OutOfRange,          // the decimal value overflows or underflows a double
    OutsideUnitInterval, // not greater than 0.0 or greater than 1.0
};

struct WeightReading {
    WeightStatus status = WeightStatus::Empty;
    double value = 0.0;
};

// Reads a trimmed weight text: digits with an optional fraction and exponent,
// no sign, converted the same way in every locale; value in (0.0, 1.0].
WeightReading read_weight(std::string_view text) noexcept;

}  // namespace ruvok
