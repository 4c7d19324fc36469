#include "engine/cards/mask.h"

#include <bit>
#include <stdexcept>

namespace ruvok {
namespace {

template <class T>
std::vector<T> collect_set_bits(CardMask mask) {
    mask &= FULL_DECK_MASK;
    std::vector<T> out;
    out.reserve(static_cast<std::size_t>(std::popcount(mask)));
    for (int i = 0; i < CARD_COUNT; ++i) {
        if (mask >> i & 1U) out.push_back(T(static_cast<std::uint8_t>(i)));
    }
    return out;
}

}  // namespace

CardMask card_to_mask(std::uint8_t id) {
    if (id >= CARD_COUNT) throw std::invalid_argument("card_to_mask: invalid Card id");
    return CardMask{1} << id;
}

CardMask cards_to_mask(std::span<const std::uint8_t> ids) {
    CardMask mask = 0;
    for (const std::uint8_t id : ids) {
        if (id >= CARD_COUNT) throw std::invalid_argument("cards_to_mask: invalid Card id");
        mask |= CardMask{1} << id;
    }
    return mask;
}

std::vector<int> mask_to_ids(CardMask mask) { return collect_set_bits<int>(mask); }

std::vector<Card> mask_to_cards(CardMask mask) { return collect_set_bits<Card>(mask); }

}  // namespace ruvok
