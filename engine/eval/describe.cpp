/*
 * Turns hand categories and unpacked values into text, using a fixed ten-name table indexed by
 * category.
 */
#include "engine/eval/describe.h"

#include <array>
#include <stdexcept>

namespace ruvok {

std::string_view category_name(std::uint8_t category) noexcept {
    static constexpr std::array<std::string_view, 10> names = {
        "Unknown",  "High Card", "One Pair",   "Two Pair",       "Three of a Kind",
        "Straight", "Flush",     "Full House", "Four of a Kind", "Straight Flush",
    };
    // Category 0 and anything above 9 map to "Unknown".
    return category < names.size() ? names[category] : names[0];
}

std::string describe_hand(const UnpackedHandValue& value) {
    // Only five kickers exist; a larger count must not read past them.
    if (value.kicker_count > value.kickers.size()) {
        throw std::invalid_argument("describe_hand: kicker_count must be at most 5");
    }
    std::string text(category_name(value.category));
    // For example, category 2 with kickers 14 and 13 counted gives "One Pair [14 13]".
    if (value.kicker_count == 0) return text;
    text += " [";
    for (std::size_t i = 0; i < value.kicker_count; ++i) {
        if (i != 0) text += ' ';
        text += std::to_string(value.kickers[i]);
    }
    text += ']';
    return text;
}

}  // namespace ruvok
