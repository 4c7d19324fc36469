#include "engine/eval/plo.h"

#include <algorithm>
#include <bit>

#include "engine/eval/flush_table.h"
#include "engine/eval/plo_rank_table.h"
#include "engine/eval/rank_value_table.h"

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

int rank_index(CardMask card) noexcept { return std::countr_zero(card) % 13; }

RankSet suit_ranks(CardMask cards, int suit) noexcept {
    return static_cast<RankSet>(cards >> (13 * suit)) & RANK_SET_MASK;
}

}  // namespace

int board_triples(CardMask board, BoardTriples& triples) noexcept {
    std::array<CardMask, 5> cards{};
    const int n = lowest_cards(board, cards);
    int count = 0;
    for (int a = 0; a < n; ++a) {
        for (int b = a + 1; b < n; ++b) {
            for (int c = b + 1; c < n; ++c) {
                triples[static_cast<std::size_t>(count++)] =
                    cards[static_cast<std::size_t>(a)] | cards[static_cast<std::size_t>(b)] |
                    cards[static_cast<std::size_t>(c)];
            }
        }
    }
    return count;
}

PloBoard::PloBoard(CardMask board) noexcept {
    // The triples straight from the five lowest cards' ranks and suits, in
    // the order board_triples lists them.
    std::array<int, 5> ranks{}, suits{};
    int n = 0;
    for (board &= FULL_DECK_MASK; board != 0 && n < 5; board &= board - 1, ++n) {
        const int id = std::countr_zero(board);
        ranks[static_cast<std::size_t>(n)] = id % 13;
        suits[static_cast<std::size_t>(n)] = id / 13;
    }
    for (int a = 0; a < n; ++a) {
        for (int b = a + 1; b < n; ++b) {
            for (int c = b + 1; c < n; ++c) {
                const auto t = static_cast<std::size_t>(count_++);
                const int ra = ranks[static_cast<std::size_t>(a)], rb = ranks[static_cast<std::size_t>(b)],
                          rc = ranks[static_cast<std::size_t>(c)];
                rank_rows_[t] = rank_triple_row[static_cast<std::size_t>(169 * ra + 13 * rb + rc)];
                paired_ = paired_ || ra == rb || rb == rc || ra == rc;
                const int suit = suits[static_cast<std::size_t>(a)];
                if (suit != suits[static_cast<std::size_t>(b)] || suit != suits[static_cast<std::size_t>(c)]) continue;
                suited_ranks_[t] = RankSet{1} << ra | RankSet{1} << rb | RankSet{1} << rc;
                suits_[t] = static_cast<std::uint8_t>(suit);
                flush_suits_ |= static_cast<std::uint8_t>(1U << suit);
            }
        }
    }
}

PloBoard::PloBoard(const BoardTriples& triples, int count) noexcept : count_(count) {
    for (std::size_t t = 0; t < static_cast<std::size_t>(count); ++t) {
        std::array<CardMask, 3> cards{};
        lowest_cards(triples[t], cards);
        const int a = rank_index(cards[0]), b = rank_index(cards[1]), c = rank_index(cards[2]);
        rank_rows_[t] = rank_triple_row[static_cast<std::size_t>(169 * a + 13 * b + c)];
        paired_ = paired_ || a == b || b == c || a == c;
        for (int suit = 0; suit < 4; ++suit) {
            const RankSet ranks = suit_ranks(triples[t], suit);
            if (std::popcount(ranks) != 3) continue;
            suited_ranks_[t] = ranks;
            suits_[t] = static_cast<std::uint8_t>(suit);
            flush_suits_ |= static_cast<std::uint8_t>(1U << suit);
        }
    }
}

PackedHandValue PloBoard::best_value(CardMask hole) const noexcept {
    std::array<CardMask, 4> cards{};
    const int n = lowest_cards(hole, cards);
    if (n < 2 || count_ == 0) return 0;

    // A flush needs a suited triple and two hole cards of its suit. Without
    // a repeated rank on a triple no full house or quads exists, and the
    // flush beats every hand made of ranks alone.
    PackedHandValue flush = 0;
    if (flush_suits_ != 0) {
        const CardMask kept = cards[0] | cards[1] | cards[2] | cards[3];
        for (std::size_t t = 0; t < static_cast<std::size_t>(count_); ++t) {
            if (suited_ranks_[t] == 0) continue;
            const RankSet hole_ranks = suit_ranks(kept, suits_[t]);
            if (std::popcount(hole_ranks) < 2) continue;
            for (RankSet first = hole_ranks; first != 0; first &= first - 1) {
                for (RankSet second = first & (first - 1); second != 0; second &= second - 1) {
                    const RankSet pair = (first & (~first + 1)) | (second & (~second + 1));
                    flush = std::max(flush, flush_table[suited_ranks_[t] | pair]);
                }
            }
        }
        if (flush != 0 && !paired_) return flush;
    }

    std::array<int, 6> pairs{};
    int pair_count = 0;
    for (int a = 0; a < n; ++a) {
        for (int b = a + 1; b < n; ++b) {
            pairs[static_cast<std::size_t>(pair_count++)] =
                rank_pair_class[static_cast<std::size_t>(13 * rank_index(cards[static_cast<std::size_t>(a)]) +
                                                         rank_index(cards[static_cast<std::size_t>(b)]))];
        }
    }
    std::uint16_t best = 0;
    for (std::size_t t = 0; t < static_cast<std::size_t>(count_); ++t) {
        for (std::size_t p = 0; p < static_cast<std::size_t>(pair_count); ++p) {
            best = std::max(best, plo_rank_table[rank_rows_[t] + pairs[p]]);
        }
    }
    return std::max(flush, rank_value_table.value_of(best));
}

PackedHandValue best_plo_value_for_triples(CardMask hole, const BoardTriples& triples, int count) noexcept {
    return PloBoard(triples, count).best_value(hole);
}

PackedHandValue best_plo_value(CardMask hole, CardMask board) noexcept {
    return PloBoard(board).best_value(hole);
}

}  // namespace ruvok
