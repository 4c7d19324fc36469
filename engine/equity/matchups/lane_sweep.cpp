#include "engine/equity/matchups/lane_sweep.h"

#include <algorithm>
#include <bit>

#include "engine/cpu/instruction_set.h"
#include "engine/equity/matchups/subset_sums.h"
#include "engine/equity/matchups/sweep_keys.h"

// What the walk calls is always inlined, so that it compiles whole for the
// vector width of the walk that calls it.
#define RUVOK_INLINE __attribute__((always_inline))

namespace ruvok {
namespace {

// The sum of members[b] * share[b] over the lanes. Whole units: a share is
// at most MAX_UNIT_TOTAL (2^24) and a board stands for at most 4! = 24
// completions, so the products fit in 32 bits and their sum in 64.
RUVOK_INLINE inline std::uint64_t members_sum(const LaneVector<std::uint32_t>::Vector& share,
                                              const LaneVector<std::uint32_t>::Vector& members) noexcept {
    typedef std::uint64_t Eight __attribute__((vector_size(64)));
    typedef std::uint64_t Four __attribute__((vector_size(32)));
    typedef std::uint64_t Two __attribute__((vector_size(16)));
    const LaneVector<std::uint32_t>::Vector p = share * members;
    const Eight eight = __builtin_convertvector(__builtin_shufflevector(p, p, 0, 1, 2, 3, 4, 5, 6, 7), Eight) +
                        __builtin_convertvector(__builtin_shufflevector(p, p, 8, 9, 10, 11, 12, 13, 14, 15), Eight);
    const Four four =
        __builtin_shufflevector(eight, eight, 0, 1, 2, 3) + __builtin_shufflevector(eight, eight, 4, 5, 6, 7);
    const Two two = __builtin_shufflevector(four, four, 0, 1) + __builtin_shufflevector(four, four, 2, 3);
    return two[0] + two[1];
}

// Weights: lane by lane, in lane order.
RUVOK_INLINE inline double members_sum(const LaneVector<double>::Vector& share,
                                       const LaneVector<double>::Vector& members) noexcept {
    const LaneVector<double>::Vector products = share * members;
    double sum = 0.0;
    for (std::size_t b = 0; b < LaneSweep<double>::LANES; ++b) sum += products[b];
    return sum;
}

// What a walk over one group's keys reads and writes.
template <class Number>
struct LaneWalk {
    using Sweep = LaneSweep<Number>;
    using Share = typename Sweep::Share;
    using Lanes = typename Sweep::Lanes;

    const SweepLayout& layout;
    std::span<const std::uint64_t> keys;  // in value order
    std::array<std::vector<Lanes>, 2>& sums;
    std::array<Lanes, 2>& totals;
    typename Lanes::Vector members;  // completions per board, 0 past the group
    const std::array<std::span<Share>, 2>& shares;
};

// The walk of ShowdownSweep, a board to a lane.
template <class Number>
RUVOK_INLINE inline void walk_lanes(const LaneWalk<Number>& w) noexcept {
    using Lanes = typename LaneWalk<Number>::Lanes;
    using Share = typename LaneWalk<Number>::Share;
    constexpr std::size_t LANES = LaneSweep<Number>::LANES;
    // Lane masks as whole numbers of the lanes' width: all ones where set.
    using Whole = std::conditional_t<sizeof(Number) == 8, std::int64_t, std::int32_t>;
    using Mask = typename LaneVector<Whole>::Vector;
    Mask bits{};
    for (std::size_t b = 0; b < LANES; ++b) bits[b] = static_cast<Whole>(Whole{1} << b);

    const std::array<SubsetSums<Lanes>, 2> sums = {SubsetSums<Lanes>{w.totals[0], w.sums[0].data()},
                                                   SubsetSums<Lanes>{w.totals[1], w.sums[1].data()}};
    const auto terms_of = [&](std::uint64_t key) RUVOK_INLINE {
        return w.layout.sides[lane_side_of(key)].terms.data() + lane_combo_of(key) * w.layout.stride;
    };
    const auto live_in = [&](std::uint64_t key) RUVOK_INLINE -> Mask {
        return ((Mask{} + static_cast<Whole>(lanes_of(key))) & bits) != 0;
    };
    const auto against = [&](std::uint64_t key)
                             RUVOK_INLINE { return sums[1 - lane_side_of(key)].disjoint(terms_of(key)); };
    const auto join = [&](std::uint64_t key) RUVOK_INLINE {
        const Number weight = sweep_weight<Number>(w.layout.sides[lane_side_of(key)], lane_combo_of(key));
        Lanes kept;
        kept.lanes = live_in(key) ? kept.lanes + weight : kept.lanes;
        sums[lane_side_of(key)].add(terms_of(key), kept);
    };
    // times times the share in each lane where the combo is live, by the boards' members.
    const auto credit = [&](std::uint64_t key, const Lanes& share, Share times) RUVOK_INLINE {
        const typename Lanes::Vector kept = live_in(key) ? share.lanes : typename Lanes::Vector{};
        w.shares[lane_side_of(key)][lane_combo_of(key)] += times * members_sum(kept, w.members);
    };

    for_each_value_run<LANE_VALUE_SHIFT, LANE_SIDE_SHIFT>(
        w.keys.data(), w.keys.size(), [&](std::size_t first, std::size_t end, bool tie) RUVOK_INLINE {
            const std::span<const std::uint64_t> keys = w.keys;
            if (tie) {
                // Half of the tied weight is the mean of the sums before and
                // after the group joins them, so each is credited once.
                for (std::size_t e = first; e < end; ++e) credit(keys[e], against(keys[e]), Share{1});
                for (std::size_t e = first; e < end; ++e) join(keys[e]);
                for (std::size_t e = first; e < end; ++e) credit(keys[e], against(keys[e]), Share{1});
            } else {
                for (std::size_t e = first; e < end; ++e) credit(keys[e], against(keys[e]), Share{2});
                for (std::size_t e = first; e < end; ++e) join(keys[e]);
            }
        });
}

template <class Number>
void walk_in_parts(const LaneWalk<Number>& w) noexcept {
    walk_lanes(w);
}

#ifdef RUVOK_HAS_WIDE_FORMS
template <class Number>
RUVOK_AVX512_FORM void walk_whole(const LaneWalk<Number>& w) noexcept {
    walk_lanes(w);
}
#endif

}  // namespace

LaneWidth widest_lanes() noexcept {
    return instruction_set() == InstructionSet::Avx512 ? LaneWidth::Whole : LaneWidth::InParts;
}

template <class Number>
LaneSweep<Number>::LaneSweep(const SweepLayout& layout, GameType game, LaneWidth width)
    : layout_(layout), game_(game), width_(width == LaneWidth::Whole ? widest_lanes() : LaneWidth::InParts) {
    for (std::size_t s = 0; s < 2; ++s) {
        marks_[s].assign(layout.sides[s].rows.size(), 0);
        sums_[s].assign(layout.slot_count, Lanes{});
    }
}

template <class Number>
void LaneSweep<Number>::add_group(const EvaluationCache& cache, std::span<const BoardClass> group,
                                  std::span<const CardMask> masks, const std::array<std::span<Share>, 2>& shares) {
    // The lanes of the boards that hold each card, and of those where a suit has three.
    std::array<std::uint16_t, CARD_COUNT> touched{};
    std::array<FlushChance, LANES> chances{};
    unsigned flush_lanes = 0;
    for (std::size_t b = 0; b < group.size(); ++b) {
        for (CardMask cards = masks[group[b].column]; cards != 0; cards &= cards - 1) {
            touched[static_cast<std::size_t>(std::countr_zero(cards))] |= static_cast<std::uint16_t>(1u << b);
        }
        chances[b] = flush_chance(masks[group[b].column], game_);
        flush_lanes |= chances[b].suit != 0 ? 1u << b : 0u;
    }

    // Each combo's lanes: those of the boards it does not touch, and above
    // them those where it may make a flush, which take keys of their own.
    const unsigned every_lane = (1u << group.size()) - 1;
    std::size_t most_keys = 0;
    for (std::size_t s = 0; s < 2; ++s) {
        const std::span<const CardMask> combos = layout_.sides[s].masks;
        for (std::size_t i = 0; i < combos.size(); ++i) {
            unsigned lanes = every_lane;
            for (CardMask cards = combos[i]; cards != 0; cards &= cards - 1) {
                lanes &= ~unsigned{touched[static_cast<std::size_t>(std::countr_zero(cards))]};
            }
            unsigned own = 0;
            for (unsigned flush = lanes & flush_lanes; flush != 0; flush &= flush - 1) {
                const FlushChance& chance = chances[static_cast<std::size_t>(std::countr_zero(flush))];
                if (std::popcount(combos[i] & chance.suit) >= chance.need) own |= flush & (0u - flush);
            }
            marks_[s][i] = lanes | own << LANES;
            most_keys += ((lanes & ~own) != 0 ? 1 : 0) + static_cast<std::size_t>(std::popcount(own));
        }
    }
    if (most_keys > keys_.size()) {
        keys_.resize(most_keys);
        spare_.resize(most_keys);
    }

    std::size_t live = 0;
    for (std::size_t s = 0; s < 2; ++s) {
        const std::span<const std::size_t> rows = layout_.sides[s].rows;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Rows lie far apart; asking early for a later one hides most of the wait.
            if (i + PREFETCH_ROWS < rows.size()) {
                __builtin_prefetch(cache.row(rows[i + PREFETCH_ROWS]).data() + group[0].column);
            }
            const unsigned lanes = marks_[s][i] & every_lane;
            unsigned own = marks_[s][i] >> LANES;
            const PackedHandValue* cells = cache.row(rows[i]).data();
            // One value where it cannot make a flush, from any of those boards (mostly the first);
            // its own on each other board, unless it is the same.
            const unsigned shared = lanes & ~own;
            const std::size_t shared_key = live;
            const PackedHandValue shared_value =
                shared != 0 ? cells[group[static_cast<std::size_t>(std::countr_zero(shared))].column] : 0;
            if (shared != 0) keys_[live++] = lane_key(shared_value, shared, s, i);
            for (; own != 0; own &= own - 1) {
                const auto b = static_cast<std::size_t>(std::countr_zero(own));
                const PackedHandValue value = cells[group[b].column];
                if (value == shared_value) {
                    keys_[shared_key] |= lane_bit(b);
                } else {
                    keys_[live++] = lane_key(value, 1u << b, s, i);
                }
            }
        }
    }
    sort_by_value(keys_.data(), live, spare_.data(), LANE_VALUE_SHIFT);

    LaneWalk<Number> walk{layout_, std::span(keys_).first(live), sums_, totals_, {}, shares};
    for (std::size_t b = 0; b < group.size(); ++b) walk.members[b] = static_cast<Number>(group[b].members);
#ifdef RUVOK_HAS_WIDE_FORMS
    if (width_ == LaneWidth::Whole) {
        walk_whole(walk);
    } else {
        walk_in_parts(walk);
    }
#else
    walk_in_parts(walk);
#endif

    // Back to zero for the next group: the slots that were touched, or all
    // of them when that is fewer writes.
    if (live * layout_.stride < layout_.slot_count) {
        for (std::size_t e = 0; e < live; ++e) {
            const std::size_t s = lane_side_of(keys_[e]);
            const std::uint32_t* terms = layout_.sides[s].terms.data() + lane_combo_of(keys_[e]) * layout_.stride;
            for (std::uint32_t k = 1; k <= all_terms(terms[0]); ++k) sums_[s][terms[k]] = Lanes{};
        }
    } else {
        for (std::vector<Lanes>& side_sums : sums_) std::fill(side_sums.begin(), side_sums.end(), Lanes{});
    }
    totals_ = {Lanes{}, Lanes{}};
}

template class LaneSweep<double>;
template class LaneSweep<std::uint32_t>;

}  // namespace ruvok
