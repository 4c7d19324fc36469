#include "engine/equity/showdown_sweep.h"

#include <algorithm>

namespace ruvok {
namespace {

constexpr int KEY_VALUE_SHIFT = 32;
constexpr int KEY_SIDE_SHIFT = 31;
constexpr std::uint64_t KEY_COMBO_MASK = (std::uint64_t{1} << KEY_SIDE_SHIFT) - 1;
// Packed values use 24 bits: three byte-wide radix passes order them, or
// two of twelve bits once there are enough keys to pay for the larger counts.
constexpr int VALUE_BITS = 24;
constexpr std::size_t WIDE_RADIX_MIN_KEYS = 4096;
// Below this many keys a comparison sort is cheaper than the bucket counts.
constexpr std::size_t RADIX_MIN_KEYS = 96;
// How far ahead the gather asks for rows.
constexpr std::size_t PREFETCH_ROWS = 16;

std::size_t side_of(std::uint64_t key) noexcept { return key >> KEY_SIDE_SHIFT & 1u; }
std::size_t combo_of(std::uint64_t key) noexcept { return key & KEY_COMBO_MASK; }
std::uint64_t value_of(std::uint64_t key) noexcept { return key >> KEY_VALUE_SHIFT; }

// Least significant digit first, Bits at a time; leaves the keys in
// keys[0, n) ordered by value.
template <int Bits>
void radix_sort_by_value(std::uint64_t* keys, std::size_t n, std::uint64_t* spare) noexcept {
    constexpr std::size_t BUCKETS = std::size_t{1} << Bits;
    std::uint64_t* from = keys;
    std::uint64_t* to = spare;
    for (int low = 0; low < VALUE_BITS; low += Bits) {
        const int shift = KEY_VALUE_SHIFT + low;
        std::array<std::size_t, BUCKETS> offsets{};
        for (std::size_t i = 0; i < n; ++i) ++offsets[from[i] >> shift & (BUCKETS - 1)];
        if (offsets[from[0] >> shift & (BUCKETS - 1)] == n) continue;  // one bucket: nothing moves
        std::size_t start = 0;
        for (std::size_t& offset : offsets) {
            const std::size_t count = offset;
            offset = start;
            start += count;
        }
        for (std::size_t i = 0; i < n; ++i) to[offsets[from[i] >> shift & (BUCKETS - 1)]++] = from[i];
        std::swap(from, to);
    }
    if (from != keys) std::copy(from, from + n, keys);
}

// Orders keys[0, n) by value; the order inside a value is of no concern.
void sort_by_value(std::uint64_t* keys, std::size_t n, std::uint64_t* spare) noexcept {
    if (n < RADIX_MIN_KEYS) {
        std::sort(keys, keys + n);
    } else if (n < WIDE_RADIX_MIN_KEYS) {
        radix_sort_by_value<8>(keys, n, spare);
    } else {
        radix_sort_by_value<12>(keys, n, spare);
    }
}

// Running sums of one side: the total and, per subset slot, the weight of
// the combos holding that subset.
template <int PerCombo>
struct SubsetSums {
    double& total;
    double* sums;

    void add(const std::uint32_t* slots, double weight) noexcept {
        total += weight;
        for (int k = 0; k < PerCombo; ++k) sums[slots[k]] += weight;
    }
    // The weight of the combos in the sums that hold none of the cards whose subsets are given.
    double disjoint(const std::uint32_t* slots, const double* signs) const noexcept {
        double sum = total;
        for (int k = 0; k < PerCombo; ++k) sum += signs[k] * sums[slots[k]];
        return sum;
    }
};

// For every combo of each side, the sum of amount(other side, j) over the
// combos j of the other side that share no card with it.
template <class Number, class Amount>
std::array<std::vector<Number>, 2> disjoint_sums(const SweepLayout& layout, Amount amount) {
    const auto per_combo = static_cast<std::size_t>(layout.per_combo);
    std::array<std::vector<Number>, 2> sums;
    std::array<Number, 2> totals{};
    for (std::size_t s = 0; s < 2; ++s) {
        sums[s].assign(layout.slot_count, Number{0});
        const std::span<const std::uint32_t> slots = layout.sides[s].slots;
        for (std::size_t i = 0; i < layout.sides[s].rows.size(); ++i) {
            totals[s] += amount(s, i);
            for (std::size_t k = 0; k < per_combo; ++k) sums[s][slots[i * per_combo + k]] += amount(s, i);
        }
    }
    std::array<std::vector<Number>, 2> out;
    for (std::size_t s = 0; s < 2; ++s) {
        const std::size_t other = 1 - s;
        const std::span<const std::uint32_t> slots = layout.sides[s].slots;
        for (std::size_t i = 0; i < layout.sides[s].rows.size(); ++i) {
            Number sum = totals[other];
            for (std::size_t k = 0; k < per_combo; ++k) {
                const Number part = sums[other][slots[i * per_combo + k]];
                // Counts may pass below zero on the way; they end exact.
                sum = layout.signs[k] > 0 ? sum + part : sum - part;
            }
            out[s].push_back(sum);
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

ShowdownSweep::ShowdownSweep(const SweepLayout& layout)
    : layout_(layout),
      capacity_(layout.sides[HERO_SIDE].rows.size() + layout.sides[VILLAIN_SIDE].rows.size()),
      keys_(capacity_ * BATCH_BOARDS),
      spare_(capacity_),
      before_(capacity_) {
    for (std::vector<double>& sums : sums_) sums.assign(layout.slot_count, 0.0);
}

void ShowdownSweep::add_boards(const EvaluationCache& cache, const Batch& batch,
                               const std::array<std::span<double>, 2>& shares) noexcept {
    std::array<std::size_t, BATCH_BOARDS> live{};
    const std::size_t first = batch.columns[0];
    for (std::size_t s = 0; s < 2; ++s) {
        const std::span<const std::size_t> rows = layout_.sides[s].rows;
        const std::uint64_t side_bits = static_cast<std::uint64_t>(s) << KEY_SIDE_SHIFT;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Rows lie far apart; asking early for a later one hides most of the wait.
            if (i + PREFETCH_ROWS < rows.size()) __builtin_prefetch(cache.row(rows[i + PREFETCH_ROWS]).data() + first);
            const PackedHandValue* cells = cache.row(rows[i]).data();
            for (std::size_t b = 0; b < batch.count; ++b) {
                const PackedHandValue cell = cells[batch.columns[b]];
                if (cell == 0) continue;
                keys_[b * capacity_ + live[b]++] = static_cast<std::uint64_t>(cell) << KEY_VALUE_SHIFT | side_bits | i;
            }
        }
    }
    for (std::size_t b = 0; b < batch.count; ++b) {
        std::uint64_t* keys = keys_.data() + b * capacity_;
        sort_by_value(keys, live[b], spare_.data());
        if (layout_.per_combo == 15) {
            walk<15>(keys, live[b], batch.members[b], shares);
        } else {
            walk<3>(keys, live[b], batch.members[b], shares);
        }
    }
}

template <int PerCombo>
void ShowdownSweep::walk(std::uint64_t* keys, std::size_t live, double members,
                         const std::array<std::span<double>, 2>& shares) noexcept {
    const std::array<SubsetSums<PerCombo>, 2> sums = {SubsetSums<PerCombo>{totals_[0], sums_[0].data()},
                                                              SubsetSums<PerCombo>{totals_[1], sums_[1].data()}};
    const double* signs = layout_.signs.data();
    auto slots_of = [&](std::uint64_t key) {
        return layout_.sides[side_of(key)].slots.data() + combo_of(key) * PerCombo;
    };
    auto against = [&](std::uint64_t key) { return sums[1 - side_of(key)].disjoint(slots_of(key), signs); };
    auto join = [&](std::uint64_t key) {
        SubsetSums<PerCombo> own = sums[side_of(key)];
        own.add(slots_of(key), layout_.sides[side_of(key)].weights[combo_of(key)]);
    };
    auto credit = [&](std::uint64_t key, double twice_share) {
        shares[side_of(key)][combo_of(key)] += members * twice_share;
    };

    for (std::size_t first = 0; first < live;) {
        const std::uint64_t value = value_of(keys[first]);
        std::size_t end = first + 1;
        unsigned sides = 1u << side_of(keys[first]);
        while (end < live && value_of(keys[end]) == value) sides |= 1u << side_of(keys[end++]);
        if (sides == 3u) {
            // Both sides tie inside the group: half of the tied weight is the
            // mean of the sums before and after the group joins them.
            for (std::size_t e = first; e < end; ++e) before_[e - first] = against(keys[e]);
            for (std::size_t e = first; e < end; ++e) join(keys[e]);
            for (std::size_t e = first; e < end; ++e) credit(keys[e], before_[e - first] + against(keys[e]));
        } else {
            for (std::size_t e = first; e < end; ++e) credit(keys[e], 2.0 * against(keys[e]));
            for (std::size_t e = first; e < end; ++e) join(keys[e]);
        }
        first = end;
    }
    // Back to zero for the next board: the slots that were touched, or all
    // of them when that is fewer writes.
    if (live * PerCombo < layout_.slot_count) {
        for (std::size_t e = 0; e < live; ++e) {
            const std::uint32_t* slots = slots_of(keys[e]);
            double* side_sums = sums_[side_of(keys[e])].data();
            for (int k = 0; k < PerCombo; ++k) side_sums[slots[k]] = 0.0;
        }
    } else {
        for (std::vector<double>& side_sums : sums_) std::fill(side_sums.begin(), side_sums.end(), 0.0);
    }
    totals_ = {0.0, 0.0};
}

}  // namespace ruvok
