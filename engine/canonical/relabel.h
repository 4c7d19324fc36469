#pragma once

// Suit relabellings of card masks. Each one sorts the four suits by a key,
// largest first, and moves whole 13-bit suit groups so that the suit sorted
// first becomes clubs, the second diamonds and so on. They are called once
// per board by the situation enumeration, so they stay in the header, work on
// registers and small local arrays and never allocate.

#include <array>
#include <bit>
#include <cstdint>

#include "engine/cards/mask.h"

namespace ruvok {

// A hero mask and a board mask, relabelled together.
struct HeroBoard {
    CardMask hero_mask = 0;
    CardMask board_mask = 0;

    friend constexpr bool operator==(const HeroBoard&, const HeroBoard&) noexcept = default;
};

namespace relabel_detail {

inline constexpr int SUIT_COUNT = 4;
inline constexpr int SUIT_WIDTH = 13;
inline constexpr CardMask SUIT_GROUP = (CardMask{1} << SUIT_WIDTH) - 1;

using SuitKeys = std::array<std::uint32_t, SUIT_COUNT>;
using SuitMap = std::array<int, SUIT_COUNT>;

// The 13 rank bits of suit s.
constexpr std::uint32_t suit_group(CardMask mask, int suit) noexcept {
    return static_cast<std::uint32_t>((mask >> (SUIT_WIDTH * suit)) & SUIT_GROUP);
}

// Orders the suits clubs..spades by key, largest first, as an insertion sort
// does in which a suit only passes an earlier one with a strictly greater key:
// ties keep input order. The position of suit s is counted directly, without
// branches: the suits before it are those with a greater key and the earlier
// suits with an equal one. Returns suit_map: suit_map[s] is the canonical suit
// that input suit s becomes.
constexpr SuitMap suit_map_of(const SuitKeys& key) noexcept {
    SuitMap suit_map{};
    for (int s = 0; s < SUIT_COUNT; ++s) {
        for (int t = s + 1; t < SUIT_COUNT; ++t) {
            const int later_first = key[t] > key[s] ? 1 : 0;
            suit_map[s] += later_first;
            suit_map[t] += 1 - later_first;
        }
    }
    return suit_map;
}

// Moves every suit group of mask to its canonical suit; bits 52..63 are dropped.
constexpr CardMask relabel(CardMask mask, const SuitMap& suit_map) noexcept {
    CardMask out = 0;
    for (int s = 0; s < SUIT_COUNT; ++s) out |= CardMask{suit_group(mask, s)} << (SUIT_WIDTH * suit_map[s]);
    return out;
}

// Bit index 0..12 of the highest rank in a suit group, -1 for an empty group.
constexpr int top_rank_bit(std::uint32_t group) noexcept { return static_cast<int>(std::bit_width(group)) - 1; }

}  // namespace relabel_detail

// Strict form: suits sorted by (board ranks << 13 | hero ranks), so every suit
// renaming of a (hero, board) pair gives the same result.
constexpr HeroBoard canonicalize_strict(CardMask hero, CardMask board) noexcept {
    using namespace relabel_detail;
    SuitKeys key{};
    for (int s = 0; s < SUIT_COUNT; ++s) key[s] = suit_group(board, s) << SUIT_WIDTH | suit_group(hero, s);
    const SuitMap suit_map = suit_map_of(key);
    return {relabel(hero, suit_map), relabel(board, suit_map)};
}

// Board-only form: suits sorted by their board rank sets.
constexpr CardMask canonicalize_board(CardMask board) noexcept {
    using namespace relabel_detail;
    SuitKeys key{};
    for (int s = 0; s < SUIT_COUNT; ++s) key[s] = suit_group(board, s);
    return relabel(board, suit_map_of(key));
}

// Suits holding board cards first, by their top board rank; then the others by
// their top hero rank. Lower cards do not take part, so suits that tie on a
// top board rank keep their input order: isomorphic inputs may differ here.
constexpr HeroBoard canonicalize_hero_and_board(CardMask hero, CardMask board) noexcept {
    using namespace relabel_detail;
    // Board suits get keys 14..26 above every board-free suit's 0..13.
    constexpr std::uint32_t BOARD_SUIT_BASE = 14;
    SuitKeys key{};
    for (int s = 0; s < SUIT_COUNT; ++s) {
        const std::uint32_t board_group = suit_group(board, s);
        key[s] = board_group != 0 ? BOARD_SUIT_BASE + static_cast<std::uint32_t>(top_rank_bit(board_group))
                                  : static_cast<std::uint32_t>(top_rank_bit(suit_group(hero, s)) + 1);
    }
    const SuitMap suit_map = suit_map_of(key);
    return {relabel(hero, suit_map), relabel(board, suit_map)};
}

}  // namespace ruvok
