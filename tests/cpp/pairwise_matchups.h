#pragma once

// The matchup stage as the per-combo engine first had it, kept as the
// reference for the faster stages: every compatible hero/villain pair walks
// every board, hero combos in blocks of which the villain sums are added up
// in block order. One thread.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/equity/matchups/matchups.h"

namespace matchup_reference {

using namespace ruvok;

// cache holds every board of the list, rows as the inputs number them.
inline MatchupTotals pairwise_matchups(const MatchupInputs& inputs, const EvaluationCache& cache) {
    const ComboList& hero = inputs.hero;
    const ComboList& villain = inputs.villain;
    const std::size_t heroes = hero.size();
    const std::size_t villains = villain.size();
    const std::size_t blocks = std::min<std::size_t>(heroes, 64);
    const std::size_t block_size = (heroes + blocks - 1) / blocks;
    MatchupTotals totals;
    totals.hero_sum.assign(heroes, 0.0);
    totals.hero_weight.assign(heroes, 0.0);
    totals.villain_sum.assign(villains, 0.0);
    totals.villain_weight.assign(villains, 0.0);
    for (std::size_t block = 0; block < blocks; ++block) {
        std::vector<double> villain_sum(villains), villain_weight(villains);
        double equity_sum = 0.0, weight_sum = 0.0;
        for (std::size_t h = block * block_size; h < std::min((block + 1) * block_size, heroes); ++h) {
            const std::span<const PackedHandValue> a = cache.row(inputs.hero_rows[h]);
            for (std::size_t v = 0; v < villains; ++v) {
                if ((hero.masks[h] & villain.masks[v]) != 0) continue;
                const std::span<const PackedHandValue> b = cache.row(inputs.villain_rows[v]);
                // Branch-free so that the loop vectorises; a zero cell means the combo touches that board.
                std::uint32_t counted = 0, wins = 0, ties = 0;
                for (std::size_t j = 0; j < a.size(); ++j) {
                    const std::uint32_t live =
                        static_cast<std::uint32_t>(a[j] != 0) & static_cast<std::uint32_t>(b[j] != 0);
                    counted += live;
                    wins += live & static_cast<std::uint32_t>(a[j] > b[j]);
                    ties += live & static_cast<std::uint32_t>(a[j] == b[j]);
                }
                if (counted == 0) continue;
                const double share = (wins + 0.5 * ties) / counted;
                totals.hero_sum[h] += share * villain.weights[v];
                totals.hero_weight[h] += villain.weights[v];
                villain_sum[v] += (1.0 - share) * hero.weights[h];
                villain_weight[v] += hero.weights[h];
                equity_sum += villain.weights[v] * hero.weights[h] * share;
                weight_sum += villain.weights[v] * hero.weights[h];
            }
        }
        for (std::size_t v = 0; v < villains; ++v) {
            totals.villain_sum[v] += villain_sum[v];
            totals.villain_weight[v] += villain_weight[v];
        }
        totals.equity_sum += equity_sum;
        totals.weight_sum += weight_sum;
    }
    return totals;
}

}  // namespace matchup_reference
