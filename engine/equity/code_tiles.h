#pragma once

// One tile of boards as 16-bit value codes, and the scores of a few heroes
// against one villain over it: the inner loop of the pair tallies.

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/equity/value_codes.h"
#include "engine/eval/hand_value.h"

namespace ruvok {

// Heroes one pass over a villain tile plays at once.
inline constexpr std::size_t HERO_LANES = 4;
// Codes are compared this many at a time; a tile's codes fill whole vectors.
inline constexpr std::size_t CODE_LANES = 32;

// Codes in a tile of n cells: n rounded up to whole vectors.
constexpr std::size_t tile_codes(std::size_t n) noexcept { return (n + CODE_LANES - 1) / CODE_LANES * CODE_LANES; }

// A villain's cells as codes, into codes[0, tile_codes(n)).
void villain_tile(const PackedHandValue* cells, std::size_t n, ValueCode* codes) noexcept;

// A hero's cells as codes one higher, and 0 past the last cell, into
// codes[0, tile_codes(n)): the form score_tile compares.
void hero_tile(const PackedHandValue* cells, std::size_t n, ValueCode* codes) noexcept;

// Each hero's score against villain over the n boards of a tile: the sum of
// 1 + sign(a - b) over its cells a and the villain's cells b, where a cell
// of 0 (the combo touches the board) is below every hand.
void score_tile(const std::array<const ValueCode*, HERO_LANES>& heroes, const ValueCode* villain, std::size_t n,
                std::array<std::uint32_t, HERO_LANES>& scores) noexcept;

}  // namespace ruvok
