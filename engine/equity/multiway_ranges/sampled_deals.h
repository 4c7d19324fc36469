#pragma once

// The seeded run of multiway range equity: trials in chunks of the engine's
// scheduler, chunk i drawn from its own stream wherever it runs. A trial
// deals the weighted seats by weight, all again whenever two of them share
// a card, then the seats of any hand and the board from the cards left.
// Dealing those seats last draws the same deals as rejecting the whole
// deal: the ways to deal them do not depend on which cards the weighted
// seats hold, so the weighted seats keep their joint law and the others
// are uniform over what is left.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/equity/multiway_ranges/multiway_question.h"
#include "engine/equity/multiway_ranges/multiway_tally.h"
#include "engine/observe/observer.h"

namespace ruvok {

// A trial that keeps drawing weighted seats that share a card this many times ends the run.
inline constexpr int MAX_MULTIWAY_DEALS = 10000;

// The counts of chunks [first, last) of a run of iterations (> 0) trials
// from seed, by chunk, on that many threads (0 automatic).
std::vector<MultiwayTally> sampled_chunk_tallies(const MultiwayQuestion& question, std::int32_t iterations,
                                                 std::uint64_t seed, std::int32_t threads, std::size_t first,
                                                 std::size_t last);

// Every chunk's counts added in chunk order, or with target_std_error > 0
// the chunks up to the first after which every seat's standard error is at
// or below it. Progress in trials; a requested stop throws StopRequested.
MultiwayTally sampled_multiway_tally(const MultiwayQuestion& question, std::int32_t iterations, std::uint64_t seed,
                                     std::int32_t threads, double target_std_error, Observer* observer);

}  // namespace ruvok
