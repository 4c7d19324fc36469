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
#include "engine/equity/chunks_until.h"
#include "engine/equity/completions.h"
#include "engine/equity/multiway.h"
#include "engine/observe/observer.h"

namespace ruvok {

// A checked equity question.
struct EquityJob {
    std::span<const CardMask> holes;  // low 52 bits only, distinct cards
    CardMask board = 0;               // low 52 bits only
    LiveCards live;                   // cards neither on the board nor held
    int missing = 0;                  // board cards still to come
    bool exact = true;                // visit every completion instead of sampling
    std::int32_t iterations = 0;      // sampled boards when not exact
    std::uint64_t seed = 0;           // resolved seed of a sampled run
    std::int32_t threads = 0;         // requested workers
    GameType game = GameType::Holdem;
    double target_std_error = 0.0;    // sampled runs stop at the first chunk reaching it; 0 for none
    Observer* observer = nullptr;     // progress in trials (sampled) or rank units (exact)
};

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

// Any number of players of either game; sampled boards judged one by one.
EquityResult simulate_multiway(const EquityJob& job);

// Two Hold'em players; the same figures as simulate_multiway up to rounding.
EquityResult simulate_heads_up(const EquityJob& job);

}  // namespace ruvok
