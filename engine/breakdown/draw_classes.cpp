#include "engine/breakdown/draw_classes.h"

#include <array>
#include <bit>
#include <cstddef>

#include "engine/cards/suits.h"
#include "engine/eval/hand_value.h"

namespace ruvok {
namespace {

struct FlushDraws {
    bool any = false;
    bool nut = false;
    bool backdoor = false;
};

// Hold'em plays any hole cards with the board; PLO exactly two hole and three board cards.
FlushDraws flush_draws(CardMask hole, const BoardFacts& facts) noexcept {
    const bool plo = facts.game == GameType::Plo;
    FlushDraws draws;
    for (int suit = 0; suit < SUIT_COUNT; ++suit) {
        const RankSet held = suit_ranks(hole, suit);
        const RankSet board = facts.suit_ranks[static_cast<std::size_t>(suit)];
        const int hole_count = std::popcount(held);
        const int board_count = std::popcount(board);
        if (hole_count < (plo ? 2 : 1)) continue;
        // With one card to come, a flush needs four now; with two, three.
        const bool one_away = plo ? board_count == 2 : hole_count + board_count == 4;
        const bool two_away = plo ? board_count == 1 : hole_count + board_count == 3;
        if (one_away) {
            draws.any = true;
            // The best card of the suit the board lacks is held.
            const RankSet best_left = RankSet{1} << (highest_rank(~board & RANK_SET_MASK) - 2);
            draws.nut = draws.nut || (held & best_left) != 0;
        }
        draws.backdoor = draws.backdoor || (two_away && facts.size == 3);
    }
    draws.backdoor = draws.backdoor && !draws.any;
    return draws;
}

// The ranks whose card would give the hole a straight.
RankSet straight_outs(CardMask hole, const BoardFacts& facts) noexcept {
    std::array<int, 4> ranks{};
    std::size_t count = 0;
    for (int suit = 0; suit < SUIT_COUNT; ++suit) {
        for (RankSet held = suit_ranks(hole, suit); held != 0 && count < ranks.size(); held &= held - 1)
            ranks[count++] = std::countr_zero(held) + 2;
    }
    if (facts.game == GameType::Holdem) return count == 2 ? facts.outs_of(ranks[0], ranks[1]) : 0;
    RankSet outs = 0;
    for (std::size_t a = 0; a < count; ++a)
        for (std::size_t b = a + 1; b < count; ++b) outs |= facts.outs_of(ranks[a], ranks[b]);
    return outs;
}

// Hole cards above the board's top card: both (Hold'em) or at least two (PLO).
bool two_overcards(CardMask hole, const BoardFacts& facts) noexcept {
    int above = 0;
    for (int suit = 0; suit < SUIT_COUNT; ++suit)
        above += std::popcount(suit_ranks(hole, suit) >> (facts.top_rank - 1));
    return above >= 2;
}

constexpr bool is_pair_with_hole_cards(BreakdownClass made) noexcept {
    return made >= BreakdownClass::Overpair && made <= BreakdownClass::BottomPair;
}

}  // namespace

DrawBits draw_classes(CardMask hole, BreakdownClass made, const BoardFacts& facts) noexcept {
    DrawBits bits = 0;
    // Made classes run from the strongest down: a flush and better is
    // class Flush or earlier, a straight and better class StraightOnBoard or earlier.
    const bool below_flush = made > BreakdownClass::FlushOnBoard;
    const bool below_straight = made > BreakdownClass::StraightOnBoard;
    bool flush_draw = false;
    if (below_flush) {
        const FlushDraws flush = flush_draws(hole, facts);
        flush_draw = flush.any;
        if (flush.any) bits |= draw_bit(flush.nut ? BreakdownClass::NutFlushDraw : BreakdownClass::FlushDraw);
        if (flush.backdoor) bits |= draw_bit(BreakdownClass::BackdoorFlushDraw);
    }
    bool straight_draw = false;
    if (below_straight) {
        const int outs = std::popcount(straight_outs(hole, facts));
        straight_draw = outs > 0;
        if (outs >= 2) bits |= draw_bit(BreakdownClass::OpenEndedStraightDraw);
        if (outs == 1) bits |= draw_bit(BreakdownClass::Gutshot);
    }
    if (made == BreakdownClass::HighCard && two_overcards(hole, facts)) bits |= draw_bit(BreakdownClass::Overcards);
    if (is_pair_with_hole_cards(made) && flush_draw) bits |= draw_bit(BreakdownClass::PairAndFlushDraw);
    if (is_pair_with_hole_cards(made) && straight_draw) bits |= draw_bit(BreakdownClass::PairAndStraightDraw);
    if (flush_draw && straight_draw) bits |= draw_bit(BreakdownClass::ComboDraw);
    return bits;
}

}  // namespace ruvok
