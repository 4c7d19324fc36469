#pragma once

#include <array>
#include <cstdint>

#include "engine/eval/hand_value.h"

namespace ruvok {

// Top rank of the best straight in a rank set: the highest run of five
// consecutive ranks (14 down to 6), else 5 for A-2-3-4-5, else 0.
constexpr std::uint8_t straight_top(RankSet set) noexcept {
    for (int top = 14; top >= 6; --top) {
        const RankSet run = RankSet{0x1F} << (top - 6);
        if ((set & run) == run) return static_cast<std::uint8_t>(top);
    }
    constexpr RankSet wheel = 0x100F;  // A, 2, 3, 4, 5
    return (set & wheel) == wheel ? 5 : 0;
}

// One byte per rank set, computed at compile time so nothing runs at start-up.
inline constexpr std::array<std::uint8_t, 8192> straight_top_table = [] {
    std::array<std::uint8_t, 8192> table{};
    for (RankSet set = 0; set < table.size(); ++set) table[set] = straight_top(set);
    return table;
}();

}  // namespace ruvok
