#pragma once

// The 5-7 card evaluator. It sits in the innermost equity loops, so it is
// inline, table-driven, allocation-free and never throws.

#include <array>
#include <bit>
#include <cstdint>

#include "engine/cards/mask.h"
#include "engine/eval/flush_table.h"
#include "engine/eval/hand_value.h"
#include "engine/eval/rank_keys.h"
#include "engine/eval/rank_value_table.h"

namespace ruvok {

// Bit 0 of a suit hash marks a suit of five or more cards; the other bits
// hold the hash of the suit's rank key, whose bit 0 is clear. Seven cards
// have at most one such suit, so the sum of a hand's four suit hashes is
// odd exactly when the hand holds a flush, and otherwise it is the hash of
// the hand's rank key.
inline constexpr std::array<std::uint32_t, 8192> suit_hashes = [] {
    std::array<std::uint32_t, 8192> table{};
    for (RankSet set = 0; set < table.size(); ++set) {
        table[set] = RankValueTable::hash(rank_set_keys[set]) | (std::popcount(set) >= 5 ? 1U : 0U);
    }
    return table;
}();

// Value of the best five-card hand in a mask of 5 to 7 distinct cards.
// No checks: bits 52-63 are ignored and the card count is the caller's duty.
inline PackedHandValue evaluate_mask_unchecked(CardMask mask) noexcept {
    const RankSet s0 = static_cast<RankSet>(mask) & RANK_SET_MASK;
    const RankSet s1 = static_cast<RankSet>(mask >> 13) & RANK_SET_MASK;
    const RankSet s2 = static_cast<RankSet>(mask >> 26) & RANK_SET_MASK;
    const RankSet s3 = static_cast<RankSet>(mask >> 39) & RANK_SET_MASK;
    const std::uint32_t hash = suit_hashes[s0] + suit_hashes[s1] + suit_hashes[s2] + suit_hashes[s3];
    // The flush suit decides; the flush table gives 0 for the others.
    if ((hash & 1) != 0) [[unlikely]] {
        return flush_table[s0] | flush_table[s1] | flush_table[s2] | flush_table[s3];
    }
    return rank_value_table.at_hash(hash);
}

}  // namespace ruvok
