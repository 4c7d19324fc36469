#pragma once

// Boards that give every combo the same value: where no suit has three
// cards on the board no combo can make a flush, in Hold'em or PLO, so a
// combo's value follows from its ranks and the board's ranks alone. Boards
// with the same ranks and no suit three times then differ only in which
// combos they touch, and one sweep can play them together.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/cards/mask.h"

namespace ruvok {

// A board a sweep plays: a cache column and the completions it stands for.
struct SweepBoard {
    std::size_t column = 0;
    std::uint32_t members = 1;
};

// The boards of a sweep in the order it plays them: first the groups of at
// least MIN_GROUP_BOARDS and at most the lanes asked for, then every other
// board alone, in the order given.
struct BoardGroups {
    static constexpr std::size_t MIN_GROUP_BOARDS = 2;

    std::vector<SweepBoard> boards;
    std::vector<std::size_t> group_ends;  // the end of each group in boards

    // Groups and single boards.
    std::size_t items() const noexcept { return group_ends.size() + singles(); }
    std::size_t singles() const noexcept { return boards.size() - (group_ends.empty() ? 0 : group_ends.back()); }
    bool is_group(std::size_t item) const noexcept { return item < group_ends.size(); }
    // The boards of an item.
    std::span<const SweepBoard> item(std::size_t i) const noexcept;
};

// Groups boards whose masks (masks[board.column]) have the same ranks and
// no suit three times, in runs of at most lanes boards; the groups follow
// the order of their first boards.
BoardGroups group_boards(std::span<const SweepBoard> boards, std::span<const CardMask> masks, std::size_t lanes);

}  // namespace ruvok
