#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/cards/card.h"

namespace ruvok {

// Bit id is set for each card in the set; only bits 0..51 carry meaning.
using CardMask = std::uint64_t;

inline constexpr CardMask FULL_DECK_MASK = (CardMask{1} << CARD_COUNT) - 1;

// Throws invalid_argument "card_to_mask: invalid Card id" for ids above 51.
CardMask card_to_mask(std::uint8_t id);
// Union of the ids' bits; repeats are allowed, the first id above 51 throws.
CardMask cards_to_mask(std::span<const std::uint8_t> ids);
// Ids of the set bits 0..51, ascending; bits 52..63 are ignored.
std::vector<int> mask_to_ids(CardMask mask);
std::vector<Card> mask_to_cards(CardMask mask);

}  // namespace ruvok
