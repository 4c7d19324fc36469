/*
 * Entry point for two-range equity. It checks that both ranges are the same game, that iterations
 * are not negative and that the board is valid, then reduces each range to the combos usable on
 * that board. An aggregate-only Monte Carlo request goes to the pair sampler, which also yields a
 * standard error. Every other request runs the per-combo engine.
 */
#include "engine/equity/range_equity.h"

#include <stdexcept>
#include <string>

#include "engine/equity/aggregate_sampler.h"
#include "engine/equity/board_checks.h"
#include "engine/equity/combo_list.h"
#include "engine/equity/per_combo.h"

namespace ruvok {

RangeEquityResult calculate_range_equity(const Range& hero, const Range& villain, CardMask board,
                                         const SimulationOptions& options, RangeEquityMode mode) {
    // One evaluator scores both sides, so both ranges must be the same game.
    if (hero.game() != villain.game()) {
        throw std::invalid_argument("calculate_range_equity: hero range is " + std::string(game_name(hero.game())) +
                                    " but villain range is " + std::string(game_name(villain.game())) +
                                    "; both ranges must be the same game");
    }
    if (options.iterations < 0) throw std::runtime_error("calculate_range_equity: iterations must be >= 0");
    // Bits above the deck are cleared before the board is checked.
    board &= FULL_DECK_MASK;
    check_board(board, "calculate_range_equity");

    const GameType game = hero.game();
    const ComboList hero_combos = usable_combos(hero, board);
    const ComboList villain_combos = usable_combos(villain, board);
    RangeEquityResult result;
    // With one side empty no pair can play, so the default result is returned; it is flagged exact
    // only for options that ask for enumeration.
    if (hero_combos.empty() || villain_combos.empty()) {
        result.exact = options.iterations == 0;
        return result;
    }

    // Sampling hero/villain pairs directly avoids filling the per-combo cache when no lines are
    // wanted.
    if (mode == RangeEquityMode::AggregateOnly && options.iterations != 0) {
        const AggregateEstimate estimate = sample_aggregate_equity(
            hero_combos, villain_combos, board, options.iterations, resolve_seed(options), options.threads, game);
        result.hero_aggregate_equity = estimate.mean;
        result.villain_aggregate_equity = 1.0 - estimate.mean;
        result.aggregate_std_error = estimate.std_error;
        result.trials = static_cast<std::uint64_t>(options.iterations);
        return result;
    }

    // The seed is resolved even for exact runs; only a board sample consumes it.
    result = per_combo_equity(hero_combos, villain_combos, board, options, resolve_seed(options), game);
    // An exact aggregate-only request still goes through the per-combo engine, and its lines are
    // dropped here.
    if (mode == RangeEquityMode::AggregateOnly) {
        result.hero.clear();
        result.villain.clear();
    }
    return result;
}

}  // namespace ruvok
