#pragma once

// PLO best hand: exactly two hole cards with exactly three board cards,
// found by trying every combination.

#include <array>

#include "engine/cards/mask.h"
#include "engine/eval/hand_value.h"

namespace ruvok {

// The three-card subsets of a board of up to five cards.
using BoardTriples = std::array<CardMask, 10>;

// Writes every three-card subset of the board's five lowest cards, in
// lexicographic order of positions, and returns how many (0, 1, 4 or 10).
int board_triples(CardMask board, BoardTriples& triples) noexcept;

// Best value of two of the hole's four lowest cards with one of the first
// count triples; 0 with fewer than two hole cards or no triples.
PackedHandValue best_plo_value_for_triples(CardMask hole, const BoardTriples& triples, int count) noexcept;

// Best PLO value of a hole and a board; 0 when no hand can be formed.
PackedHandValue best_plo_value(CardMask hole, CardMask board) noexcept;

}  // namespace ruvok
