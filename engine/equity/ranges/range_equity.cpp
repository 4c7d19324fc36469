/*
 * Answers a range-versus-range equity question. prepare_range_question validates the inputs and
 * builds each side's usable combos, both as given and weight-scaled. range_equity_of then either
 * samples only the aggregate or runs the per-combo engine. finish_per_combo checks the per-combo
 * result and puts the caller's weights back on its lines. calculate_range_equity wraps the whole
 * run so that cancellation and worker failures carry its name.
 */
#include "engine/equity/ranges/range_equity.h"

#include <stdexcept>
#include <string>

#include "engine/equity/board_checks.h"
#include "engine/equity/chunks.h"
#include "engine/equity/matchups/combo_list.h"
#include "engine/equity/ranges/aggregate_sampler.h"
#include "engine/equity/ranges/per_combo.h"
#include "engine/equity/ranges/range_question.h"
#include "engine/equity/ranges/usable_combos.h"

namespace ruvok {
namespace {

// Lines carry the caller's weights, not the scaled ones the engine worked
// with. Lines follow list order and a list holds each mask once.
void restore_weights(std::vector<RangeEquityEntry>& lines, const ComboList& original) {
    std::size_t i = 0;
    for (RangeEquityEntry& line : lines) {
        while (original.masks[i] != line.combo_mask) ++i;
        line.weight = original.weights[i];
    }
}

// Pairs met (some line exists) yet no pair weight survived: every product of
// scaled weights fell below the smallest double, and the aggregate would be 0 / 0.
void check_pair_weights(const RangeEquityResult& result) {
    const bool pairs_met = !result.hero.empty() || !result.villain.empty();
    // A met pair with a positive weight would give one side a positive aggregate, so two zeros
    // mean every weight product vanished.
    if (pairs_met && result.hero_aggregate_equity == 0.0 && result.villain_aggregate_equity == 0.0) {
        throw std::runtime_error(
            "calculate_range_equity: every hero/villain pair that meets has a weight product too small for a "
            "double; the weights within a range are too far apart to weigh the aggregate");
    }
}

RangeEquityResult range_equity_of(const Range& hero, const Range& villain, CardMask board,
                                  const SimulationOptions& options, RangeEquityMode mode, double target_std_error,
                                  Observer* observer) {
    const RangeQuestion question = prepare_range_question(hero, villain, board, options, mode, target_std_error);
    const ComboList& hero_combos = question.hero;
    const ComboList& villain_combos = question.villain;
    const GameType game = question.game;
    // From here on, the board is the one with off-deck bits cleared.
    board = question.board;
    RangeEquityResult result;
    if (hero_combos.empty() || villain_combos.empty()) {
        // With nothing to play, the result is still marked exact when an enumeration was asked
        // for.
        result.exact = options.iterations == 0;
        return result;
    }

    // Only an aggregate-only run that samples goes to the trial sampler. Aggregate-only with 0
    // iterations takes the per-combo engine for an exact answer and drops its lines afterwards.
    if (mode == RangeEquityMode::AggregateOnly && options.iterations != 0) {
        const AggregateEstimate estimate =
            sample_aggregate_equity(hero_combos, villain_combos, board, options.iterations, resolve_seed(options),
                                    options.threads, game, target_std_error, observer);
        return sampled_aggregate_result(estimate);
    }

    // The seed is resolved even for exact runs; only a board sample consumes it.
    result = per_combo_equity(hero_combos, villain_combos, board, options, resolve_seed(options), game, observer);
    finish_per_combo(result, question, mode);
    return result;
}

}  // namespace

RangeQuestion prepare_range_question(const Range& hero, const Range& villain, CardMask board,
                                     const SimulationOptions& options, RangeEquityMode mode, double target_std_error) {
    if (hero.game() != villain.game()) {
        throw std::invalid_argument("calculate_range_equity: hero range is " + std::string(game_name(hero.game())) +
                                    " but villain range is " + std::string(game_name(villain.game())) +
                                    "; both ranges must be the same game");
    }
    // A count of 0 asks for exact enumeration, and negative counts are rejected.
    if (options.iterations < 0) throw std::runtime_error("calculate_range_equity: iterations must be >= 0");
    check_target_std_error(target_std_error, options, "calculate_range_equity");
    // Only the aggregate sampler reports a standard error, so a target is refused in any other
    // mode.
    if (target_std_error > 0.0 && mode != RangeEquityMode::AggregateOnly) {
        throw std::invalid_argument(
            "calculate_range_equity: target_std_error needs the aggregate-only mode, the one that reports a "
            "standard error");
    }
    RangeQuestion question;
    question.board = board & FULL_DECK_MASK;
    check_board(question.board, "calculate_range_equity");
    question.game = hero.game();
    question.hero_given = usable_combos(hero, question.board);
    question.villain_given = usable_combos(villain, question.board);
    // The unscaled lists stay in the question so that finish_per_combo can restore the caller's
    // weights on the lines.
    question.hero = with_scaled_weights(question.hero_given, "hero");
    question.villain = with_scaled_weights(question.villain_given, "villain");
    return question;
}

void finish_per_combo(RangeEquityResult& result, const RangeQuestion& question, RangeEquityMode mode) {
    // This check runs before the lines are cleared, because it uses the presence of lines to tell
    // that pairs met.
    check_pair_weights(result);
    restore_weights(result.hero, question.hero_given);
    restore_weights(result.villain, question.villain_given);
    if (mode == RangeEquityMode::AggregateOnly) {
        result.hero.clear();
        result.villain.clear();
    }
}

RangeEquityResult sampled_aggregate_result(const AggregateEstimate& estimate) {
    RangeEquityResult result;
    result.hero_aggregate_equity = estimate.mean;
    // Scores are hero's pot shares, so villain's aggregate is the complement, and one standard
    // error serves both.
    result.villain_aggregate_equity = 1.0 - estimate.mean;
    result.aggregate_std_error = estimate.std_error;
    result.trials = estimate.trials;
    return result;
}

RangeEquityResult calculate_range_equity(const Range& hero, const Range& villain, CardMask board,
                                         const SimulationOptions& options, RangeEquityMode mode) {
    // This overload sets no target error and no observer.
    return calculate_range_equity(hero, villain, board, options, mode, 0.0, nullptr);
}

RangeEquityResult calculate_range_equity(const Range& hero, const Range& villain, CardMask board,
                                         const SimulationOptions& options, RangeEquityMode mode,
                                         double target_std_error, Observer* observer) {
    // Worker failures are handled inside the cancellation wrapper, and both wrappers are named
    // calculate_range_equity.
    return naming_cancellation("calculate_range_equity", [&] {
        return naming_worker_failures("calculate_range_equity", [&] {
            return range_equity_of(hero, villain, board, options, mode, target_std_error, observer);
        });
    });
}

}  // namespace ruvok
