#pragma once

// Equity of one weighted range against another on a partial board: per
// combo and in aggregate by the per-combo engine, or in aggregate only by
// weighted sampling.
//
// The folder range_equity/ holds range against range as a caller sees it: the
// checked question, the per-combo engine with its board list, the
// aggregate-only sampler and the split-and-merge of both modes. It uses
// matchups/ for the matchup stage, the exact deal of hands/ for one pair of
// hands at a time, the shared core of engine/equity/, cards, the range model
// of engine/range/, the evaluator and the observer.

#include <cstdint>
#include <vector>

#include "engine/cards/mask.h"
#include "engine/equity/options.h"
#include "engine/observe/observer.h"
#include "engine/range/range.h"

namespace ruvok {

// PerCombo reports lines and the aggregate; AggregateOnly only the aggregate.
enum class RangeEquityMode : std::int32_t { PerCombo = 0, AggregateOnly = 1 };

// Whether the per-combo engine takes questions whose values on every board
// would fill more than the evaluation-cache limit (512 MB): Refuse keeps the
// limit's error, as callers have always seen it; AnySize answers them, since
// the engine evaluates the boards a block at a time whatever the size.
enum class CacheLimit : std::int32_t { Refuse = 0, AnySize = 1 };

// One combo's average pot share against the opposing range.
struct RangeEquityEntry {
    CardMask combo_mask = 0;
    double equity = 0.0;
    double weight = 0.0;
};

struct RangeEquityResult {
    std::vector<RangeEquityEntry> hero;     // combos that met a compatible opponent, in range order
    std::vector<RangeEquityEntry> villain;  // the same for the villain range
    double hero_aggregate_equity = 0.0;     // pairs weighted by the product of their weights
    double villain_aggregate_equity = 0.0;  // 1 - hero when any pair counted, else 0
    std::uint64_t trials = 0;               // boards of the per-combo engine, or sampled triples
    bool exact = false;                     // every board completion was used
    double aggregate_std_error = 0.0;       // from the sampler only
};

// Equity of hero against villain on board. Throws invalid_argument when
// the games differ and runtime_error for a negative iteration count, a bad
// board, an evaluation cache above its limit, ranges that block each other
// when sampling, weights within a range too far apart for a double, or a
// worker thread that could not be started.
RangeEquityResult calculate_range_equity(const Range& hero, const Range& villain, CardMask board,
                                         const SimulationOptions& options, RangeEquityMode mode);

// The same, reporting progress to observer (null for none) and ending with
// Cancelled "calculate_range_equity: cancelled" when its stop is requested.
// An aggregate-only sampled run with target_std_error > 0 stops after the
// first chunk, in chunk order, at which the standard error is at or below
// it (or at iterations); trials tells how many triples were drawn. After the
// iterations check, target_std_error gives invalid_argument when negative or
// not a number, or when positive with iterations 0 or the per-combo mode.
// With limit AnySize no question is refused for the cache limit. Dead
// cards are out of the deck: combos holding one are dropped like those the
// board blocks and no board draws them; one on the board is invalid_argument
// "calculate_range_equity: dead card Jc is on the board".
RangeEquityResult calculate_range_equity(const Range& hero, const Range& villain, CardMask board,
                                         const SimulationOptions& options, RangeEquityMode mode,
                                         double target_std_error, Observer* observer,
                                         CacheLimit limit = CacheLimit::Refuse, CardMask dead = 0);

}  // namespace ruvok
