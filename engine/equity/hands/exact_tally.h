#pragma once

// Integer counts of an exact equity run. The boards are dealt rank by rank,
// so that a board is known by its ranks first and its suits only where a
// flush can change the outcome; every other suit assignment of the same
// ranks is counted at once, with its multiplicity.

#include <cstdint>
#include <vector>

#include "engine/equity/hands/equity_job.h"
#include "engine/eval/judge.h"

namespace ruvok {

struct ExactTally {
    std::vector<std::uint64_t> wins;    // per seat: boards won alone
    std::vector<std::uint64_t> shared;  // [sharers * seats + seat]: boards whose pot the seat split sharers ways
    std::uint64_t ties = 0;             // boards with a split pot
    std::uint64_t trials = 0;           // every completion, counted once

    explicit ExactTally(std::size_t seats) : wins(seats), shared((seats + 1) * seats) {}

    // Counts boards boards with these winners (at least one).
    void add(WinnerMask winners, std::uint64_t boards) noexcept;
    // Average pot share of a seat: wins and splits divided once, splits by
    // growing number of sharers.
    double equity(std::size_t seat) const noexcept;
};

// Every completion of the job's board, judged by the job's game; on the
// calling thread, allocating only before the deal starts.
ExactTally tally_exact_boards(const EquityJob& job);

}  // namespace ruvok
