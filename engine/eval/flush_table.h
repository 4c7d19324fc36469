#pragma once

#include <array>
#include <bit>

#include "engine/eval/hand_value.h"
#include "engine/eval/straight_table.h"

namespace ruvok {

// Value of the best hand in one suit's rank set of five or more cards:
// straight flush or flush with its five highest ranks; 0 for fewer cards.
constexpr PackedHandValue flush_value(RankSet set) noexcept {
    if (std::popcount(set) < 5) return 0;
    if (const std::uint8_t top = straight_top(set)) {
        return category_bits(HandCategory::StraightFlush) | PackedHandValue{top} << 16;
    }
    return fill_kickers(set, 5, category_bits(HandCategory::Flush), 4);
}

// One value per rank set, computed at compile time.
inline constexpr std::array<PackedHandValue, 8192> flush_table = [] {
    std::array<PackedHandValue, 8192> table{};
    for (RankSet set = 0; set < table.size(); ++set) table[set] = flush_value(set);
    return table;
}();

}  // namespace ruvok
