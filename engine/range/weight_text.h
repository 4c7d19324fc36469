#pragma once

#include <string_view>

namespace ruvok {

// Why a weight text was refused; each notation words its own message.
enum class WeightTextError {
    None,
    Empty,
    NotANumber,
    TrailingCharacters,
    OutOfRange,
    OutsideUnitInterval,
};

struct WeightText {
    double value = 0.0;
    WeightTextError error = WeightTextError::None;
};

// Reads an already trimmed weight: an unsigned decimal number (digits with an
// optional fraction and exponent, no sign), converted independently of the
// locale, that must lie in (0.0, 1.0]. Never throws.
WeightText read_weight_text(std::string_view text) noexcept;

}  // namespace ruvok
