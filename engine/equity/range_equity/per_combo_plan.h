#pragma once

// How the per-combo engine plays a question, decided in one place before
// anything is played: the matchup stage's way (the sweep or pair tallies),
// on every board or on one board per class of suit-symmetric boards, or,
// for exact pair tallies where it is cheaper, one rank-by-rank deal per
// class of pairs instead; and the board list the stage plays.

#include <cstddef>
#include <cstdint>

#include "engine/cards/game.h"
#include "engine/cards/mask.h"
#include "engine/equity/matchups/combo_list.h"
#include "engine/equity/matchups/matchups.h"
#include "engine/equity/range_equity/board_list.h"
#include "engine/equity/range_equity/pair_deals.h"
#include "engine/observe/observer.h"

namespace ruvok {

struct PerComboPlan {
    bool exact = false;    // every completion is played, not a sample
    MatchupPlan matchups;  // the sweep or pair tallies, and the symmetry they play under
    DealChoice deals;      // exact pair tallies only: whether the pairs are dealt instead
    BoardList boards;      // the boards the stage plays; none when the pairs are dealt
};

// The plan of two non-empty combo lists with distinct_combos distinct masks
// on a checked board; iterations, seed and dead cards as for
// range_equity_boards. The suit symmetry is looked for once, for the deals'
// estimate and the stage. A stop requested of observer (null for none) throws
// StopRequested.
PerComboPlan plan_per_combo(const ComboList& hero, const ComboList& villain, std::size_t distinct_combos,
                            CardMask board, std::int32_t iterations, std::uint64_t seed, GameType game,
                            CardMask dead = 0, const Observer* observer = nullptr);

// The totals of the question as planned; inputs play plan.boards, and the
// deals report progress_units (what the question started its progress
// with) as they go.
MatchupTotals play_per_combo(const MatchupInputs& inputs, const PerComboPlan& plan, std::uint64_t progress_units);

}  // namespace ruvok
