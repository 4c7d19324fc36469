#pragma once

// A block of the boards a matchup stage plays, numbered anew for the values
// of that block alone: the stage fills the block's values, plays it and
// moves on.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/cards/mask.h"
#include "engine/equity/matchups/evaluation_cache.h"
#include "engine/equity/matchups/matchups.h"
#include "engine/equity/matchups/suit_symmetry.h"
#include "engine/observe/observer.h"

namespace ruvok {

struct BlockBoards {
    std::vector<BoardClass> boards;      // column: the board's column in the block's values
    std::vector<CardMask> masks;         // by block column
    std::vector<std::uint32_t> columns;  // by block column: the column in the whole board list

    // Appends boards, whose columns are in the whole list of masks.
    void add(std::span<const BoardClass> listed, std::span<const CardMask> list_masks) {
        for (const BoardClass board : listed) {
            boards.push_back({static_cast<std::uint32_t>(masks.size()), board.members});
            masks.push_back(list_masks[board.column]);
            columns.push_back(board.column);
        }
    }
};

// Makes values the inputs' values on the boards masks (columns columns of
// the list), the evaluation reported to observer (null for none) as that of
// members boards, the completions the block stands for; throws
// StopRequested when a stop is requested.
void fill_block_values(const MatchupInputs& inputs, std::span<const CardMask> masks,
                       std::span<const std::uint32_t> columns, std::uint64_t members, EvaluationCache& values,
                       Observer* observer);

}  // namespace ruvok
