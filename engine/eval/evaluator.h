#pragma once

// The 5-7 card evaluator. It sits in the innermost equity loops, so it is
// inline, table-driven, allocation-free and never throws.

#include "engine/cards/mask.h"
#include "engine/eval/flush_table.h"
#include "engine/eval/hand_value.h"
#include "engine/eval/rank_keys.h"
#include "engine/eval/rank_value_table.h"

namespace ruvok {

// Value of the best five-card hand in a mask of 5 to 7 distinct cards.
// No checks: bits 52-63 are ignored and the card count is the caller's duty.
inline PackedHandValue evaluate_mask_unchecked(CardMask mask) noexcept {
    const RankSet s0 = static_cast<RankSet>(mask) & RANK_SET_MASK;
    const RankSet s1 = static_cast<RankSet>(mask >> 13) & RANK_SET_MASK;
    const RankSet s2 = static_cast<RankSet>(mask >> 26) & RANK_SET_MASK;
    const RankSet s3 = static_cast<RankSet>(mask >> 39) & RANK_SET_MASK;
    const RankKey key = suit_keys[s0] + suit_keys[s1] + suit_keys[s2] + suit_keys[s3];
    // At most one suit can hold five of seven cards, and then it decides;
    // the flush table gives 0 for the others.
    if ((key & SUIT_FLUSH_FLAG) != 0) [[unlikely]] {
        return flush_table[s0] | flush_table[s1] | flush_table[s2] | flush_table[s3];
    }
    return rank_value_table[key];
}

}  // namespace ruvok
