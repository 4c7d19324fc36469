#pragma once

// Rank keys: one number per rank such that the key sums of all rank
// multisets of at most seven cards (at most four of a rank) are distinct,
// so a hand's ranks are known from one integer built by additions.

#include <array>
#include <bit>
#include <cstdint>

#include "engine/cards/card.h"
#include "engine/eval/hand_value.h"

namespace ruvok {

using RankKey = std::uint32_t;

// Deuce first. Each key is the smallest above the one before that keeps every
// sum distinct; the largest seven-card sum is 18,393,157.
inline constexpr std::array<RankKey, 13> RANK_KEYS = {
    1, 5, 24, 112, 521, 2247, 9244, 30823, 103066, 250154, 667453, 1526359, 3453520,
};

// Key sum of the ranks in a set, each rank counted once: four look-ups, one
// per suit, give the key of a whole mask.
inline constexpr std::array<RankKey, 8192> rank_set_keys = [] {
    std::array<RankKey, 8192> table{};
    for (RankSet set = 1; set < table.size(); ++set) {
        const int low = std::countr_zero(set);
        table[set] = table[set & (set - 1)] + RANK_KEYS[static_cast<std::size_t>(low)];
    }
    return table;
}();

// The rank key of a card.
constexpr RankKey card_rank_key(CardId id) noexcept { return RANK_KEYS[id % 13]; }

}  // namespace ruvok
