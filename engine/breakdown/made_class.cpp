/*
 * Sorts a packed best-hand value into a made class from its category and its leading ranks. For
 * pairs, two pair, trips, quads and full houses, the board's count of each rank tells how many of
 * the hand's cards are hole cards. For straights, flushes and straight flushes, equality with
 * facts.own_value marks an on-board hand; own_value is set only on a five-card board.
 */
#include "engine/breakdown/made_class.h"

namespace ruvok {
namespace {

// The rank in nibble 4 - index of a packed value (0: the most significant).
constexpr int rank_at(PackedHandValue value, int index) noexcept {
    // Index 0 is bits 16..19 and index 1 bits 12..15, the hand's first and second ranks.
    return static_cast<int>(value >> (4 * (4 - index)) & 0xF);
}

BreakdownClass pair_class(int rank, const BoardFacts& facts) noexcept {
    switch (facts.count_of(rank)) {
        // No board card of the rank means a pocket pair; the top rank is on the board, so the pair
        // is either above it or below it.
        case 0: return rank > facts.top_rank ? BreakdownClass::Overpair : BreakdownClass::PocketPairBelowTop;
        case 1:
            if (rank == facts.top_rank) return BreakdownClass::TopPair;
            // One board card of a rank that is neither the top nor the bottom gives a middle pair,
            // such as an 8 on K-8-3.
            return rank == facts.bottom_rank ? BreakdownClass::BottomPair : BreakdownClass::MiddlePair;
        // Two or more board cards of the rank: the pair lies wholly on the board.
        default: return BreakdownClass::PairOnBoard;
    }
}

// A pair of the hand has 2 - (its board cards) hole cards.
BreakdownClass two_pair_class(int high, int low, const BoardFacts& facts) noexcept {
    // For example, a king and a seven each paired once on the board leave 4 - 1 - 1 = 2 hole
    // cards: TwoPair. A board of K-K-7 leaves 1: OneCardTwoPair.
    const int hole_cards = 4 - facts.count_of(high) - facts.count_of(low);
    if (hole_cards >= 2) return BreakdownClass::TwoPair;
    return hole_cards == 1 ? BreakdownClass::OneCardTwoPair : BreakdownClass::TwoPairOnBoard;
}

BreakdownClass trips_class(int rank, const BoardFacts& facts) noexcept {
    switch (facts.count_of(rank)) {
        // Three board cards leave no hole card, two leave one, and the default (one board card) is
        // a pocket pair.
        case 3: return BreakdownClass::TripsOnBoard;
        case 2: return BreakdownClass::Trips;
        default: return BreakdownClass::Set;
    }
}

}  // namespace

BreakdownClass made_class(PackedHandValue value, const BoardFacts& facts) noexcept {
    const bool as_board = value == facts.own_value;
    const int first = rank_at(value, 0);
    const int second = rank_at(value, 1);
    switch (static_cast<HandCategory>(value >> CATEGORY_SHIFT)) {
        case HandCategory::StraightFlush:
            return as_board ? BreakdownClass::StraightFlushOnBoard : BreakdownClass::StraightFlush;
        case HandCategory::FourOfAKind:
            // Only a board with all four cards of the rank gives quads on board.
            return facts.count_of(first) == 4 ? BreakdownClass::QuadsOnBoard : BreakdownClass::Quads;
        case HandCategory::FullHouse:
            // On board only when the board holds both the three of a kind and the pair.
            return facts.count_of(first) >= 3 && facts.count_of(second) >= 2 ? BreakdownClass::FullHouseOnBoard
                                                                             : BreakdownClass::FullHouse;
        case HandCategory::Flush: return as_board ? BreakdownClass::FlushOnBoard : BreakdownClass::Flush;
        case HandCategory::Straight: return as_board ? BreakdownClass::StraightOnBoard : BreakdownClass::Straight;
        case HandCategory::ThreeOfAKind: return trips_class(first, facts);
        case HandCategory::TwoPair: return two_pair_class(first, second, facts);
        case HandCategory::OnePair: return pair_class(first, facts);
        default: return BreakdownClass::HighCard;
    }
}

}  // namespace ruvok
