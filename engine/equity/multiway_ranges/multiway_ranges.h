#pragma once

// Equity of several seats, each a weighted range, on a partial board with
// dead cards: exact over every deal and board, or seeded by sampled deals.
//
// The folder multiway_ranges/ holds this question: its checks
// (multiway_question.h), its integer-like tallies (multiway_tally.h), the
// suit classes of the boards it enumerates (completion_units.h), the walk
// of the deals on one board (deal_walker.h), the exact and sampled runs
// (exact_deals.h, sampled_deals.h) and the split and merge of both
// (split_multiway_ranges.h). It uses the shared core of engine/equity/, the
// range model, the combo lists and suit symmetry of matchups/, the
// evaluator, the workers and the observer.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/cards/mask.h"
#include "engine/equity/options.h"
#include "engine/observe/observer.h"
#include "engine/range/range.h"

namespace ruvok {

// One seat's figures, each a share of the weighted deals.
struct SeatEquity {
    double equity = 0.0;     // average share of the pot
    double win = 0.0;        // deals won alone
    double tie = 0.0;        // deals whose pot the seat split
    double std_error = 0.0;  // standard error of equity; 0 for exact runs
};

struct MultiwayRangeResult {
    std::vector<SeatEquity> seats;  // in the order the ranges were given
    std::uint64_t deals = 0;        // exact: boards times combo tuples; sampled: trials
    bool exact = false;
};

// Equity of 2 to max_players(game) seats, every seat a range of one game,
// on board (0 or 3-5 cards) with the dead cards out of the deck. Throws
// invalid_argument for a bad seat count, ranges of different games, a dead
// card on the board, a seat without a combo off the board and dead cards, or
// seats that can never be dealt together; runtime_error for negative
// iterations, a bad board, weights too far apart, or a sampled run that
// keeps drawing deals that share cards. With target_std_error > 0 (sampled
// runs only) the run stops after the first chunk, in chunk order, at which
// every seat's standard error is at or below it. Progress goes to observer
// (boards for exact runs, trials for sampled ones); a requested stop ends
// with Cancelled "calculate_multiway_range_equity: cancelled".
MultiwayRangeResult calculate_multiway_range_equity(std::span<const Range* const> ranges, CardMask board, CardMask dead,
                                                    const SimulationOptions& options, double target_std_error = 0.0,
                                                    Observer* observer = nullptr);

}  // namespace ruvok
