#include "engine/eval/rank_value_table.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/eval/straight_table.h"

namespace ruvok {
namespace {

constexpr RankSet rank_bit(int rank) noexcept { return RankSet{1} << (rank - 2); }

// A multiset of ranks as the sets of ranks held at least once, twice,
// three and four times.
struct RankLayers {
    RankSet present = 0, pairs = 0, trips = 0, quads = 0;

    // The layers with n more cards of the rank at bit, which holds none yet.
    constexpr RankLayers with(RankSet bit, int n) const noexcept {
        return {present | (n >= 1 ? bit : 0), pairs | (n >= 2 ? bit : 0), trips | (n >= 3 ? bit : 0),
                quads | (n >= 4 ? bit : 0)};
    }
};

// Value of the best hand in a multiset of five to seven ranks, suits aside.
// Seven cards cannot hold a straight beside quads or a full house, so the
// order of the checks only matters where the categories can meet.
PackedHandValue rank_layers_value(const RankLayers& layers) noexcept {
    const auto [present, pairs, trips, quads] = layers;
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
    const auto visit = [&](auto&& self, std::size_t rank, int cards, RankKey key, RankLayers layers) -> void {
        if (rank == RANK_KEYS.size()) {
            if (cards >= 5) out.push_back({key, rank_layers_value(layers)});
            return;
        }
        for (int n = 0; n <= 4 && cards + n <= 7; ++n) {
            self(self, rank + 1, cards + n, key + static_cast<RankKey>(n) * RANK_KEYS[rank],
                 layers.with(RankSet{1} << rank, n));
        }
    };
    visit(visit, 0, 0, 0, RankLayers{});
    return out;
}

[[noreturn]] void fail_build(const char* what) {
    // The table depends on constants alone, so this shows at the first run of any test.
    std::fprintf(stderr, "rank value table: %s\n", what);
    std::abort();
}

}  // namespace

RankValueTable::RankValueTable() {
    const std::vector<KeyedValue> entries = all_rank_multisets();

    // The distinct values, found through a small open-addressing set
    // without sorting all the keys, then sorted.
    constexpr int SET_BITS = 14;
    std::vector<PackedHandValue> set_values(std::size_t{1} << SET_BITS, 0);  // 0 is no hand's value
    const auto place = [&](PackedHandValue value) {
        std::size_t i = (value * 0x9E3779B1U) >> (32 - SET_BITS);
        while (set_values[i] != 0 && set_values[i] != value) i = (i + 1) & (set_values.size() - 1);
        return i;
    };
    std::vector<PackedHandValue> distinct;
    for (const KeyedValue& e : entries) {
        const std::size_t i = place(e.value);
        if (set_values[i] != 0) continue;
        if (distinct.size() == values_.size()) fail_build("unexpected number of distinct values");
        set_values[i] = e.value;
        distinct.push_back(e.value);
    }
    if (distinct.size() != values_.size()) fail_build("unexpected number of distinct values");
    std::sort(distinct.begin(), distinct.end());
    std::copy(distinct.begin(), distinct.end(), values_.begin());

    // Keys grouped by bucket, each with its home slot and value.
    constexpr std::size_t buckets = std::size_t{1} << BUCKET_BITS;
    std::vector<std::uint32_t> first(buckets + 1, 0);
    for (const KeyedValue& e : entries) ++first[bucket(hash(e.key)) + 1];
    for (std::size_t b = 0; b < buckets; ++b) first[b + 1] += first[b];
    std::vector<std::uint32_t> fill(first.begin(), first.end() - 1);
    struct Member {
        std::uint32_t home;
        PackedHandValue value;
    };
    std::vector<Member> members(entries.size());
    for (const KeyedValue& e : entries) {
        const std::uint32_t h = hash(e.key);
        members[fill[bucket(h)]++] = {home_slot(h), e.value};
    }

    // Largest buckets first, while slots are free; equal sizes in bucket order.
    const auto size = [&](std::size_t b) { return first[b + 1] - first[b]; };
    std::uint32_t largest = 0;
    for (std::size_t b = 0; b < buckets; ++b) largest = std::max(largest, size(b));
    std::vector<std::uint8_t> used(slots_.size(), 0);
    for (std::uint32_t n = largest; n > 0; --n) {
        for (std::size_t b = 0; b < buckets; ++b) {
            if (size(b) != n) continue;
            const Member* const begin = members.data() + first[b];
            const Member* const end = members.data() + first[b + 1];
            std::uint32_t displacement = 0;
            while (std::any_of(begin, end, [&](const Member& m) { return used[m.home ^ displacement] != 0; })) {
                if (++displacement > 0xFFFF) fail_build("no displacement fits");
            }
            displacements_[b] = static_cast<std::uint16_t>(displacement);
            for (const Member* m = begin; m != end; ++m) {
                const std::uint32_t slot = m->home ^ displacement;
                // Two keys of one bucket with one home slot would clash whatever the displacement.
                if (used[slot] != 0) fail_build("two keys share a bucket and a home slot");
                used[slot] = 1;
                slots_[slot] = m->value;
            }
        }
    }
}

}  // namespace ruvok
