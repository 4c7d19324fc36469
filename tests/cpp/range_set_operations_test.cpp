/*
 * Tests range_union, range_intersection and range_difference on Ranges built from combo lists that
 * may be unsorted and may hold zero, negative or NaN weights. Random operands are compared with a
 * map-based model of the same rules. Results come out in ascending mask order, keep the operands'
 * game, and leave the operands unchanged. Fixed examples cover weight arithmetic, whole-range and
 * disjoint operands, and a repeat hidden in a large shuffled operand. Errors come in a set order:
 * a game mismatch is reported before any duplicate, and a left duplicate before a right one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/random/generator.h"
#include "engine/range/range.h"

namespace ruvok {
namespace {

using SetFunction = Range (*)(const Range&, const Range&);

// With a equal to b this would set a single bit, which is why random_combos skips that draw.
CardMask pair_mask(int a, int b) { return (CardMask{1} << a) | (CardMask{1} << b); }

std::vector<Combo> combos_of(const Range& range) { return {range.combos().begin(), range.combos().end()}; }

// Masks and weight bit patterns, so that NaN weights compare equal to themselves.
std::vector<std::pair<CardMask, std::uint64_t>> bits_of(std::span<const Combo> combos) {
    std::vector<std::pair<CardMask, std::uint64_t>> bits;
    for (const Combo& c : combos) bits.emplace_back(c.mask, std::bit_cast<std::uint64_t>(c.weight));
    return bits;
}

// The operations restated over maps keyed by mask: a common combo keeps the
// larger (union) or smaller (intersection) weight, or the left weight less
// the right one (difference); only positive results survive.
enum class Op { Union, Intersection, Difference };

// Iterating std::map yields ascending masks, which matches the order the real operations must
// produce.
std::vector<Combo> reference(Op op, const std::vector<Combo>& left, const std::vector<Combo>& right) {
    std::map<CardMask, double> l;
    std::map<CardMask, double> r;
    for (const Combo& c : left) l[c.mask] = c.weight;
    for (const Combo& c : right) r[c.mask] = c.weight;
    std::map<CardMask, double> out;
    for (const auto& [mask, wl] : l) {
        const auto other = r.find(mask);
        if (other == r.end()) {
            if (op != Op::Intersection) out[mask] = wl;
            continue;
        }
        const double wr = other->second;
        // For NaN the left weight wins. Right NaN keeps the left weight (0.5 vs NaN gives 0.5);
        // left NaN keeps NaN, which the final filter then drops.
        if (op == Op::Union) out[mask] = std::isnan(wr) || wl >= wr || std::isnan(wl) ? wl : wr;
        if (op == Op::Intersection) out[mask] = std::isnan(wr) || wl <= wr || std::isnan(wl) ? wl : wr;
        // For example, 0.75 - 0.5 = 0.25; a NaN on either side gives NaN and is dropped.
        if (op == Op::Difference) out[mask] = wl - wr;
    }
    if (op == Op::Union) {
        for (const auto& [mask, wr] : r) {
            if (!l.contains(mask)) out[mask] = wr;
        }
    }
    std::vector<Combo> result;
    for (const auto& [mask, w] : out) {
        // 0 > 0.0, negative and NaN results are all false here, so such combos vanish even when
        // only one operand held them. A weight of 2.0 is kept.
        if (w > 0.0) result.push_back({mask, w});
    }
    return result;
}

// Distinct combos drawn from a small pool of cards so that operands overlap
// often; weights include 0, negatives and NaN.
std::vector<Combo> random_combos(Xoshiro256PlusPlus& rng) {
    constexpr double weights[] = {1.0, 0.5, 0.25, 0.75, 0.0, -0.5, std::numeric_limits<double>::quiet_NaN(), 2.0};
    std::map<CardMask, double> picked;
    // Up to 19 draws over cards 0 to 6, which allow only 21 distinct pairs. Later draws of the
    // same pair overwrite it in the map, so combos stay distinct.
    const std::uint32_t count = rng.bounded(20);
    for (std::uint32_t k = 0; k < count; ++k) {
        const int a = static_cast<int>(rng.bounded(7));
        const int b = static_cast<int>(rng.bounded(7));
        if (a == b) continue;
        picked[pair_mask(a, b)] = weights[rng.bounded(8)];
    }
    std::vector<Combo> combos;
    for (const auto& [mask, w] : picked) combos.push_back({mask, w});
    // Shuffle so the operations have to sort.
    for (std::size_t i = combos.size(); i > 1; --i)
        std::swap(combos[i - 1], combos[rng.bounded(static_cast<std::uint32_t>(i))]);
    return combos;
}

struct OpCase {
    Op op;
    SetFunction function;
    const char* name;
};

// The name is the prefix the operations put on their error messages.
const OpCase OPERATIONS[] = {
    {Op::Union, &range_union, "range_union"},
    {Op::Intersection, &range_intersection, "range_intersection"},
    {Op::Difference, &range_difference, "range_difference"},
};

// The seed is fixed, so the 400 operand pairs are the same each run.
TEST(RangeSetOperations, MatchTheMapModelOnRandomOperands) {
    Xoshiro256PlusPlus rng(2024);
    for (int round = 0; round < 400; ++round) {
        const std::vector<Combo> left = random_combos(rng);
        const std::vector<Combo> right = random_combos(rng);
        const Range l(left, GameType::Holdem);
        const Range r(right, GameType::Holdem);
        for (const OpCase& op : OPERATIONS) {
            const Range result = op.function(l, r);
            EXPECT_EQ(result.game(), GameType::Holdem);
            ASSERT_EQ(combos_of(result), reference(op.op, left, right)) << op.name << " round " << round;
        }
        // Operands are left untouched.
        ASSERT_EQ(bits_of(l.combos()), bits_of(left));
        // Compared bit for bit because operands may hold NaN, which would fail a plain == against
        // itself.
        ASSERT_EQ(bits_of(r.combos()), bits_of(right));
    }
}

// Combo a weighs 0 on both sides, so every result drops it. For b: the union takes 0.75 and the
// intersection 0.5, and 0.75 - 0.5 gives 0.25. Reversed, b gives -0.25 and a gives 0, so the
// result is empty.
TEST(RangeSetOperations, WeightExamples) {
    const CardMask a = pair_mask(0, 1);
    const CardMask b = pair_mask(0, 2);
    const Range left({{b, 0.75}, {a, 0.0}}, GameType::Holdem);
    const Range right({{a, 0.0}, {b, 0.5}}, GameType::Holdem);
    EXPECT_EQ(combos_of(range_union(left, right)), (std::vector<Combo>{{b, 0.75}}));
    EXPECT_EQ(combos_of(range_intersection(left, right)), (std::vector<Combo>{{b, 0.5}}));
    EXPECT_EQ(combos_of(range_difference(left, right)), (std::vector<Combo>{{b, 0.25}}));
    EXPECT_TRUE(range_difference(right, left).empty());
}

TEST(RangeSetOperations, SelfAndDisjointOperands) {
    const Range full = Range::all(GameType::Holdem);
    const Range self_union = range_union(full, full);
    std::vector<Combo> sorted = combos_of(full);
    // Range::all is not assumed to be in mask order, so the expectation is sorted here.
    std::sort(sorted.begin(), sorted.end(), [](const Combo& x, const Combo& y) { return x.mask < y.mask; });
    EXPECT_EQ(combos_of(self_union), sorted);
    EXPECT_TRUE(range_difference(full, full).empty());

    const Range low({{pair_mask(0, 1), 1.0}, {pair_mask(0, 2), 1.0}, {pair_mask(1, 2), 1.0}, {pair_mask(0, 3), 1.0}},
                    GameType::Holdem);
    const Range high({{pair_mask(40, 41), 1.0}}, GameType::Holdem);
    const Range none = range_intersection(low, high);
    EXPECT_TRUE(none.empty());
    const Range plo_a({{pair_mask(0, 1) | pair_mask(2, 3), 1.0}}, GameType::Plo);
    const Range plo_b({{pair_mask(4, 5) | pair_mask(6, 7), 1.0}}, GameType::Plo);
    // An empty intersection still reports the operands' game.
    EXPECT_EQ(range_intersection(plo_a, plo_b).game(), GameType::Plo);
    EXPECT_EQ(range_union(plo_a, plo_b).size(), 2u);
}

TEST(RangeSetOperations, PloFullRangeOperations) {
    const Range full = Range::all(GameType::Plo);
    const Range one({{pair_mask(0, 1) | pair_mask(2, 3), 0.5}}, GameType::Plo);
    EXPECT_EQ(range_union(full, full).size(), 270725u);
    const Range rest = range_difference(full, one);
    ASSERT_EQ(rest.size(), 270725u);
    // 0xF is the lowest PLO mask, so it comes first. Its 0.5 is the full range's 1.0 minus 0.5,
    // and the combo stays, so the size is unchanged.
    EXPECT_EQ(rest.combos().front(), (Combo{pair_mask(0, 1) | pair_mask(2, 3), 0.5}));
    EXPECT_EQ(combos_of(range_intersection(one, full)), (std::vector<Combo>{{pair_mask(0, 1) | pair_mask(2, 3), 0.5}}));
}

TEST(RangeSetOperations, ShuffledFullRangeIsSortedBack) {
    const Range full = Range::all(GameType::Plo);
    std::vector<Combo> shuffled = combos_of(full);
    Xoshiro256PlusPlus rng(99);
    for (std::size_t i = shuffled.size(); i > 1; --i)
        std::swap(shuffled[i - 1], shuffled[rng.bounded(static_cast<std::uint32_t>(i))]);
    const Range mixed(shuffled, GameType::Plo);
    // An empty right operand still forces the shuffled left one back into mask order.
    EXPECT_EQ(combos_of(range_union(mixed, Range({}, GameType::Plo))), combos_of(full));
    EXPECT_EQ(combos_of(range_intersection(full, mixed)), combos_of(full));
    EXPECT_TRUE(range_difference(mixed, full).empty());
    // A repeat hidden anywhere in a big shuffled operand is still found.
    shuffled[123456] = shuffled[7];
    const Range repeated(shuffled, GameType::Plo);
    // The two equal masks sit far apart in the input, so the repeat is only adjacent after
    // sorting.
    EXPECT_THROW(range_union(full, repeated), std::invalid_argument);
}

TEST(RangeSetOperations, GameMismatchIsReportedFirst) {
    const CardMask twice = pair_mask(0, 1);
    // The Hold'em operand also holds a duplicate, yet in both argument orders the error is the
    // game mismatch.
    const Range holdem_with_repeat({{twice, 1.0}, {twice, 1.0}}, GameType::Holdem);
    const Range plo({{pair_mask(0, 1) | pair_mask(2, 3), 1.0}}, GameType::Plo);
    for (const OpCase& op : OPERATIONS) {
        try {
            op.function(holdem_with_repeat, plo);
            FAIL() << op.name;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), std::string(op.name) +
                                                 ": left range is Hold'em but right range is PLO; both ranges must "
                                                 "be the same game");
        }
        try {
            op.function(plo, holdem_with_repeat);
            FAIL() << op.name;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), std::string(op.name) +
                                                 ": left range is PLO but right range is Hold'em; both ranges must "
                                                 "be the same game");
        }
    }
}

TEST(RangeSetOperations, DuplicateInLeftIsReportedBeforeRight) {
    // 7c and Jc are ids 5 and 9; 2c and 3c are ids 0 and 1.
    const Range left({{pair_mask(5, 9), 1.0}, {pair_mask(0, 51), 0.5}, {pair_mask(5, 9), 0.25}}, GameType::Holdem);
    // The left repeat of 7cJc is split by another combo and has differing weights; combos repeat
    // by mask alone.
    const Range right({{pair_mask(0, 1), 1.0}, {pair_mask(0, 1), 1.0}}, GameType::Holdem);
    const Range clean({{pair_mask(0, 1), 1.0}}, GameType::Holdem);
    // The message names the combo but not the operand. When both operands repeat, the left one is
    // reported.
    const std::vector<std::tuple<const Range*, const Range*, std::string>> cases = {
        {&left, &right, ": duplicate combo 7cJc in operand"},
        {&clean, &right, ": duplicate combo 2c3c in operand"},
        {&right, &clean, ": duplicate combo 2c3c in operand"},
    };
    for (const OpCase& op : OPERATIONS) {
        for (const auto& [l, r, detail] : cases) {
            try {
                op.function(*l, *r);
                FAIL() << op.name;
            } catch (const std::invalid_argument& e) {
                EXPECT_EQ(std::string(e.what()), op.name + detail);
            }
        }
    }
}

}  // namespace
}  // namespace ruvok
