#pragma once

// Tiles of boards as 16-bit value codes, and the scores of heroes against a
// villain over one tile: the inner loop of the pair tallies.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/equity/matchups/value_codes.h"
#include "engine/eval/hand_value.h"

namespace ruvok {

// Boards per tile: small enough that one villain's tile and the hero tiles
// it meets stay near the processor while every hero plays it.
inline constexpr std::size_t TILE_BOARDS = 256;
// Codes are compared this many at a time.
inline constexpr std::size_t CODE_LANES = 32;

// One combo's codes over a tile, aligned to whole cache lines.
struct alignas(64) TileCodes {
    std::array<ValueCode, TILE_BOARDS> codes;
};

// A villain's n <= TILE_BOARDS cells as codes.
void villain_tile(const PackedHandValue* cells, std::size_t n, TileCodes& out) noexcept;

// A hero's n <= TILE_BOARDS cells as codes one higher, and 0 past the last
// cell: the form add_tile_scores compares.
void hero_tile(const PackedHandValue* cells, std::size_t n, TileCodes& out) noexcept;

// Adds to scores[i] the score of heroes[rows[i]] against villain over the
// first n boards of the tile: the sum of 1 + sign(a - b) over the hero's
// cells a and the villain's cells b, where a cell of 0 (the combo touches
// the board) is below every hand.
void add_tile_scores(const TileCodes* heroes, std::span<const std::uint32_t> rows, const TileCodes& villain,
                     std::size_t n, std::uint32_t* scores) noexcept;

}  // namespace ruvok
