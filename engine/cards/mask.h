#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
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

// The mask of card text: two characters per card (rank, suit; either case),
// with whitespace or commas allowed between cards ("AsKs", "as ks", "As,Ks").
// Text of separators only gives 0. Nothing when a card is bad or repeated:
// callers that must explain the fault read the text again their own way.
std::optional<CardMask> try_cards_text_mask(std::string_view text) noexcept;

}  // namespace ruvok
