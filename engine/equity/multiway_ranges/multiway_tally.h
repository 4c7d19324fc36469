#pragma once

// The counts of multiway range equity: per seat, the weight of the deals it
// won alone and of those whose pot it split k ways, divided once at the end.
// A sampled run counts each trial with weight 1, so its counts are whole
// numbers; an exact run counts each deal with the product of its combos'
// weights, whole numbers too when the weights are.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/eval/judge.h"

namespace ruvok {

struct MultiwayRangeResult;

struct MultiwayTally {
    std::vector<double> alone;   // per seat
    std::vector<double> shared;  // [sharers * seats + seat]
    double weight = 0.0;         // of every deal counted
    std::uint64_t deals = 0;     // deals counted

    explicit MultiwayTally(std::size_t seats) : alone(seats), shared((seats + 1) * seats) {}

    std::size_t seats() const noexcept { return alone.size(); }

    // One showdown of that weight won by winners (at least one).
    void count(WinnerMask winners, double deal_weight) noexcept {
        weight += deal_weight;
        const int sharers = std::popcount(winners);
        if (sharers == 1) {
            alone[static_cast<std::size_t>(std::countr_zero(winners))] += deal_weight;
            return;
        }
        double* row = shared.data() + static_cast<std::size_t>(sharers) * seats();
        for (WinnerMask rest = winners; rest != 0; rest &= rest - 1) row[std::countr_zero(rest)] += deal_weight;
    }

    // Field by field, element by element.
    void add(const MultiwayTally& other) noexcept;
};

// The counts with seat i moved to seat order[i].
MultiwayTally in_seat_order(const MultiwayTally& tally, const std::vector<std::size_t>& order);

// The figures of an exact run, or of a sampled one with standard errors.
MultiwayRangeResult multiway_result(const MultiwayTally& total, bool exact);

// The largest standard error of a seat's equity in a sampled run's counts.
double largest_seat_std_error(const MultiwayTally& total) noexcept;

}  // namespace ruvok
