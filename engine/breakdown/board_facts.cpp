#include "engine/breakdown/board_facts.h"

#include <bit>

#include "engine/eval/evaluator.h"
#include "engine/eval/straight_table.h"

namespace ruvok {
namespace {

constexpr RankSet rank_bit(int rank) noexcept { return RankSet{1} << (rank - 2); }

// The five ranks of each straight, the wheel (A-2-3-4-5) first.
constexpr std::array<RankSet, 10> STRAIGHT_RUNS = [] {
    std::array<RankSet, 10> runs{};
    runs[0] = 0x100F;
    for (int top = 6; top <= 14; ++top) runs[static_cast<std::size_t>(top - 5)] = RankSet{0x1F} << (top - 6);
    return runs;
}();

// Hold'em: a card of rank x gives a straight that the hole ranks make better
// than the board and that card make alone.
RankSet holdem_outs(RankSet board, RankSet hole) noexcept {
    RankSet outs = 0;
    for (int rank = 2; rank <= 14; ++rank) {
        const RankSet with_card = board | rank_bit(rank);
        if (straight_top_table[with_card | hole] > straight_top_table[with_card]) outs |= rank_bit(rank);
    }
    return outs;
}

// PLO: a straight of the two hole ranks and three board ranks lacks exactly
// one rank on the board; none when the two make a straight already.
RankSet plo_outs(RankSet board, int rank_a, int rank_b) noexcept {
    if (rank_a == rank_b) return 0;
    const RankSet hole = rank_bit(rank_a) | rank_bit(rank_b);
    RankSet outs = 0;
    for (const RankSet run : STRAIGHT_RUNS) {
        if ((run & hole) != hole) continue;
        const RankSet missing = run & ~hole & ~board;
        if (missing == 0) return 0;
        if (std::popcount(missing) == 1) outs |= missing;
    }
    return outs;
}

}  // namespace

BoardFacts board_facts(CardMask board, GameType game) noexcept {
    BoardFacts facts;
    facts.size = std::popcount(board);
    facts.game = game;
    for (int suit = 0; suit < SUIT_COUNT; ++suit) {
        const RankSet ranks = suit_ranks(board, suit);
        facts.suit_ranks[static_cast<std::size_t>(suit)] = ranks;
        facts.ranks |= ranks;
        for (int rank = 2; rank <= 14; ++rank)
            if ((ranks & rank_bit(rank)) != 0) ++facts.rank_counts[static_cast<std::size_t>(rank - 2)];
    }
    facts.top_rank = highest_rank(facts.ranks);
    facts.bottom_rank = std::countr_zero(facts.ranks) + 2;
    if (facts.size == 5) facts.own_value = evaluate_mask_unchecked(board);
    // Draws are read on the flop and the turn only.
    if (facts.size == 5) return facts;
    for (int a = 2; a <= 14; ++a) {
        for (int b = 2; b <= 14; ++b) {
            facts.straight_outs[static_cast<std::size_t>(a - 2)][static_cast<std::size_t>(b - 2)] =
                game == GameType::Plo ? plo_outs(facts.ranks, a, b)
                                      : holdem_outs(facts.ranks, rank_bit(a) | rank_bit(b));
        }
    }
    return facts;
}

}  // namespace ruvok
