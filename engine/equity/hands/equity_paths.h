#pragma once

// The two engines behind calculate_equity: the general one judged by the
// game's showdown rule and the heads-up Hold'em one that compares two
// evaluator values. Exact runs of both count the rank-by-rank deal of
// exact_tally.h instead. Both take inputs that calculate_equity has checked.

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "engine/cards/game.h"
#include "engine/cards/mask.h"
#include "engine/equity/completions.h"
#include "engine/equity/hands/equity_job.h"
#include "engine/equity/hands/equity_result.h"
#include "engine/equity/options.h"
#include "engine/observe/observer.h"
#include "engine/workers/chunks_until.h"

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

// Counts of one chunk, or of a whole run, of the heads-up engine.
struct HeadsUpTally {
    std::uint64_t wins = 0;  // hero ahead
    std::uint64_t ties = 0;
    std::uint64_t total = 0;

    void add(const HeadsUpTally& other) noexcept {
        wins += other.wins;
        ties += other.ties;
        total += other.total;
    }
};

// Sampled chunks [first, last) of a run, by index; each slot holds that chunk's counts.
std::vector<std::optional<HeadsUpTally>> heads_up_chunks(const EquityJob& job, std::size_t first, std::size_t last);
std::vector<std::optional<EquityTally>> multiway_chunks(const EquityJob& job, std::size_t first, std::size_t last);

// The figures of a run from its summed counts, as the engines report them.
EquityResult heads_up_result(const HeadsUpTally& total, bool exact);
EquityResult sampled_result(const EquityTally& total);

// Checks the question (and a target precision) as calculate_equity does and
// fills job, whose holes view seats; false when there are no players
// (nothing to calculate).
bool prepare_equity_job(std::span<const CardMask> holes, CardMask board, const SimulationOptions& options,
                        GameType game, std::vector<CardMask>& seats, EquityJob& job, double target_std_error = 0.0);

// Any number of players of either game; sampled boards judged one by one.
EquityResult simulate_multiway(const EquityJob& job);

// Two Hold'em players; the same figures as simulate_multiway up to rounding.
EquityResult simulate_heads_up(const EquityJob& job);

}  // namespace ruvok
