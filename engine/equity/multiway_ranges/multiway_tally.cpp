/*
 * Turns multiway tallies into per-seat figures and standard errors, and adds or reorders tallies.
 * A seat's share of one deal is 1 when it wins alone and 1/k when k seats split the pot.
 * share_sums collects the weighted sum of those shares and of their squares, and the mean and
 * variance follow from these divided by the total weight.
 */
#include "engine/equity/multiway_ranges/multiway_tally.h"

#include <algorithm>
#include <cmath>

#include "engine/equity/multiway_ranges/multiway_ranges.h"

namespace ruvok {
namespace {

// A seat's pot shares summed, and their squares: wins and splits divided once, splits by growing sharers.
struct ShareSums {
    double share = 0.0;
    double square = 0.0;
    double tied = 0.0;
};

// Example: weight 10, 2 deals won alone and 3 split two ways gives share 2 + 3/2 = 3.5, square 2 +
// 3/4 = 2.75 and tied 3. Winning alone adds 1 to both sums because 1 squared is 1.
ShareSums share_sums(const MultiwayTally& total, std::size_t seat) noexcept {
    ShareSums sums{total.alone[seat], total.alone[seat], 0.0};
    for (std::size_t sharers = 2; sharers <= total.seats(); ++sharers) {
        const double split = total.shared[sharers * total.seats() + seat];
        const auto k = static_cast<double>(sharers);
        sums.share += split / k;
        sums.square += split / (k * k);
        sums.tied += split;
    }
    return sums;
}

// The weight is treated as the trial count, which matches sampled runs where each trial weighs 1.
// In the example above: mean 0.35, variance 0.275 − 0.1225 = 0.1525, standard error sqrt(0.1525 /
// 10) ≈ 0.123. max(0, …) keeps rounding from passing a small negative value to sqrt.
double seat_std_error(const MultiwayTally& total, const ShareSums& sums) noexcept {
    const double n = total.weight;
    const double mean = sums.share / n;
    return std::sqrt(std::max(0.0, sums.square / n - mean * mean) / n);
}

}  // namespace

// Both tallies must have the same seat count; merge_multiway_pieces checks this before adding.
void MultiwayTally::add(const MultiwayTally& other) noexcept {
    for (std::size_t i = 0; i < alone.size(); ++i) alone[i] += other.alone[i];
    for (std::size_t i = 0; i < shared.size(); ++i) shared[i] += other.shared[i];
    weight += other.weight;
    deals += other.deals;
}

MultiwayTally in_seat_order(const MultiwayTally& tally, const std::vector<std::size_t>& order) {
    const std::size_t seats = tally.seats();
    MultiwayTally moved(seats);
    for (std::size_t i = 0; i < seats; ++i) {
        moved.alone[order[i]] = tally.alone[i];
        // Every sharer row is moved, rows 0 and 1 included, even though count() fills only rows 2
        // and up.
        for (std::size_t sharers = 0; sharers <= seats; ++sharers)
            moved.shared[sharers * seats + order[i]] = tally.shared[sharers * seats + i];
    }
    moved.weight = tally.weight;
    moved.deals = tally.deals;
    return moved;
}

MultiwayRangeResult multiway_result(const MultiwayTally& total, bool exact) {
    MultiwayRangeResult result;
    result.seats.resize(total.seats());
    result.deals = total.deals;
    result.exact = exact;
    // With no weight, for example no deals counted, every figure stays 0 while deals and exact are
    // still reported. The negated test also catches a NaN weight.
    if (!(total.weight > 0.0)) return result;
    for (std::size_t seat = 0; seat < total.seats(); ++seat) {
        const ShareSums sums = share_sums(total, seat);
        SeatEquity& figures = result.seats[seat];
        figures.equity = sums.share / total.weight;
        figures.win = total.alone[seat] / total.weight;
        figures.tie = sums.tied / total.weight;
        figures.std_error = exact ? 0.0 : seat_std_error(total, sums);
    }
    return result;
}

// This is the stopping test of a sampled run with a target: the worst seat must be at or below the
// target.
double largest_seat_std_error(const MultiwayTally& total) noexcept {
    double largest = 0.0;
    for (std::size_t seat = 0; seat < total.seats(); ++seat)
        largest = std::max(largest, seat_std_error(total, share_sums(total, seat)));
    return largest;
}

}  // namespace ruvok
