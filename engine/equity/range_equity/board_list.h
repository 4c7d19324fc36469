#pragma once

// The boards a per-combo range-equity run plays every matchup on.

#include <cstdint>
#include <vector>

#include "engine/cards/mask.h"

namespace ruvok {

struct BoardList {
    std::vector<CardMask> boards;
    bool exact = false;  // every completion, not a sample
};

// Every completion of board (cards of the ranges stay live, dead cards
// never come), in lexicographic order, when iterations is 0 or reaches their
// number; otherwise iterations completions drawn in turn from one generator
// seeded with seed. The board must hold 0, 3, 4 or 5 cards, none dead.
BoardList range_equity_boards(CardMask board, std::int32_t iterations, std::uint64_t seed, CardMask dead = 0);

// The number of completions of board (cards of the ranges stay live, dead
// cards never come), and whether range_equity_boards lists every one of
// them for iterations.
std::uint64_t completion_count(CardMask board, CardMask dead = 0) noexcept;
bool lists_every_completion(CardMask board, std::int32_t iterations, CardMask dead = 0) noexcept;

}  // namespace ruvok
