/*
 * Parses a trimmed combo-weight text into a WeightReading. numeric_prefix first measures the
 * longest run the grammar allows: digits, an optional fraction, then an exponent only when digits
 * follow it. read_weight refuses the text unless that run covers all of it. Only then does it
 * convert exactly that span with std::from_chars and check the range, so from_chars never sees
 * forms outside the grammar.
 */
#include "engine/range/weight.h"

#include <charconv>
#include <cstddef>
#include <system_error>

namespace ruvok {

namespace {

constexpr bool is_digit(char ch) noexcept { return ch >= '0' && ch <= '9'; }

std::size_t skip_digits(std::string_view text, std::size_t at) noexcept {
    while (at < text.size() && is_digit(text[at])) ++at;
    return at;
}

// Length of the longest numeric prefix, 0 when there is none.
std::size_t numeric_prefix(std::string_view text) noexcept {
    std::size_t end = skip_digits(text, 0);
    std::size_t digits = end;
    if (end < text.size() && text[end] == '.') {
        const std::size_t after = skip_digits(text, end + 1);
        digits += after - (end + 1);
        end = after;
    }
    // A lone "." or a text that starts with a letter has no digits and reads as no prefix; ".5"
    // and "5." both count.
    if (digits == 0) return 0;
    // An exponent marker counts only when digits follow it.
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t at = end + 1;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        const std::size_t exponent_end = skip_digits(text, at);
        // "2e" and "2e+" stop before the marker, giving length 1, which read_weight reports as
        // trailing characters.
        if (exponent_end > at) end = exponent_end;
    }
    return end;
}

}  // namespace

WeightReading read_weight(std::string_view text) noexcept {
    if (text.empty()) return {WeightStatus::Empty, 0.0};
    const std::size_t length = numeric_prefix(text);
    if (length == 0) return {WeightStatus::NotANumber, 0.0};
    // Any byte past the prefix, such as a space or a sign, refuses the whole text.
    if (length < text.size()) return {WeightStatus::TrailingCharacters, 0.0};
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + length, value);
    if (error == std::errc::result_out_of_range) return {WeightStatus::OutOfRange, 0.0};
    if (error != std::errc() || end != text.data() + length) return {WeightStatus::NotANumber, 0.0};
    // Written so that NaN lands outside as well.
    if (!(value > 0.0 && value <= 1.0)) return {WeightStatus::OutsideUnitInterval, value};
    return {WeightStatus::Ok, value};
}

}  // namespace ruvok
