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

HoldemRowValues::HoldemRowValues(const std::vector<CardMask>& rows) {
    hands_.reserve(rows.size());
    for (const CardMask row : rows) {
        hands_.emplace_back(row);
        const int low = std::countr_zero(row);
        const int high = 63 - std::countl_zero(row);
        const int low_rank = low % RANK_COUNT;
        const int high_rank = high % RANK_COUNT;
        pair_.push_back(
            static_cast<std::uint8_t>(RANK_COUNT * std::max(low_rank, high_rank) + std::min(low_rank, high_rank)));
        std::uint8_t suits = 0;
        for (int suit = 0; suit < SUIT_COUNT; ++suit)
            suits |= static_cast<std::uint8_t>(std::popcount(suit_ranks(row, suit)) << (2 * suit));
        suits_.push_back(suits);
    }
    pairs_ = pair_;
    std::sort(pairs_.begin(), pairs_.end());
    pairs_.erase(std::unique(pairs_.begin(), pairs_.end()), pairs_.end());
}

void HoldemRowValues::evaluate(CardMask board, PackedHandValue* values) const noexcept {
    std::uint32_t board_hash = 0;
    int flush_suit = -1;
    int needed = 0;
    for (int suit = 0; suit < SUIT_COUNT; ++suit) {
        const RankSet ranks = suit_ranks(board, suit);
        for (RankSet rest = ranks; rest != 0; rest &= rest - 1) board_hash += rank_hash(std::countr_zero(rest));
        if (std::popcount(ranks) >= 3) {
            flush_suit = suit;
            needed = 5 - std::popcount(ranks);
        }
    }
    // A pair the board holds four ranks of meets no live combo; its slot is read but never used.
    std::array<PackedHandValue, RANK_COUNT * RANK_COUNT> pair_values;
    for (const std::uint8_t pair : pairs_) {
        pair_values[pair] =
            rank_value_table.at_hash(board_hash + rank_hash(pair / RANK_COUNT) + rank_hash(pair % RANK_COUNT));
    }
    const PartialHand board_hand(board);
    const std::size_t rows = hands_.size();
    if (flush_suit < 0) {
        for (std::size_t row = 0; row < rows; ++row) values[row] = pair_values[pair_[row]];
        return;
    }
    const int shift = 2 * flush_suit;
    for (std::size_t row = 0; row < rows; ++row) {
        const bool flush = static_cast<int>(suits_[row] >> shift & 3u) >= needed;
        values[row] = flush ? (board_hand + hands_[row]).value() : pair_values[pair_[row]];
    }
}

}  // namespace ruvok
