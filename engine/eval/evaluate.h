#pragma once

// Checked evaluation of cards, masks and one player's hand in a game.

#include <cstdint>
#include <span>

#include "engine/cards/game.h"
#include "engine/cards/mask.h"
#include "engine/eval/hand_value.h"

namespace ruvok {

// Best hand in the 5 to 7 cards of bits 0-51; bits 52-63 are dropped.
// Throws runtime_error "evaluate_mask requires 5 to 7 cards".
PackedHandValue evaluate_mask(CardMask mask);

// Best hand in 5 to 7 distinct card ids. Throws runtime_error for a wrong
// count and invalid_argument for a bad id or a repeated card.
PackedHandValue evaluate_cards(std::span<const std::uint8_t> ids);

// Best hand of a player: Hold'em uses any five of hole and board, PLO exactly
// two hole cards and three board cards. Throws runtime_error on bad counts
// or overlapping masks.
UnpackedHandValue evaluate_hand(CardMask board, CardMask hole, GameType game);

}  // namespace ruvok
