#pragma once

// PLO best hand: exactly two hole cards with exactly three board cards.
// Hole and board must not share cards.

#include <array>
#include <cstdint>

#include "engine/cards/mask.h"
#include "engine/eval/hand_value.h"
#include "engine/eval/plo_rank_table.h"

namespace ruvok {

// The three-card subsets of a board of up to five cards.
using BoardTriples = std::array<CardMask, 10>;

// Writes every three-card subset of the board's five lowest cards, in
// lexicographic order of positions, and returns how many (0, 1, 4 or 10).
int board_triples(CardMask board, BoardTriples& triples) noexcept;

// A hole made ready once for the boards it is played on: its four lowest
// cards and the rank pair classes of every two of them.
class PloHole {
public:
    explicit PloHole(CardMask hole) noexcept;

private:
    friend class PloBoard;
    friend class PloSeat;
    CardMask kept_ = 0;
    int count_ = 0;
    // Short holes repeat a pair, so that a search always takes six.
    std::array<std::size_t, 6> pairs_{};
};

// A hole played on many boards (a seat of a sampled run): besides its
// PloHole, the best ordinal of its six rank pairs with every rank triple, so
// that a board's ten triples cost ten look-ups instead of sixty.
class PloSeat {
public:
    explicit PloSeat(CardMask hole) noexcept;

    // The best ordinal (see PloRankTable) of the seat's rank pairs with a
    // triple class (a rank_triple_class entry).
    std::uint16_t best_ordinal(int triple) const noexcept { return best_[static_cast<std::size_t>(triple)]; }

private:
    friend class PloBoard;
    PloHole hole_;
    std::array<std::uint16_t, RANK_TRIPLE_CLASSES> best_{};
};

// A board's triples made ready once for the hands played on it: each
// triple's rank class, and the suits a flush can come from.
class PloBoard {
public:
    // The triples of the board's five lowest cards.
    explicit PloBoard(CardMask board) noexcept;
    // The first count triples, each of three cards.
    PloBoard(const BoardTriples& triples, int count) noexcept;

    // Best value of two of the hole's four lowest cards with one of the
    // triples; 0 with fewer than two hole cards or no triples.
    PackedHandValue best_value(CardMask hole) const noexcept;
    // The same for a prepared hole, and for a seat.
    PackedHandValue best_value(const PloHole& hole) const noexcept;
    PackedHandValue best_value(const PloSeat& seat) const noexcept;

private:
    // Rows past count_ repeat the first, so that every search runs over ten
    // rows without a branch and finds the same maximum.
    void repeat_first_row() noexcept;
    PackedHandValue best_flush(CardMask kept) const noexcept;
    // The best value of hole, the best rank ordinal given by rank_best().
    template <class RankBest>
    PackedHandValue best_with(const PloHole& hole, RankBest rank_best) const noexcept;

    CardMask board_ = 0;      // the five lowest cards, when the board was given as cards
    BoardTriples triples_{};  // the triples, when they were given
    std::array<std::uint16_t, 10> rank_classes_{};
    int count_ = 0;
    CardMask flush_cards_ = 0;  // every card of a suit that some triple is all of
    int flush_suit_ = -1;       // that suit, when the board was given as cards and has one
    bool paired_ = false;       // some triple repeats a rank
};

// Best value of two of the hole's four lowest cards with one of the first
// count triples; 0 with fewer than two hole cards or no triples.
PackedHandValue best_plo_value_for_triples(CardMask hole, const BoardTriples& triples, int count) noexcept;

// Best PLO value of a hole and a board; 0 when no hand can be formed.
PackedHandValue best_plo_value(CardMask hole, CardMask board) noexcept;

}  // namespace ruvok
