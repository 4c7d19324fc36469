#include "engine/eval/plo.h"

#include <algorithm>
#include <bit>

#include "engine/cards/suits.h"
#include "engine/eval/flush_table.h"
#include "engine/eval/plo_rank_table.h"
#include "engine/eval/rank_value_table.h"
#include "engine/eval/straight_table.h"

namespace ruvok {
namespace {

// Single-card masks of the lowest set bits, at most limit of them.
template <std::size_t Limit>
int lowest_cards(CardMask mask, std::array<CardMask, Limit>& out) noexcept {
    int n = 0;
    for (mask &= FULL_DECK_MASK; mask != 0 && n < static_cast<int>(Limit); mask &= mask - 1) {
        out[static_cast<std::size_t>(n++)] = mask & (~mask + 1);
    }
    return n;
}

int rank_index(CardMask card) noexcept { return std::countr_zero(card) % RANK_COUNT; }

// Rank index 0..12 of each card id, without a division.
constexpr std::array<std::uint8_t, CARD_COUNT> card_rank_index = [] {
    std::array<std::uint8_t, CARD_COUNT> table{};
    for (int id = 0; id < CARD_COUNT; ++id)
        table[static_cast<std::size_t>(id)] = static_cast<std::uint8_t>(id % RANK_COUNT);
    return table;
}();

// The highest count ranks of set, which holds at least count.
RankSet highest_ranks(RankSet set, int count) noexcept {
    while (std::popcount(set) > count) set &= set - 1;
    return set;
}

}  // namespace

int board_triples(CardMask board, BoardTriples& triples) noexcept {
    std::array<CardMask, 5> cards{};
    const int n = lowest_cards(board, cards);
    int count = 0;
    for (int a = 0; a < n; ++a) {
        for (int b = a + 1; b < n; ++b) {
            for (int c = b + 1; c < n; ++c) {
                triples[static_cast<std::size_t>(count++)] = cards[static_cast<std::size_t>(a)] |
                                                             cards[static_cast<std::size_t>(b)] |
                                                             cards[static_cast<std::size_t>(c)];
            }
        }
    }
    return count;
}

PloBoard::PloBoard(CardMask board) noexcept {
    // Positions of the triples in colexicographic order, so that the first
    // one, four or ten are those of three, four or five cards.
    static constexpr std::array<std::array<std::uint8_t, 3>, 10> POSITIONS = {
        {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}, {0, 1, 4}, {0, 2, 4}, {1, 2, 4}, {0, 3, 4}, {1, 3, 4}, {2, 3, 4}}};
    static constexpr std::array<int, 6> TRIPLES_OF = {0, 0, 0, 1, 4, 10};
    std::array<std::size_t, 5> ranks{};
    int n = 0;
    for (board &= FULL_DECK_MASK; board != 0 && n < 5; board &= board - 1, ++n) {
        board_ |= board & (~board + 1);
        ranks[static_cast<std::size_t>(n)] = card_rank_index[std::countr_zero(board)];
    }
    count_ = TRIPLES_OF[static_cast<std::size_t>(n)];
    for (std::size_t t = 0; t < POSITIONS.size(); ++t) {
        const auto [a, b, c] = POSITIONS[t];
        rank_classes_[t] = rank_triple_class[169 * ranks[a] + 13 * ranks[b] + ranks[c]];
    }
    RankSet present = 0;
    for (int suit = 0; suit < SUIT_COUNT; ++suit) {
        const RankSet ranks_of_suit = suit_ranks(board_, suit);
        present |= ranks_of_suit;
        // Five cards or fewer hold one such suit at most.
        if (std::popcount(ranks_of_suit) >= 3) {
            flush_cards_ = whole_suit(suit);
            flush_suit_ = suit;
        }
    }
    // With three or more cards every two of them share some triple.
    paired_ = std::popcount(present) < n;
    repeat_first_row();
}

PloBoard::PloBoard(const BoardTriples& triples, int count) noexcept : count_(count) {
    for (std::size_t t = 0; t < static_cast<std::size_t>(count); ++t) {
        triples_[t] = triples[t];
        std::array<CardMask, 3> cards{};
        lowest_cards(triples[t], cards);
        const int a = rank_index(cards[0]), b = rank_index(cards[1]), c = rank_index(cards[2]);
        rank_classes_[t] = rank_triple_class[static_cast<std::size_t>(169 * a + 13 * b + c)];
        paired_ = paired_ || a == b || b == c || a == c;
        for (int suit = 0; suit < SUIT_COUNT; ++suit) {
            if (std::popcount(suit_ranks(triples[t], suit)) == 3) flush_cards_ |= whole_suit(suit);
        }
    }
    repeat_first_row();
}

void PloBoard::repeat_first_row() noexcept {
    for (std::size_t t = static_cast<std::size_t>(std::max(count_, 1)); t < rank_classes_.size(); ++t) {
        rank_classes_[t] = rank_classes_[0];
    }
}

// The best flush of two kept hole cards with a suited triple; 0 for none.
PackedHandValue PloBoard::best_flush(CardMask kept) const noexcept {
    if (flush_suit_ >= 0) {
        // Without five ranks in a row among the suit's cards there is no
        // straight flush, and the best flush takes the highest cards of
        // each side: their ranks are at least as high, place by place, as
        // those of any other choice.
        const RankSet board_ranks = suit_ranks(board_, flush_suit_);
        const RankSet hole_ranks = suit_ranks(kept, flush_suit_);
        if (straight_top_table[board_ranks | hole_ranks] == 0) {
            return flush_table[highest_ranks(board_ranks, 3) | highest_ranks(hole_ranks, 2)];
        }
    }
    // A board given as cards lists its triples only here, where they are needed.
    BoardTriples listed{};
    if (board_ != 0) board_triples(board_, listed);
    const BoardTriples& triples = board_ != 0 ? listed : triples_;
    PackedHandValue flush = 0;
    for (std::size_t t = 0; t < static_cast<std::size_t>(count_); ++t) {
        for (int suit = 0; suit < SUIT_COUNT; ++suit) {
            const RankSet triple = suit_ranks(triples[t], suit);
            if (std::popcount(triple) != 3) continue;
            const RankSet hole_ranks = suit_ranks(kept, suit);
            for (RankSet first = hole_ranks; first != 0; first &= first - 1) {
                for (RankSet second = first & (first - 1); second != 0; second &= second - 1) {
                    const RankSet pair = (first & (~first + 1)) | (second & (~second + 1));
                    flush = std::max(flush, flush_table[triple | pair]);
                }
            }
        }
    }
    return flush;
}

PloHole::PloHole(CardMask hole) noexcept {
    std::array<std::size_t, 4> ranks{};
    for (hole &= FULL_DECK_MASK; hole != 0 && count_ < 4; hole &= hole - 1, ++count_) {
        ranks[static_cast<std::size_t>(count_)] = card_rank_index[std::countr_zero(hole)];
        kept_ |= hole & (~hole + 1);
    }
    static constexpr std::array<std::array<std::uint8_t, 2>, 6> PAIR_CARDS = {
        {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}};
    if (count_ == 4) [[likely]] {
        for (std::size_t p = 0; p < pairs_.size(); ++p) {
            std::size_t pair = rank_pair_class[13 * ranks[PAIR_CARDS[p][0]] + ranks[PAIR_CARDS[p][1]]];
            // Kept in a register: GCC otherwise gathers the six bytes into a
            // vector through the stack, and the wide load after narrow
            // stores stalls until they are written.
            asm("" : "+r"(pair));
            pairs_[p] = pair;
        }
    } else if (count_ >= 2) {
        for (std::size_t p = 0; p < pairs_.size(); ++p) {
            const auto a = static_cast<std::size_t>(std::min<int>(PAIR_CARDS[p][0], count_ - 2));
            const auto b = static_cast<std::size_t>(std::min<int>(PAIR_CARDS[p][1], count_ - 1));
            pairs_[p] = rank_pair_class[13 * ranks[a] + ranks[b]];
        }
    }
}

PackedHandValue PloBoard::best_value(CardMask hole) const noexcept { return best_value(PloHole(hole)); }

template <class RankBest>
PackedHandValue PloBoard::best_with(const PloHole& hole, RankBest rank_best) const noexcept {
    if (hole.count_ < 2 || count_ == 0) return 0;
    const CardMask kept = hole.kept_;

    // A flush needs a suited triple and two hole cards of its suit. Five
    // board cards have one such suit at most; where triples of several suits
    // were given, the count below is only a first filter. Without a repeated
    // rank on a triple no full house or quads exists, and the flush beats
    // every hand made of ranks alone.
    PackedHandValue flush = 0;
    if (std::popcount(kept & flush_cards_) >= 2) [[unlikely]] {
        flush = best_flush(kept);
        if (flush != 0 && !paired_) return flush;
    }
    return std::max(flush, rank_value_table.value_of(rank_best()));
}

PackedHandValue PloBoard::best_value(const PloHole& hole) const noexcept {
    return best_with(hole, [&] {
        const std::array<std::size_t, 6>& pairs = hole.pairs_;
        // Maxima taken as a tree, not a chain, so the look-ups overlap.
        const auto row_best = [&](std::size_t t) {
            const std::uint16_t* row = plo_rank_table.row(rank_classes_[t]);
            const std::uint32_t v0 = row[pairs[0]], v1 = row[pairs[1]], v2 = row[pairs[2]], v3 = row[pairs[3]],
                                v4 = row[pairs[4]], v5 = row[pairs[5]];
            return std::max({std::max(v0, v1), std::max(v2, v3), std::max(v4, v5)});
        };
        return static_cast<std::uint16_t>(std::max(
            {std::max(row_best(0), row_best(1)), std::max(row_best(2), row_best(3)), std::max(row_best(4), row_best(5)),
             std::max(row_best(6), row_best(7)), std::max(row_best(8), row_best(9))}));
    });
}

PackedHandValue PloBoard::best_value(const PloSeat& seat) const noexcept {
    return best_with(seat.hole_, [&] {
        const auto at = [&](std::size_t t) { return seat.best_ordinal(rank_classes_[t]); };
        return std::max({std::max(at(0), at(1)), std::max(at(2), at(3)), std::max(at(4), at(5)), std::max(at(6), at(7)),
                         std::max(at(8), at(9))});
    });
}

PloSeat::PloSeat(CardMask hole) noexcept : hole_(hole) {
    for (std::size_t triple = 0; triple < best_.size(); ++triple) {
        const std::uint16_t* row = plo_rank_table.row(static_cast<int>(triple));
        for (const std::size_t pair : hole_.pairs_) best_[triple] = std::max(best_[triple], row[pair]);
    }
}

PackedHandValue best_plo_value_for_triples(CardMask hole, const BoardTriples& triples, int count) noexcept {
    return PloBoard(triples, count).best_value(hole);
}

PackedHandValue best_plo_value(CardMask hole, CardMask board) noexcept { return PloBoard(board).best_value(hole); }

}  // namespace ruvok
