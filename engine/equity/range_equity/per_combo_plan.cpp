/*
 * Decides and then carries out how a per-combo question is played. plan_per_combo fixes exactness,
 * takes the matchup stage's plan, weighs dealing pair classes only for exact pair tallies, and
 * lists boards unless pairs are dealt. play_per_combo follows that choice.
 */
#include "engine/equity/range_equity/per_combo_plan.h"

namespace ruvok {

PerComboPlan plan_per_combo(const ComboList& hero, const ComboList& villain, std::size_t distinct_combos,
                            CardMask board, std::int32_t iterations, std::uint64_t seed, GameType game, CardMask dead,
                            const Observer* observer) {
    PerComboPlan plan;
    plan.exact = lists_every_completion(board, iterations, dead);
    plan.matchups = plan_matchups(hero, villain, board, game, plan.exact, dead, observer);
    // The symmetry found by plan_matchups is reused here, its permutation count standing for the
    // tallies' board classes.
    if (plan.exact && !plan.matchups.sweep) {
        plan.deals =
            choose_deals(hero, villain, distinct_combos, board, game, plan.matchups.symmetry.permutations.size(), dead);
    }
    // Dealt pairs list no boards.
    if (!plan.deals.deal) plan.boards = range_equity_boards(board, iterations, seed, dead);
    return plan;
}

MatchupTotals play_per_combo(const MatchupInputs& inputs, const PerComboPlan& plan, std::uint64_t progress_units) {
    // Dealt pairs report progress_units themselves.
    if (plan.deals.deal) return dealt_pair_matchups(inputs, plan.deals.classes, progress_units);
    return planned_matchups(inputs, plan.matchups);
}

}  // namespace ruvok
