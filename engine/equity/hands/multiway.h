#pragma once

// The general engine behind calculate_equity: any number of players of
// either game, each sampled board judged by the game's showdown rule. Exact
// runs count the rank-by-rank deal of exact_tally.h instead. It takes
// inputs that calculate_equity has checked (equity_job.h).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/equity/hands/equity_job.h"
#include "engine/equity/hands/equity_result.h"

namespace ruvok {

// Counts of one chunk, or of a whole exact run, of the general engine.
struct EquityTally {
    std::vector<std::uint64_t> wins;
    std::vector<double> equity_sum;
    std::vector<double> equity_sq_sum;
    std::uint64_t ties = 0;
    std::uint64_t trials = 0;

    explicit EquityTally(std::size_t players) : wins(players), equity_sum(players), equity_sq_sum(players) {}

    // Field by field, element by element.
    void add(const EquityTally& other) noexcept;
};

// Sampled chunks [first, last) of a run, by index; each slot holds that chunk's counts.
std::vector<std::optional<EquityTally>> multiway_chunks(const EquityJob& job, std::size_t first, std::size_t last);

// The figures of a sampled run from its summed counts, as the engine reports them.
EquityResult sampled_result(const EquityTally& total);

// Any number of players of either game; sampled boards judged one by one.
EquityResult simulate_multiway(const EquityJob& job);

}  // namespace ruvok
