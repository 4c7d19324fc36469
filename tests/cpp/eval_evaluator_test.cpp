#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/eval/describe.h"
#include "engine/eval/evaluator.h"
#include "engine/eval/hand_value.h"
#include "tests/cpp/eval_reference.h"
#include "tests/cpp/shared_tables.h"

namespace ruvok {
namespace {

using test::mask_of;
using test::reference_best;
using test::reference_five;

// A mask of k distinct random cards.
CardMask random_mask(std::mt19937_64& rng, int k) {
    return test::mask_of_ids(test::shuffled_deck(rng), 0, static_cast<std::size_t>(k));
}

class EvaluateKnownHands : public ::testing::TestWithParam<test::TableRow> {};

// The packed value, and its description as the Python tests see it.
TEST_P(EvaluateKnownHands, GivesTheExpectedPackedValue) {
    const test::TableRow& row = GetParam();
    const auto value = static_cast<PackedHandValue>(std::stoul(row.at("value"), nullptr, 16));
    EXPECT_EQ(evaluate_mask_unchecked(mask_of(row.at("cards"))), value) << row.at("cards");
    EXPECT_EQ(describe_hand(unpack_hand_value(value)), row.at("description")) << row.at("cards");
}

INSTANTIATE_TEST_SUITE_P(Table, EvaluateKnownHands, ::testing::ValuesIn(test::read_shared_table("hand_values.csv")));

// The same hands listed from weakest to strongest, one pair of neighbours
// per boundary, so each comparison is a category or a kicker decision.
TEST(Evaluator, ValuesOrderHandsAsPokerDoes) {
    std::vector<std::string> ascending;
    for (const test::TableRow& row : test::read_shared_table("hand_order.csv")) ascending.push_back(row.at("cards"));
    ASSERT_GT(ascending.size(), 1U);
    for (std::size_t i = 1; i < ascending.size(); ++i) {
        EXPECT_LT(evaluate_mask_unchecked(mask_of(ascending[i - 1])), evaluate_mask_unchecked(mask_of(ascending[i])))
            << ascending[i - 1] << " vs " << ascending[i];
    }
    // Suits never break ties.
    EXPECT_EQ(evaluate_mask_unchecked(mask_of("Ac Kd Qh Js 9c")), evaluate_mask_unchecked(mask_of("As Kh Qd Jc 9s")));
}

// Every five-card hand against the reference, with the well-known category
// counts and number of distinct hand values as a check on the reference.
TEST(Evaluator, AllFiveCardHandsMatchTheReference) {
    std::map<int, int> categories;
    std::set<PackedHandValue> distinct;
    int mismatches = 0;
    for (std::uint8_t a = 0; a < 52; ++a)
        for (std::uint8_t b = a + 1; b < 52; ++b)
            for (std::uint8_t c = b + 1; c < 52; ++c)
                for (std::uint8_t d = c + 1; d < 52; ++d)
                    for (std::uint8_t e = d + 1; e < 52; ++e) {
                        const CardMask mask = CardMask{1} << a | CardMask{1} << b | CardMask{1} << c |
                                              CardMask{1} << d | CardMask{1} << e;
                        const PackedHandValue value = evaluate_mask_unchecked(mask);
                        if (value != reference_five({a, b, c, d, e}) && ++mismatches <= 5) {
                            ADD_FAILURE() << "mask " << mask << " gives " << std::hex << value;
                        }
                        ++categories[static_cast<int>(value >> 20)];
                        distinct.insert(value);
                    }
    EXPECT_EQ(mismatches, 0);
    const std::map<int, int> expected = {{1, 1302540}, {2, 1098240}, {3, 123552}, {4, 54912}, {5, 10200},
                                         {6, 5108},    {7, 3744},    {8, 624},    {9, 40}};
    EXPECT_EQ(categories, expected);
    EXPECT_EQ(distinct.size(), 7462U);
}

// Random six- and seven-card hands against the best of their five-card subsets.
TEST(Evaluator, RandomSixAndSevenCardHandsMatchTheBestSubset) {
    std::mt19937_64 rng(20261216);
    for (const int k : {6, 7}) {
        for (int trial = 0; trial < 30000; ++trial) {
            const CardMask mask = random_mask(rng, k);
            ASSERT_EQ(evaluate_mask_unchecked(mask), reference_best(mask)) << "mask " << mask;
        }
    }
}

// Relabelling suits never changes a value; bits 52-63 are ignored.
TEST(Evaluator, SuitPermutationsAndHighBitsLeaveTheValueUnchanged) {
    std::mt19937_64 rng(7);
    std::array<int, 4> perm = {0, 1, 2, 3};
    for (int trial = 0; trial < 2000; ++trial) {
        const CardMask mask = random_mask(rng, 5 + trial % 3);
        const PackedHandValue value = evaluate_mask_unchecked(mask);
        std::sort(perm.begin(), perm.end());
        do {
            CardMask moved = 0;
            for (int suit = 0; suit < 4; ++suit) {
                moved |= (mask >> (13 * suit) & 0x1FFF) << (13 * perm[static_cast<std::size_t>(suit)]);
            }
            ASSERT_EQ(evaluate_mask_unchecked(moved), value);
        } while (std::next_permutation(perm.begin(), perm.end()));
        ASSERT_EQ(evaluate_mask_unchecked(mask | ~FULL_DECK_MASK), value);
    }
}

}  // namespace
}  // namespace ruvok
