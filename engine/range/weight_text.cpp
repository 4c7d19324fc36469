/*
 * Converts an already trimmed weight text into a WeightText holding a value and the reason it was
 * refused, if any. The checks run from cheapest to costliest: emptiness, then
 * numeric_prefix_length, which must span the whole text, then std::from_chars on exactly that
 * span, then the (0.0, 1.0] range. Every refusal but OutsideUnitInterval returns 0.0. That one
 * returns the parsed value so that a message can show it.
 */
#include "engine/range/weight_text.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <system_error>

namespace ruvok {
namespace {

bool is_digit(char ch) noexcept { return ch >= '0' && ch <= '9'; }

std::size_t skip_digits(std::string_view text, std::size_t at) noexcept {
    while (at < text.size() && is_digit(text[at])) ++at;
    return at;
}

// Length of the longest numeric prefix, 0 when there is none. An exponent
// marker without digits is left out of the prefix.
std::size_t numeric_prefix_length(std::string_view text) noexcept {
    std::size_t at = skip_digits(text, 0);
    std::size_t digits = at;
    if (at < text.size() && text[at] == '.') {
        const std::size_t fraction_end = skip_digits(text, at + 1);
        digits += fraction_end - (at + 1);
        at = fraction_end;
    }
    // Digits are counted on both sides of the point, so "7." and ".7" pass while "." returns 0.
    if (digits == 0) return 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
        const std::size_t exponent_end = skip_digits(text, exponent);
        if (exponent_end > exponent) at = exponent_end;
    }
    return at;
}

}  // namespace

WeightText read_weight_text(std::string_view text) noexcept {
    if (text.empty()) return {0.0, WeightTextError::Empty};
    const std::size_t length = numeric_prefix_length(text);
    if (length == 0) return {0.0, WeightTextError::NotANumber};
    // "0.5x" or "0.5 " has a prefix of 3 bytes in a longer text and is refused here, before any
    // conversion.
    if (length < text.size()) return {0.0, WeightTextError::TrailingCharacters};
    double value = 0.0;
    // from_chars ignores the locale and reports overflow and underflow alike.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + length, value);
    if (ec == std::errc::result_out_of_range) return {0.0, WeightTextError::OutOfRange};
    if (ec != std::errc() || end != text.data() + length) return {0.0, WeightTextError::NotANumber};
    // The isfinite test and the negated comparison both send NaN and infinity to
    // OutsideUnitInterval; "0" and "1.5" land there too, while "1" and "1e0" pass.
    if (!std::isfinite(value) || !(value > 0.0) || value > 1.0) return {value, WeightTextError::OutsideUnitInterval};
    return {value, WeightTextError::None};
}

}  // namespace ruvok
