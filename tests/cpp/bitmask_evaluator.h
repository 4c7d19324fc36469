#pragma once

// The earlier 5-7 card evaluator, kept as the reference the table-driven one
// must equal: it works on the four suit rank sets with bit operations.

#include <algorithm>
#include <array>
#include <bit>

#include "engine/cards/mask.h"
#include "engine/eval/hand_value.h"
#include "engine/eval/plo.h"
#include "engine/eval/straight_table.h"

namespace ruvok::test {

// Value of the best five-card hand in a mask of 5 to 7 distinct cards.
// No checks: bits 52-63 are ignored and the card count is the caller's duty.
inline PackedHandValue bitmask_evaluate(CardMask mask) noexcept {
    const RankSet s0 = static_cast<RankSet>(mask) & RANK_SET_MASK;
    const RankSet s1 = static_cast<RankSet>(mask >> 13) & RANK_SET_MASK;
    const RankSet s2 = static_cast<RankSet>(mask >> 26) & RANK_SET_MASK;
    const RankSet s3 = static_cast<RankSet>(mask >> 39) & RANK_SET_MASK;

    // At most one suit can hold five of seven cards; the first one found wins.
    RankSet flush = 0;
    if (std::popcount(s0) >= 5) {
        flush = s0;
    } else if (std::popcount(s1) >= 5) {
        flush = s1;
    } else if (std::popcount(s2) >= 5) {
        flush = s2;
    } else if (std::popcount(s3) >= 5) {
        flush = s3;
    }
    if (flush != 0) {
        if (const std::uint8_t top = straight_top_table[flush]) {
            return category_bits(HandCategory::StraightFlush) | PackedHandValue{top} << 16;
        }
        return fill_kickers(flush, 5, category_bits(HandCategory::Flush), 4);
    }

    const RankSet present = s0 | s1 | s2 | s3;
    if (const std::uint8_t top = straight_top_table[present]) {
        return category_bits(HandCategory::Straight) | PackedHandValue{top} << 16;
    }

    const RankSet quads = s0 & s1 & s2 & s3;
    if (quads != 0) {
        const int q = highest_rank(quads);
        return fill_kickers(present & ~quads, 1,
                            category_bits(HandCategory::FourOfAKind) | static_cast<PackedHandValue>(q) << 16, 3);
    }

    const RankSet pairs = ((s0 | s1 | s2) & s3) | ((s0 | s1) & s2) | (s0 & s1);
    const RankSet trips = ((((s0 | s1) & s2) | (s0 & s1)) & s3) | (s0 & s1 & s2);
    if (trips != 0) {
        const int t = highest_rank(trips);
        const RankSet t_bit = RankSet{1} << (t - 2);
        // The pair may come from a second set of trips.
        const RankSet other_pairs = pairs & ~t_bit;
        if (other_pairs != 0) {
            return category_bits(HandCategory::FullHouse) | static_cast<PackedHandValue>(t) << 16 |
                   static_cast<PackedHandValue>(highest_rank(other_pairs)) << 12;
        }
        return fill_kickers(present & ~t_bit, 2,
                            category_bits(HandCategory::ThreeOfAKind) | static_cast<PackedHandValue>(t) << 16, 3);
    }

    if (pairs != 0) {
        const int p1 = highest_rank(pairs);
        const RankSet p1_bit = RankSet{1} << (p1 - 2);
        const RankSet rest = pairs & ~p1_bit;
        if (rest != 0) {
            const int p2 = highest_rank(rest);
            const RankSet p2_bit = RankSet{1} << (p2 - 2);
            // With three pairs the third pair's rank may be the kicker.
            return fill_kickers(present & ~(p1_bit | p2_bit), 1,
                                category_bits(HandCategory::TwoPair) | static_cast<PackedHandValue>(p1) << 16 |
                                    static_cast<PackedHandValue>(p2) << 12,
                                2);
        }
        return fill_kickers(present & ~p1_bit, 3,
                            category_bits(HandCategory::OnePair) | static_cast<PackedHandValue>(p1) << 16, 3);
    }

    return fill_kickers(present, 5, category_bits(HandCategory::HighCard), 4);
}

// The earlier PLO search: every pair of the hole's four lowest cards with
// every triple of the board's five lowest, each evaluated as a whole hand.
inline PackedHandValue bitmask_plo_value(CardMask hole, CardMask board) noexcept {
    BoardTriples triples{};
    const int count = board_triples(board, triples);
    std::array<CardMask, 4> cards{};
    int n = 0;
    for (CardMask rest = hole & FULL_DECK_MASK; rest != 0 && n < 4; rest &= rest - 1) cards[n++] = rest & (~rest + 1);
    PackedHandValue best = 0;
    for (int a = 0; a < n; ++a) {
        for (int b = a + 1; b < n; ++b) {
            for (int t = 0; t < count; ++t) best = std::max(best, bitmask_evaluate(cards[a] | cards[b] | triples[t]));
        }
    }
    return best;
}

}  // namespace ruvok::test
