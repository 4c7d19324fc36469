/*
 * Computes, for each combo of two ranges, its showdown share against the opposing combos it shares
 * no card with. compatible_totals uses inclusion-exclusion over card subsets to total the
 * compatible opposing weight and count of each combo. weight_units turns weights into exact whole
 * units where it can. ShowdownSweep::add_boards gathers a batch of boards' values into keys and
 * sorts each board's keys. walk then runs up the sorted keys, crediting each combo from running
 * sums of the opposing weight below it. walk relies on the running sums being zero when it starts,
 * and it puts them back to zero before it returns.
 */
#include "engine/equity/matchups/showdown_sweep.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/equity/matchups/subset_sums.h"
#include "engine/equity/matchups/sweep_keys.h"

namespace ruvok {
namespace {

// For every combo of each side, the sum of amount(other side, j) over the
// combos j of the other side that share no card with it.
template <class Number, class Amount>
std::array<std::vector<Number>, 2> disjoint_sums(const SweepLayout& layout, Amount amount) {
    // Every combo of both sides is added first, because the second pass queries each side against
    // the other side's finished sums.
    std::array<std::vector<Number>, 2> sums;
    std::array<Number, 2> totals{};
    for (std::size_t s = 0; s < 2; ++s) {
        sums[s].assign(layout.slot_count, Number{0});
        SubsetSums<Number> side{totals[s], sums[s].data()};
        for (std::size_t i = 0; i < layout.sides[s].rows.size(); ++i) {
            side.add(layout.sides[s].terms.data() + i * layout.stride, amount(s, i));
        }
    }
    std::array<std::vector<Number>, 2> out;
    for (std::size_t s = 0; s < 2; ++s) {
        const std::size_t other = 1 - s;
        const SubsetSums<Number> against{totals[other], sums[other].data()};
        for (std::size_t i = 0; i < layout.sides[s].rows.size(); ++i) {
            out[s].push_back(against.disjoint(layout.sides[s].terms.data() + i * layout.stride));
        }
    }
    return out;
}

}  // namespace

std::array<CompatibleTotals, 2> compatible_totals(const SweepLayout& layout) {
    std::array<std::vector<double>, 2> weights =
        disjoint_sums<double>(layout, [&](std::size_t s, std::size_t i) { return layout.sides[s].weights[i]; });
    // Counts are whole numbers, so their inclusion-exclusion is exact.
    std::array<std::vector<std::uint64_t>, 2> counts =
        disjoint_sums<std::uint64_t>(layout, [](std::size_t, std::size_t) { return std::uint64_t{1}; });
    std::array<CompatibleTotals, 2> out;
    for (std::size_t s = 0; s < 2; ++s) {
        out[s].weight = std::move(weights[s]);
        out[s].count = std::move(counts[s]);
        // A combo without opponents has no weight, whatever the rounding left.
        for (std::size_t i = 0; i < out[s].count.size(); ++i) {
            if (out[s].count[i] == 0) out[s].weight[i] = 0.0;
        }
    }
    return out;
}

std::vector<std::uint32_t> weight_units(std::span<const double> weights, double unit) {
    // An empty list, a unit of zero or below, or a NaN unit all give the same empty result as a
    // failure.
    if (weights.empty() || !(unit > 0.0)) return {};
    std::vector<std::uint32_t> units;
    units.reserve(weights.size());
    std::uint64_t total = 0;
    for (const double weight : weights) {
        const double count = std::round(weight / unit);
        // For example, unit 0.25 and weight 0.75 round to 3, and 3 × 0.25 equals 0.75 exactly, so
        // the weight is kept. Weight 0.3 rounds to 1, but 0.25 differs from 0.3, so the list
        // fails. A zero count also fails. Comparing against the room left keeps the running total
        // at or below MAX_UNIT_TOTAL without overflow.
        if (count < 1.0 || count * unit != weight || count > static_cast<double>(MAX_UNIT_TOTAL - total)) return {};
        total += static_cast<std::uint64_t>(count);
        units.push_back(static_cast<std::uint32_t>(count));
    }
    return units;
}

template <class Number>
ShowdownSweep<Number>::ShowdownSweep(const SweepLayout& layout)
    : layout_(layout),
      capacity_(layout.sides[HERO_SIDE].rows.size() + layout.sides[VILLAIN_SIDE].rows.size()),
      keys_(capacity_ * BATCH_BOARDS),
      spare_(capacity_),
      before_(capacity_) {
    // walk expects zeroed sums on entry; this is the first zeroing, and walk restores it after
    // every board.
    for (std::vector<Number>& sums : sums_) sums.assign(layout.slot_count, Number{0});
}

template <class Number>
void ShowdownSweep<Number>::add_boards(const EvaluationCache& cache, const Batch& batch,
                                       const std::array<std::span<Share>, 2>& shares) noexcept {
    std::array<std::size_t, BATCH_BOARDS> live{};
    const std::size_t first = batch.columns[0];
    for (std::size_t s = 0; s < 2; ++s) {
        const std::span<const std::size_t> rows = layout_.sides[s].rows;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Rows lie far apart; asking early for a later one hides most of the wait.
            if (i + PREFETCH_ROWS < rows.size()) __builtin_prefetch(cache.row(rows[i + PREFETCH_ROWS]).data() + first);
            const PackedHandValue* cells = cache.row(rows[i]).data();
            for (std::size_t b = 0; b < batch.count; ++b) {
                // Written either way and kept only when live: a branch here
                // would guess wrong on every combo that touches the board.
                const PackedHandValue cell = cells[batch.columns[b]];
                // A zero cell leaves live[b] where it is, so the next combo overwrites that key.
                keys_[b * capacity_ + live[b]] = sweep_key(cell, s, i);
                live[b] += cell != 0 ? 1 : 0;
            }
        }
    }
    for (std::size_t b = 0; b < batch.count; ++b) {
        std::uint64_t* keys = keys_.data() + b * capacity_;
        // Each board is sorted and walked on its own, reusing the same running sums.
        sort_by_value(keys, live[b], spare_.data());
        const auto members = static_cast<Share>(batch.members[b]);
        walk(keys, live[b], members, shares);
    }
}

template <class Number>
void ShowdownSweep<Number>::walk(std::uint64_t* keys, std::size_t live, Share members,
                                 const std::array<std::span<Share>, 2>& shares) noexcept {
    const std::array<SubsetSums<Number>, 2> sums = {SubsetSums<Number>{totals_[0], sums_[0].data()},
                                                    SubsetSums<Number>{totals_[1], sums_[1].data()}};
    auto terms_of = [&](std::uint64_t key) {
        return layout_.sides[side_of(key)].terms.data() + combo_of(key) * layout_.stride;
    };
    auto against = [&](std::uint64_t key) { return sums[1 - side_of(key)].disjoint(terms_of(key)); };
    auto join = [&](std::uint64_t key) {
        sums[side_of(key)].add(terms_of(key), weight_of(side_of(key), combo_of(key)));
    };
    auto credit = [&](std::uint64_t key, Share twice_share) {
        // A column stands for members boards, so a single walk credits all of them at once.
        shares[side_of(key)][combo_of(key)] += members * twice_share;
    };

    for_each_value_run<KEY_VALUE_SHIFT, KEY_SIDE_SHIFT>(keys, live, [&](std::size_t first, std::size_t end, bool tie) {
        if (tie) {
            // Half of the tied weight is the mean of the sums before and
            // after the group joins them.
            for (std::size_t e = first; e < end; ++e) before_[e - first] = against(keys[e]);
            for (std::size_t e = first; e < end; ++e) join(keys[e]);
            for (std::size_t e = first; e < end; ++e) {
                credit(keys[e], static_cast<Share>(before_[e - first]) + static_cast<Share>(against(keys[e])));
            }
        } else {
            // Crediting before joining keeps a run's own weight out; doubling matches the tie
            // branch's scale.
            for (std::size_t e = first; e < end; ++e) credit(keys[e], Share{2} * static_cast<Share>(against(keys[e])));
            for (std::size_t e = first; e < end; ++e) join(keys[e]);
        }
    });
    // Back to zero for the next board: the slots that were touched, or all
    // of them when that is fewer writes.
    if (live * layout_.stride < layout_.slot_count) {
        for (std::size_t e = 0; e < live; ++e) {
            const std::uint32_t* terms = terms_of(keys[e]);
            Number* side_sums = sums_[side_of(keys[e])].data();
            // terms[0] encodes how many slot indices follow; they are exactly the slots join added
            // to.
            for (std::uint32_t k = 1; k <= all_terms(terms[0]); ++k) side_sums[terms[k]] = Number{0};
        }
    } else {
        for (std::vector<Number>& side_sums : sums_) std::fill(side_sums.begin(), side_sums.end(), Number{0});
    }
    // The totals were raised by every join and must also start the next board at zero.
    totals_ = {Number{0}, Number{0}};
}

// These explicit instantiations back the extern template declarations, so other files use these
// two forms without instantiating them.
template class ShowdownSweep<double>;
template class ShowdownSweep<std::uint32_t>;

}  // namespace ruvok
