/*
 * Gives Hold'em values to many two-card rows on a five-card board in bulk. Each row's rank pair
 * and per-suit card counts are fixed at construction. For each board, evaluate finds the board's
 * rank hash and any flush suit, and looks up one table value per distinct rank pair held. Each row
 * then reads its pair's value, unless its suit counts reach the flush, in which case the board and
 * the row are evaluated whole.
 */
#include "engine/equity/multiway_ranges/holdem_row_values.h"

#include <algorithm>
#include <bit>

#include "engine/cards/card.h"
#include "engine/cards/suits.h"
#include "engine/eval/rank_keys.h"
#include "engine/eval/rank_value_table.h"

namespace ruvok {
namespace {

constexpr std::uint32_t rank_hash(int rank) noexcept {
    return RankValueTable::hash(RANK_KEYS[static_cast<std::size_t>(rank)]);
}

}  // namespace

BoardRanks board_ranks(CardMask board) noexcept {
    BoardRanks ranks;
    for (int suit = 0; suit < SUIT_COUNT; ++suit) {
        const RankSet set = suit_ranks(board, suit);
        // Rank hashes are summed over all suits, so the hash stands for the board's ranks whatever
        // their suits.
        for (RankSet rest = set; rest != 0; rest &= rest - 1) ranks.hash += rank_hash(std::countr_zero(rest));
        if (std::popcount(set) >= 3) {
            ranks.flush_suit = suit;
            // On five cards at most one suit reaches three. needed is 2, 1 or 0 for three, four or
            // five of that suit.
            ranks.needed = 5 - std::popcount(set);
        }
    }
    return ranks;
}

PackedHandValue pair_value(const BoardRanks& board, std::uint8_t pair) noexcept {
    return rank_value_table.at_hash(board.hash + rank_hash(pair / RANK_COUNT) + rank_hash(pair % RANK_COUNT));
}

std::uint8_t rank_pair(CardMask combo) noexcept {
    const int low_rank = std::countr_zero(combo) % RANK_COUNT;
    const int high_rank = (63 - std::countl_zero(combo)) % RANK_COUNT;
    // The card index modulo RANK_COUNT is taken as the rank. The lowest index need not hold the
    // lower rank, hence max and min: ranks 5 and 1 give 13 * 5 + 1 = 66.
    return static_cast<std::uint8_t>(RANK_COUNT * std::max(low_rank, high_rank) + std::min(low_rank, high_rank));
}

std::uint8_t suit_counts(CardMask combo) noexcept {
    std::uint8_t suits = 0;
    for (int suit = 0; suit < SUIT_COUNT; ++suit)
        suits |= static_cast<std::uint8_t>(std::popcount(suit_ranks(combo, suit)) << (2 * suit));
    return suits;
}

HoldemRowValues::HoldemRowValues(const std::vector<CardMask>& rows) {
    hands_.reserve(rows.size());
    for (const CardMask row : rows) {
        hands_.emplace_back(row);
        pair_.push_back(rank_pair(row));
        suits_.push_back(suit_counts(row));
    }
    pairs_ = pair_;
    std::sort(pairs_.begin(), pairs_.end());
    // pairs_ keeps each held pair once, so evaluate makes one table lookup per distinct pair a
    // board.
    pairs_.erase(std::unique(pairs_.begin(), pairs_.end()), pairs_.end());
}

void HoldemRowValues::evaluate(CardMask board, PackedHandValue* values) const noexcept {
    const BoardRanks ranks = board_ranks(board);
    // A pair the board holds four ranks of meets no live combo; its slot is read but never used.
    std::array<PackedHandValue, RANK_COUNT * RANK_COUNT> pair_values;
    for (const std::uint8_t pair : pairs_) pair_values[pair] = pair_value(ranks, pair);
    const PartialHand board_hand(board);
    const std::size_t rows = hands_.size();
    // With no flush suit no row can flush, so every row reads its pair's value and none is
    // evaluated whole.
    if (ranks.flush_suit < 0) {
        for (std::size_t row = 0; row < rows; ++row) values[row] = pair_values[pair_[row]];
        return;
    }
    for (std::size_t row = 0; row < rows; ++row) {
        values[row] = can_flush(ranks, suits_[row]) ? (board_hand + hands_[row]).value() : pair_values[pair_[row]];
    }
}

}  // namespace ruvok
