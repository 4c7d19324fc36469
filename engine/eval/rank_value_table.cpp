#include "engine/eval/rank_value_table.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/eval/straight_table.h"

namespace ruvok {
namespace {

using RankCounts = std::array<int, 13>;

constexpr RankSet rank_bit(int rank) noexcept { return RankSet{1} << (rank - 2); }

// Value of the best hand in a multiset of five to seven ranks, suits aside.
// Seven cards cannot hold a straight beside quads or a full house, so the
// order of the checks only matters where the categories can meet.
PackedHandValue rank_counts_value(const RankCounts& counts) noexcept {
    RankSet present = 0, pairs = 0, trips = 0, quads = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const RankSet bit = RankSet{1} << i;
        if (counts[i] >= 1) present |= bit;
        if (counts[i] >= 2) pairs |= bit;
        if (counts[i] >= 3) trips |= bit;
        if (counts[i] == 4) quads |= bit;
    }
    const auto ranked = [](HandCategory category, int first, int second = 0) {
        return category_bits(category) | static_cast<PackedHandValue>(first) << 16 |
               static_cast<PackedHandValue>(second) << 12;
    };
    if (quads != 0) {
        const int q = highest_rank(quads);
        return fill_kickers(present & ~rank_bit(q), 1, ranked(HandCategory::FourOfAKind, q), 3);
    }
    if (trips != 0) {
        const int t = highest_rank(trips);
        // The pair may come from a second set of trips.
        if (const RankSet others = pairs & ~rank_bit(t)) {
            return ranked(HandCategory::FullHouse, t, highest_rank(others));
        }
    }
    if (const std::uint8_t top = straight_top_table[present]) return ranked(HandCategory::Straight, top);
    if (trips != 0) {
        const int t = highest_rank(trips);
        return fill_kickers(present & ~rank_bit(t), 2, ranked(HandCategory::ThreeOfAKind, t), 3);
    }
    if (pairs != 0) {
        const int p1 = highest_rank(pairs);
        const RankSet rest = pairs & ~rank_bit(p1);
        if (rest == 0) return fill_kickers(present & ~rank_bit(p1), 3, ranked(HandCategory::OnePair, p1), 3);
        const int p2 = highest_rank(rest);
        // With three pairs the third pair's rank may be the kicker.
        return fill_kickers(present & ~(rank_bit(p1) | rank_bit(p2)), 1, ranked(HandCategory::TwoPair, p1, p2), 2);
    }
    return fill_kickers(present, 5, category_bits(HandCategory::HighCard), 4);
}

struct KeyedValue {
    RankKey key;
    PackedHandValue value;
};

// Every multiset of five to seven ranks with at most four of each.
std::vector<KeyedValue> all_rank_multisets() {
    std::vector<KeyedValue> out;
    out.reserve(73775);
    RankCounts counts{};
    const auto visit = [&](auto&& self, std::size_t rank, int cards, RankKey key) -> void {
        if (rank == counts.size()) {
            if (cards >= 5) out.push_back({key, rank_counts_value(counts)});
            return;
        }
        for (int n = 0; n <= 4 && cards + n <= 7; ++n) {
            counts[rank] = n;
            self(self, rank + 1, cards + n, key + static_cast<RankKey>(n) * RANK_KEYS[rank]);
        }
        counts[rank] = 0;
    };
    visit(visit, 0, 0, 0);
    return out;
}

std::uint64_t hash(RankKey key) noexcept { return key * RankValueTable::HASH_MULTIPLIER; }

[[noreturn]] void fail_build(const char* what) {
    // The table depends on constants alone, so this shows at the first run of any test.
    std::fprintf(stderr, "rank value table: %s\n", what);
    std::abort();
}

}  // namespace

RankValueTable::RankValueTable() {
    const std::vector<KeyedValue> entries = all_rank_multisets();

    std::vector<PackedHandValue> distinct;
    distinct.reserve(entries.size());
    for (const KeyedValue& e : entries) distinct.push_back(e.value);
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    if (distinct.size() != values_.size()) fail_build("unexpected number of distinct values");
    std::copy(distinct.begin(), distinct.end(), values_.begin());

    // Keys grouped by bucket, largest buckets placed first while slots are free.
    constexpr std::size_t buckets = std::size_t{1} << BUCKET_BITS;
    std::vector<std::uint32_t> first(buckets + 1, 0);
    for (const KeyedValue& e : entries) ++first[bucket(hash(e.key)) + 1];
    for (std::size_t b = 0; b < buckets; ++b) first[b + 1] += first[b];
    std::vector<std::uint32_t> fill(first.begin(), first.end() - 1);
    std::vector<std::uint32_t> members(entries.size());
    for (std::uint32_t i = 0; i < entries.size(); ++i) members[fill[bucket(hash(entries[i].key))]++] = i;

    std::vector<std::uint32_t> order(buckets);
    for (std::uint32_t b = 0; b < buckets; ++b) order[b] = b;
    const auto size = [&](std::uint32_t b) { return first[b + 1] - first[b]; };
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return size(a) > size(b); });

    std::vector<bool> used(slots_.size(), false);
    for (const std::uint32_t b : order) {
        if (size(b) == 0) break;
        const auto home = [&](std::uint32_t m) { return home_slot(hash(entries[members[m]].key)); };
        std::uint32_t displacement = 0;
        const auto fits = [&] {
            for (std::uint32_t m = first[b]; m < first[b + 1]; ++m) {
                if (used[home(m) ^ displacement]) return false;
            }
            return true;
        };
        while (!fits()) {
            if (++displacement > 0xFFFF) fail_build("no displacement fits");
        }
        displacements_[b] = static_cast<std::uint16_t>(displacement);
        for (std::uint32_t m = first[b]; m < first[b + 1]; ++m) {
            const std::uint32_t slot = home(m) ^ displacement;
            // Two keys of one bucket with one home slot would clash whatever the displacement.
            if (used[slot]) fail_build("two keys share a bucket and a home slot");
            used[slot] = true;
            const auto at = std::lower_bound(distinct.begin(), distinct.end(), entries[members[m]].value);
            slots_[slot] = static_cast<std::uint16_t>(at - distinct.begin());
        }
    }
}

}  // namespace ruvok
