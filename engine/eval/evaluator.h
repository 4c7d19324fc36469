#pragma once

// The 5-7 card evaluator. It sits in the innermost equity loops, so it is
// inline, table-driven, allocation-free and never throws.
//
// engine/eval/: the evaluator, its tables, PLO's two-plus-three rule, batches
// of masks and showdown judging. It uses cards/, cpu/ (the vector forms) and
// workers/ (batch threads), nothing of canonical/, range/ or equity/.

#include <array>
#include <bit>
#include <cstdint>

#include "engine/cards/mask.h"
#include "engine/eval/flush_table.h"
#include "engine/eval/hand_value.h"
#include "engine/eval/rank_keys.h"
#include "engine/eval/rank_value_table.h"

namespace ruvok {

// A suit's entry: the hash of its rank key in the low 32 bits and, for a
// suit of five or more cards, the value of its best flush from bit 34 up.
// Seven cards have at most one such suit, so the four entries of a hand add
// up to the hash of the hand's rank key (mod 2^32) and, above bit 34, the
// flush value or 0; the carries of the low halves stay in bits 32-33.
// Choosing between the two without a branch saves the misprediction a
// random hand's rare flush would cost.
inline constexpr int SUIT_FLUSH_SHIFT = 34;
inline constexpr std::array<std::uint64_t, 8192> suit_entries = [] {
    std::array<std::uint64_t, 8192> table{};
    for (RankSet set = 0; set < table.size(); ++set) {
        table[set] = RankValueTable::hash(rank_set_keys[set]) |
                     (std::popcount(set) >= 5 ? std::uint64_t{flush_table[set]} << SUIT_FLUSH_SHIFT : 0);
    }
    return table;
}();

// The flush value above bit SUIT_FLUSH_SHIFT of an entry sum where there is
// one, otherwise ranks.
inline PackedHandValue flush_or(std::uint64_t sum, PackedHandValue ranks) noexcept {
#if defined(__x86_64__) && defined(__GNUC__)
    // Compilers make a branch of the plain choice, and a random hand's rare
    // flush would mispredict it; the shift sets the zero flag for the move.
    asm("shrq %[shift], %[sum]\n\tcmovnel %k[sum], %[ranks]"
        : [sum] "+r"(sum), [ranks] "+r"(ranks)
        : [shift] "i"(SUIT_FLUSH_SHIFT)
        : "cc");
    return ranks;
#else
    const auto flush = static_cast<PackedHandValue>(sum >> SUIT_FLUSH_SHIFT);
    return flush != 0 ? flush : ranks;
#endif
}

// Value of the best five-card hand in a mask of 5 to 7 distinct cards.
// No checks: bits 52-63 are ignored and the card count is the caller's duty.
inline PackedHandValue evaluate_mask_unchecked(CardMask mask) noexcept {
    const RankSet s0 = static_cast<RankSet>(mask) & RANK_SET_MASK;
    const RankSet s1 = static_cast<RankSet>(mask >> 13) & RANK_SET_MASK;
    const RankSet s2 = static_cast<RankSet>(mask >> 26) & RANK_SET_MASK;
    const RankSet s3 = static_cast<RankSet>(mask >> 39) & RANK_SET_MASK;
    const std::uint64_t sum = suit_entries[s0] + suit_entries[s1] + suit_entries[s2] + suit_entries[s3];
    // A flush hand's slot is read too, at a hash that means nothing.
    return flush_or(sum, rank_value_table.at_hash(static_cast<std::uint32_t>(sum)));
}

}  // namespace ruvok
