#pragma once

// Where each canonical situation goes before any is written: the strict
// boards in ascending order, the first output index of each, and the work
// units that threads claim.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/canonical/strict_board.h"

namespace ruvok {

struct PlannedBoard {
    StrictBoard board;
    // Output index of the board's first situation; its heroes follow in order.
    std::uint64_t first_situation = 0;
};

// A work unit: the consecutive boards that share their highest card.
struct SituationUnit {
    std::size_t first_board = 0;
    std::size_t end_board = 0;
};

struct SituationPlan {
    std::vector<PlannedBoard> boards;  // ascending board masks
    std::vector<SituationUnit> units;  // ascending highest cards
    std::uint64_t total = 0;           // situations over all boards
};

// The plan for boards of board_size cards (1 to 5; not checked here). It
// holds one entry per strict board, at most 134,459 for the river.
SituationPlan plan_canonical_situations(int board_size);

}  // namespace ruvok
