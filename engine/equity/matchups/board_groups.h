#pragma once

// Boards with the same ranks. On them a combo that cannot make a flush has
// the same value, in Hold'em and PLO alike, since its value follows from
// its ranks and the board's; only the combos that may make a flush on a
// board where a suit has three cards can differ. One sweep can therefore
// play such boards together, with a second value for those few combos.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/cards/game.h"
#include "engine/cards/mask.h"
#include "engine/equity/matchups/suit_symmetry.h"

namespace ruvok {

// Who may make a flush on a board: the combos with at least need cards of
// suit (the suit's cards), where the board has three or more of them; no
// combo where suit is 0.
struct FlushChance {
    CardMask suit = 0;
    int need = 0;
};
FlushChance flush_chance(CardMask board, GameType game) noexcept;

// The boards of a sweep (cache columns and the completions each stands
// for: 1, or its class's size) in the order it plays them: first the groups, then
// every other board alone, in the order given. A group has at most the
// lanes asked for, at least MIN_GROUP_BOARDS of them without a flush chance.
struct BoardGroups {
    static constexpr std::size_t MIN_GROUP_BOARDS = 2;

    std::vector<BoardClass> boards;
    std::vector<std::size_t> group_ends;  // the end of each group in boards

    // Groups and single boards.
    std::size_t items() const noexcept { return group_ends.size() + singles(); }
    std::size_t singles() const noexcept { return boards.size() - (group_ends.empty() ? 0 : group_ends.back()); }
    bool is_group(std::size_t item) const noexcept { return item < group_ends.size(); }
    // The boards of an item.
    std::span<const BoardClass> item(std::size_t i) const noexcept;
};

// Groups boards whose masks (masks[board.column]) have the same ranks, those
// without a flush chance first; the groups follow the order of their first
// boards.
BoardGroups group_boards(std::span<const BoardClass> boards, std::span<const CardMask> masks, std::size_t lanes);

}  // namespace ruvok
