#include "engine/canonical/hand_class.h"

#include <algorithm>
#include <stdexcept>

#include "engine/cards/card.h"

namespace ruvok {

std::string canonicalize_hand(std::span<const std::uint8_t> ids) {
    if (ids.size() != 2) throw std::invalid_argument("canonicalize_hand expects exactly 2 cards");
    // Any byte gives a rank in 2..14, so every rank has its character.
    const int first = rank_of(ids[0]);
    const int second = rank_of(ids[1]);
    std::string text{rank_to_char(std::max(first, second)), rank_to_char(std::min(first, second))};
    if (first != second) text.push_back(suit_of(ids[0]) == suit_of(ids[1]) ? 's' : 'o');
    return text;
}

}  // namespace ruvok
