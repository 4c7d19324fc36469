/*
 * Answers one range-against-range question and returns per-combo lines plus the aggregate, or the
 * aggregate alone. The question is checked once by prepare_range_question. A sampled
 * aggregate-only run then goes to the weighted sampler and is shaped by sampled_aggregate_result.
 * Every other run goes to the per-combo engine and is finished by finish_per_combo. Both public
 * overloads run inside naming_cancellation and naming_worker_failures.
 */
#include "engine/equity/range_equity/range_equity.h"

#include "engine/equity/matchups/combo_list.h"
#include "engine/equity/range_equity/aggregate_sampler.h"
#include "engine/equity/range_equity/per_combo.h"
#include "engine/equity/range_equity/range_question.h"
#include "engine/workers/chunks.h"

namespace ruvok {
namespace {

RangeEquityResult range_equity_of(const Range& hero, const Range& villain, CardMask board,
                                  const SimulationOptions& options, RangeEquityMode mode, double target_std_error,
                                  Observer* observer, CacheLimit limit, CardMask dead) {
    // The combo lists below are references into question, so question must stay alive for as long
    // as they are used.
    const RangeQuestion question = prepare_range_question(hero, villain, board, options, mode, target_std_error, dead);
    const ComboList& hero_combos = question.hero;
    const ComboList& villain_combos = question.villain;
    const GameType game = question.game;
    // From here on the board is the masked board from the question, with only bits 0-51 kept, not
    // the caller's raw mask.
    board = question.board;
    RangeEquityResult result;
    // If either side has no usable combo, the default result is returned: no lines, zero
    // aggregates and trials 0. It is marked exact only for an exhaustive run, where iterations is
    // 0.
    if (hero_combos.empty() || villain_combos.empty()) {
        result.exact = options.iterations == 0;
        return result;
    }

    // Aggregate-only with iterations 0 does not take this branch. It runs the exact per-combo
    // engine, and finish_per_combo then clears its lines.
    if (mode == RangeEquityMode::AggregateOnly && options.iterations != 0) {
        const AggregateEstimate estimate =
            sample_aggregate_equity(hero_combos, villain_combos, board, options.iterations, resolve_seed(options),
                                    options.threads, game, target_std_error, observer, question.dead);
        return sampled_aggregate_result(estimate);
    }

    // The seed is resolved even for exact runs; only a board sample consumes it.
    result = per_combo_equity(hero_combos, villain_combos, board, options, resolve_seed(options), game, observer, limit,
                              question.dead);
    // Restores the caller's weights on the lines, raises the vanished-pair-weight error and drops
    // the lines in aggregate-only mode.
    finish_per_combo(result, question, mode);
    return result;
}

}  // namespace

RangeEquityResult calculate_range_equity(const Range& hero, const Range& villain, CardMask board,
                                         const SimulationOptions& options, RangeEquityMode mode) {
    // Target 0.0 means no target precision and null means no observer. The declared defaults
    // supply CacheLimit::Refuse and no dead cards.
    return calculate_range_equity(hero, villain, board, options, mode, 0.0, nullptr);
}

RangeEquityResult calculate_range_equity(const Range& hero, const Range& villain, CardMask board,
                                         const SimulationOptions& options, RangeEquityMode mode,
                                         double target_std_error, Observer* observer, CacheLimit limit, CardMask dead) {
    // Cancellation is the outer wrapper, so a stop request ends with the Cancelled error even
    // while worker failures are being named inside it.
    return naming_cancellation("calculate_range_equity", [&] {
        return naming_worker_failures("calculate_range_equity", [&] {
            return range_equity_of(hero, villain, board, options, mode, target_std_error, observer, limit, dead);
        });
    });
}

}  // namespace ruvok
