#pragma once

// Input checks shared by the equity calculations. Every message starts
// with the name of the operation that was called.

#include <span>
#include <string_view>

#include "engine/cards/mask.h"

namespace ruvok {

// Throws runtime_error "<operation>: board must have 0 (preflop) or 3-5
// (flop/turn/river) cards" unless the low 52 bits hold 0, 3, 4 or 5 cards.
void check_board(CardMask board, std::string_view operation);

// Checks, seat by seat, that every hole holds hole_cards cards and shares
// none with the board or an earlier seat (runtime errors "<operation>:
// invalid hole mask card count" and "<operation>: overlapping cards between
// players or board"). Returns the board and every hole card.
CardMask check_hole_masks(std::span<const CardMask> holes, CardMask board, std::string_view operation, int hole_cards);

// Dead cards are out of the deck: none may be on the board or in a hole.
// Throws invalid_argument "<operation>: dead card Jc is on the board" or
// "<operation>: dead card Ah is in hand 2" (hands numbered from 1) for the
// lowest such card, the board first. Bits above 51 are ignored.
void check_dead_cards(CardMask dead, CardMask board, std::span<const CardMask> holes, std::string_view operation);

}  // namespace ruvok
