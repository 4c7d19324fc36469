#pragma once

// The heads-up Hold'em engine behind calculate_equity: per sampled board,
// two evaluator values compared. Exact runs count the rank-by-rank deal of
// exact_tally.h instead. It takes inputs that calculate_equity has checked
// (equity_job.h).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/equity/hands/equity_job.h"
#include "engine/equity/hands/equity_result.h"

namespace ruvok {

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

// The figures of a run from its summed counts, as the engine reports them.
EquityResult heads_up_result(const HeadsUpTally& total, bool exact);

// Two Hold'em players; the same figures as simulate_multiway up to rounding.
EquityResult simulate_heads_up(const EquityJob& job);

}  // namespace ruvok
