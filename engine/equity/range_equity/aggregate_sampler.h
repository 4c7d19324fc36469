#pragma once

// Aggregate-only range equity: random (hero combo, villain combo, board)
// triples drawn in proportion to the weights, in seeded chunks.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/cards/game.h"
#include "engine/equity/matchups/combo_list.h"
#include "engine/observe/observer.h"

namespace ruvok {

// A pick pair that keeps sharing cards this many times in one trial ends the run.
inline constexpr int MAX_PAIR_DRAWS = 10000;

struct AggregateEstimate {
    double mean = 0.0;         // hero's average pot share
    double std_error = 0.0;    // standard error of the mean
    std::uint64_t trials = 0;  // sampled triples
};

// Of sampled triples: their number, the sum of hero's pot shares and of their squares.
struct ScoreSums {
    double sum = 0.0;
    double sum_sq = 0.0;
    std::uint64_t trials = 0;

    void add(const ScoreSums& other) noexcept {
        sum += other.sum;
        sum_sq += other.sum_sq;
        trials += other.trials;
    }
};

// Hero's equity from the sums of some (> 0) triples, as sample_aggregate_equity finishes it.
AggregateEstimate aggregate_estimate(const ScoreSums& total) noexcept;

// The sums of chunks [first, last) of the run sample_aggregate_equity makes, by chunk index.
std::vector<ScoreSums> aggregate_chunk_sums(const ComboList& hero, const ComboList& villain, CardMask board,
                                            std::int32_t iterations, std::uint64_t seed, std::int32_t threads,
                                            GameType game, std::size_t first, std::size_t last, CardMask dead = 0);

// Hero's equity over iterations (> 0) sampled triples on a checked board,
// from non-empty combo lists; the same for any thread count. Throws
// runtime_error when a trial finds no card-compatible pair within
// MAX_PAIR_DRAWS draws.
// With target_std_error > 0 the run stops after the first chunk, in chunk
// order, at which the standard error is at or below it. Progress goes to
// observer (null for none) in trials; a requested stop throws StopRequested.
// Boards never draw the dead cards (the lists hold none of them).
AggregateEstimate sample_aggregate_equity(const ComboList& hero, const ComboList& villain, CardMask board,
                                          std::int32_t iterations, std::uint64_t seed, std::int32_t threads,
                                          GameType game, double target_std_error = 0.0, Observer* observer = nullptr,
                                          CardMask dead = 0);

}  // namespace ruvok
