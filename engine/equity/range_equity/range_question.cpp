/*
 * Builds the checked question shared by calculate_range_equity and its split forms, then shapes
 * the engines' outputs into results. prepare_range_question checks in this order: game,
 * iterations, target precision, mode, board, dead cards. It then keeps each side's usable combos
 * twice: as given, and with the weights the engines use. finish_per_combo puts the given weights
 * back on per-combo lines. sampled_aggregate_result turns a sampler estimate into a result with no
 * lines.
 */
#include "engine/equity/range_equity/range_question.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/equity/board_checks.h"
#include "engine/equity/range_equity/usable_combos.h"

namespace ruvok {
namespace {

// Lines carry the caller's weights, not the scaled ones the engine worked
// with. Lines follow list order and a list holds each mask once.
void restore_weights(std::vector<RangeEquityEntry>& lines, const ComboList& original) {
    // Lines are a subsequence of the list in the same order, so one forward pass over the list is
    // enough. For example, with list masks A, B, C and lines B, C, i stops at 1 and then at 2 and
    // never goes back.
    std::size_t i = 0;
    for (RangeEquityEntry& line : lines) {
        while (original.masks[i] != line.combo_mask) ++i;
        line.weight = original.weights[i];
    }
}

// Pairs met (some line exists) yet no pair weight survived: every product of
// scaled weights fell below the smallest double, and the aggregate would be 0 / 0.
void check_pair_weights(const RangeEquityResult& result) {
    // A line exists only for a combo that met a compatible opponent, so any line means at least
    // one pair met.
    const bool pairs_met = !result.hero.empty() || !result.villain.empty();
    // The villain aggregate is 1 minus the hero's whenever a pair counted, so both being exactly 0
    // with pairs met means no pair weight counted at all.
    if (pairs_met && result.hero_aggregate_equity == 0.0 && result.villain_aggregate_equity == 0.0) {
        throw std::runtime_error(
            "calculate_range_equity: every hero/villain pair that meets has a weight product too small for a "
            "double; the weights within a range are too far apart to weigh the aggregate");
    }
}

}  // namespace

RangeQuestion prepare_range_question(const Range& hero, const Range& villain, CardMask board,
                                     const SimulationOptions& options, RangeEquityMode mode, double target_std_error,
                                     CardMask dead) {
    if (hero.game() != villain.game()) {
        throw std::invalid_argument("calculate_range_equity: hero range is " + std::string(game_name(hero.game())) +
                                    " but villain range is " + std::string(game_name(villain.game())) +
                                    "; both ranges must be the same game");
    }
    // This comes before the target check, so a negative iteration count is reported before any
    // target-precision error.
    if (options.iterations < 0) throw std::runtime_error("calculate_range_equity: iterations must be >= 0");
    check_target_std_error(target_std_error, options, "calculate_range_equity");
    // Only the aggregate-only mode reports a standard error, so a positive target in per-combo
    // mode is rejected here.
    if (target_std_error > 0.0 && mode != RangeEquityMode::AggregateOnly) {
        throw std::invalid_argument(
            "calculate_range_equity: target_std_error needs the aggregate-only mode, the one that reports a "
            "standard error");
    }
    RangeQuestion question;
    // Bits above 51 are dropped before the board is checked, and the dead mask is masked the same
    // way.
    question.board = board & FULL_DECK_MASK;
    check_board(question.board, "calculate_range_equity");
    question.dead = dead & FULL_DECK_MASK;
    check_dead_cards(question.dead, question.board, {}, "calculate_range_equity");
    question.game = hero.game();
    // Both sides drop combos that touch the board or a dead card, using the same union of blocked
    // cards.
    question.hero_given = usable_combos(hero, question.board | question.dead);
    question.villain_given = usable_combos(villain, question.board | question.dead);
    // The engines receive the scaled lists; the given lists are kept only so restore_weights can
    // report the caller's weights.
    question.hero = with_scaled_weights(question.hero_given, "hero");
    question.villain = with_scaled_weights(question.villain_given, "villain");
    return question;
}

void finish_per_combo(RangeEquityResult& result, const RangeQuestion& question, RangeEquityMode mode) {
    // This check reads only the aggregates and the line counts, so it does not depend on which
    // weights the lines carry.
    check_pair_weights(result);
    restore_weights(result.hero, question.hero_given);
    restore_weights(result.villain, question.villain_given);
    // The lines are cleared only after their weights are restored, so aggregate-only results end
    // with no lines either way.
    if (mode == RangeEquityMode::AggregateOnly) {
        result.hero.clear();
        result.villain.clear();
    }
}

RangeEquityResult sampled_aggregate_result(const AggregateEstimate& estimate) {
    RangeEquityResult result;
    result.hero_aggregate_equity = estimate.mean;
    // A sampled aggregate always has at least one trial, so the villain share is simply the
    // complement of the hero mean.
    result.villain_aggregate_equity = 1.0 - estimate.mean;
    result.aggregate_std_error = estimate.std_error;
    result.trials = estimate.trials;
    return result;
}

}  // namespace ruvok
