#pragma once

// PLO hands without a flush: two hole cards and three board cards, whose
// value depends on the rank pair and the rank triple alone.

#include <array>
#include <cstdint>

#include "engine/eval/rank_value_table.h"

namespace ruvok {

// Rank multisets of two and of three cards, numbered in lexicographic order.
inline constexpr int RANK_PAIR_CLASSES = 91;
inline constexpr int RANK_TRIPLE_CLASSES = 455;

// Class of the rank pair (a, b), ranks 0..12 in either order, at 13 * a + b.
inline constexpr std::array<std::uint8_t, 169> rank_pair_class = [] {
    std::array<std::uint8_t, 169> table{};
    int next = 0;
    for (int a = 0; a < 13; ++a)
        for (int b = a; b < 13; ++b) {
            table[static_cast<std::size_t>(13 * a + b)] = table[static_cast<std::size_t>(13 * b + a)] =
                static_cast<std::uint8_t>(next++);
        }
    return table;
}();

// Class of the rank triple (a, b, c), ranks 0..12 in any order, at
// 169 * a + 13 * b + c.
inline constexpr std::array<std::uint16_t, 2197> rank_triple_class = [] {
    std::array<std::uint16_t, 2197> table{};
    int next = 0;
    for (int a = 0; a < 13; ++a)
        for (int b = a; b < 13; ++b)
            for (int c = b; c < 13; ++c) {
                const auto triple = static_cast<std::uint16_t>(next++);
                for (const auto [x, y, z] : {std::array{a, b, c}, std::array{a, c, b}, std::array{b, a, c},
                                             std::array{b, c, a}, std::array{c, a, b}, std::array{c, b, a}}) {
                    table[static_cast<std::size_t>(169 * x + 13 * y + z)] = triple;
                }
            }
    return table;
}();

// The ordinal (see RankValueTable) of every triple class and pair class, at
// RANK_PAIR_CLASSES * triple + pair; 0 where the five ranks would need a
// fifth card of one rank.
class PloRankTable {
public:
    explicit PloRankTable(const RankValueTable& values);

    std::uint16_t operator[](int index) const noexcept { return ordinals_[static_cast<std::size_t>(index)]; }
    // The row of a triple class, indexed by pair class.
    const std::uint16_t* row(int triple) const noexcept {
        return ordinals_.data() + static_cast<std::size_t>(RANK_PAIR_CLASSES * triple);
    }

private:
    std::array<std::uint16_t, RANK_TRIPLE_CLASSES * RANK_PAIR_CLASSES> ordinals_{};
};

// Defined in hand_tables.cpp.
extern const PloRankTable plo_rank_table;

}  // namespace ruvok
