#include <cmath>
#include <cstddef>

#include "engine/equity/matchups/matchups.h"

namespace ruvok {
namespace {

// What one combo on one board costs the sweep, in pair comparisons of the
// pair tallies (measured); PLO combos carry fifteen card subsets, Hold'em three.
constexpr std::size_t HOLDEM_SWEEP_COST_IN_PAIRS = 60;
constexpr std::size_t PLO_SWEEP_COST_IN_PAIRS = 200;

// The sweep takes the weight of the opponents sharing a card out of running
// sums by subtraction; where that weight dwarfs the rest, rounded sums would
// lose the rest's digits. Weights that are whole multiples of 2^-WEIGHT_BITS
// with a total below 2^EXACT_TOTAL_BITS keep every such sum, including the
// inclusion-exclusion over up to sixteen terms, exact in a double.
constexpr int WEIGHT_BITS = 24;
constexpr int EXACT_TOTAL_BITS = 24;

bool sums_stay_exact(const ComboList& hero, const ComboList& villain) {
    double total = 0.0;
    for (const ComboList* list : {&hero, &villain}) {
        for (const double weight : list->weights) {
            const double scaled = std::ldexp(weight, WEIGHT_BITS);
            if (scaled != std::floor(scaled)) return false;
            total += weight;
        }
    }
    return total < std::ldexp(1.0, EXACT_TOTAL_BITS);
}

}  // namespace

MatchupPlan plan_matchups(const ComboList& hero, const ComboList& villain, CardMask board, GameType game,
                          bool every_completion, CardMask dead, const Observer* observer) {
    MatchupPlan plan;
    if (!every_completion) return plan;
    const std::size_t cost = game == GameType::Plo ? PLO_SWEEP_COST_IN_PAIRS : HOLDEM_SWEEP_COST_IN_PAIRS;
    const auto heroes = static_cast<double>(hero.size());
    const auto villains = static_cast<double>(villain.size());
    // Pair tallies are whole numbers: exact whatever the weights.
    plan.sweep = heroes * villains > static_cast<double>(cost) * (heroes + villains) && sums_stay_exact(hero, villain);
    plan.symmetry = suit_symmetry(hero, villain, board, dead, observer);
    return plan;
}

MatchupTotals cheaper_matchups(const MatchupInputs& inputs, bool every_completion) {
    return planned_matchups(inputs, plan_matchups(inputs.hero, inputs.villain, inputs.board, inputs.game,
                                                  every_completion, inputs.dead, inputs.observer));
}

MatchupTotals planned_matchups(const MatchupInputs& inputs, const MatchupPlan& plan) {
    if (plan.symmetry.trivial()) return plan.sweep ? sweep_matchups(inputs) : pair_matchups(inputs);
    return plan.sweep ? symmetric_sweep_matchups(inputs, plan.symmetry)
                      : symmetric_pair_matchups(inputs, plan.symmetry);
}

}  // namespace ruvok
