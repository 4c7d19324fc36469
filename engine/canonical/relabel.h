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
#include "engine/cards/suits.h"

namespace ruvok {

// A hero mask and a board mask, relabelled together.
struct HeroBoard {
    CardMask hero_mask = 0;
    CardMask board_mask = 0;

    friend constexpr bool operator==(const HeroBoard&, const HeroBoard&) noexcept = default;
};

namespace relabel_detail {

using SuitKeys = std::array<std::uint32_t, SUIT_COUNT>;
// suit_map[s] is the canonical suit that input suit s becomes.
using SuitMap = SuitPermutation;

// Orders the suits clubs..spades by key, largest first, as an insertion sort
// does in which a suit only passes an earlier one with a strictly greater key:
// ties keep input order. The position of suit s is counted directly, without
// branches: the suits before it are those with a greater key and the earlier
// suits with an equal one.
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

// Bit index 0..12 of the highest rank in a suit group, -1 for an empty group.
constexpr int top_rank_bit(RankSet group) noexcept { return static_cast<int>(std::bit_width(group)) - 1; }

}  // namespace relabel_detail

// Strict form: suits sorted by (board ranks << 13 | hero ranks), so every suit
// renaming of a (hero, board) pair gives the same result.
constexpr HeroBoard canonicalize_strict(CardMask hero, CardMask board) noexcept {
    using namespace relabel_detail;
    SuitKeys key{};
    for (int s = 0; s < SUIT_COUNT; ++s) key[s] = suit_ranks(board, s) << RANK_COUNT | suit_ranks(hero, s);
    const SuitMap suit_map = suit_map_of(key);
    return {permute_suits(hero, suit_map), permute_suits(board, suit_map)};
}

// Board-only form: suits sorted by their board rank sets.
constexpr CardMask canonicalize_board(CardMask board) noexcept {
    using namespace relabel_detail;
    SuitKeys key{};
    for (int s = 0; s < SUIT_COUNT; ++s) key[s] = suit_ranks(board, s);
    return permute_suits(board, suit_map_of(key));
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
        const std::uint32_t board_group = suit_ranks(board, s);
        key[s] = board_group != 0 ? BOARD_SUIT_BASE + static_cast<std::uint32_t>(top_rank_bit(board_group))
                                  : static_cast<std::uint32_t>(top_rank_bit(suit_ranks(hero, s)) + 1);
    }
    const SuitMap suit_map = suit_map_of(key);
    return {permute_suits(hero, suit_map), permute_suits(board, suit_map)};
}

}  // namespace ruvok
