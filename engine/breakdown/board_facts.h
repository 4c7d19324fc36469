#pragma once

// What the classes of every combo on one board are read against, worked out
// once per board: rank counts, the top and bottom ranks, the suits, the
// board's own best hand and the straight draws of every two hole ranks.

#include <array>
#include <cstdint>

#include "engine/cards/game.h"
#include "engine/cards/suits.h"
#include "engine/eval/hand_value.h"

namespace ruvok {

struct BoardFacts {
    int size = 0;
    GameType game = GameType::Holdem;
    RankSet ranks = 0;
    // How many board cards of each rank, indexed by rank - 2.
    std::array<std::uint8_t, RANK_COUNT> rank_counts{};
    int top_rank = 0;
    int bottom_rank = 0;
    // Each suit's board ranks.
    std::array<RankSet, SUIT_COUNT> suit_ranks{};
    // The value of the board's five cards alone; 0 on smaller boards.
    PackedHandValue own_value = 0;
    // The ranks (as RankSet bits) a card of which would give hole ranks a and
    // b, indexed [a - 2][b - 2], a straight they do not hold yet: one that
    // uses a hole card and beats any straight of the board and that card
    // alone (Hold'em), or one made of both ranks and three board cards
    // (PLO, whose two ranks must differ). Left empty on a river.
    std::array<std::array<RankSet, RANK_COUNT>, RANK_COUNT> straight_outs{};

    int count_of(int rank) const noexcept { return rank_counts[static_cast<std::size_t>(rank - 2)]; }
    RankSet outs_of(int rank_a, int rank_b) const noexcept {
        return straight_outs[static_cast<std::size_t>(rank_a - 2)][static_cast<std::size_t>(rank_b - 2)];
    }
};

// The facts of a board of 3 to 5 cards (not checked here).
BoardFacts board_facts(CardMask board, GameType game) noexcept;

}  // namespace ruvok
