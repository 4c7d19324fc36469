#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/eval/evaluator.h"
#include "tests/cpp/eval_reference.h"

namespace ruvok {
namespace {

using test::mask_of;
using test::reference_best;
using test::reference_five;

// A mask of k distinct random cards.
CardMask random_mask(std::mt19937_64& rng, int k) {
    return test::mask_of_ids(test::shuffled_deck(rng), 0, static_cast<std::size_t>(k));
}

struct ValueCase {
    const char* cards;
    PackedHandValue value;
};

class EvaluateKnownHands : public ::testing::TestWithParam<ValueCase> {};

TEST_P(EvaluateKnownHands, GivesTheExpectedPackedValue) {
    const ValueCase& c = GetParam();
    EXPECT_EQ(evaluate_mask_unchecked(mask_of(c.cards)), c.value) << c.cards;
}

INSTANTIATE_TEST_SUITE_P(
    Table, EvaluateKnownHands,
    ::testing::Values(
        ValueCase{"As Ks Qs Js Ts", 0x9E0000},           // royal flush
        ValueCase{"Ah Kh Qh Jh Th 2c 2d", 0x9E0000},     // royal beside a pair
        ValueCase{"7c 7d 7h Ks Kc 2d 3h", 0x77D000},     // sevens full of kings
        ValueCase{"Ac Ad Ah Kc Kd", 0x7ED000},           // aces full of kings
        ValueCase{"Kc Kd 4h 4s Ac", 0x3D4E00},           // kings and fours, ace kicker
        ValueCase{"Ac 2d 3h 4s 5c", 0x550000},           // wheel
        ValueCase{"Ac 2d 3h 4s 5c 6d", 0x560000},        // six-high beats the wheel
        ValueCase{"Tc Jd Qh Ks Ac 2d 3h", 0x5E0000},     // broadway, not a wheel
        ValueCase{"Ah 2h 3h 4h 5h", 0x950000},           // steel wheel
        ValueCase{"Ah 2h 3h 4h 5h 6h", 0x960000},        // six-high straight flush
        ValueCase{"Ah Kh 9h 7h 4h 2h Qc", 0x6ED974},     // sixth flush card dropped
        ValueCase{"5h 6h 7h 8c 9h Kh", 0x6D9765},        // flush beside a straight
        ValueCase{"5h 6h 7h 8c 9h Kh 8h", 0x990000},     // the straight flush appears
        ValueCase{"7c 7d 7h Ks Kc Kd 2h", 0x7D7000},     // two trips: kings full of sevens
        ValueCase{"Kc Kd Kh Qc Qd Qh 2s", 0x7DC000},     // two trips of neighbours
        ValueCase{"Ac Ad Ah As Kc Kd 2h", 0x8ED000},     // quads, the pair is the kicker
        ValueCase{"9c 9d 9h 9s 3c", 0x893000},           // quads in five cards
        ValueCase{"2c 2d 2h 2s 3c 3d 3h", 0x823000},     // quads beside trips
        ValueCase{"Kc Kd 7h 7s 5c 5d 2h", 0x3D7500},     // three pairs: third pair is kicker
        ValueCase{"Kc Kd 7h 7s 5c 5d Ah", 0x3D7E00},     // three pairs: single card is kicker
        ValueCase{"Ac Ad Kh 9s 5c", 0x2ED950},           // one pair
        ValueCase{"Ac Ad Kh 9s 5c 3d 2h", 0x2ED950},     // one pair, low cards dropped
        ValueCase{"Qc Qd Qh 9s 5c 3d 2h", 0x4C9500},     // trips with two kickers
        ValueCase{"Ac Jd 9h 7s 5c 3d 2h", 0x1EB975},     // high card keeps the top five
        ValueCase{"2c 3d 4h 5s 7c", 0x175432}));         // the weakest hand

// The same hands listed from weakest to strongest, one pair of neighbours
// per boundary, so each comparison is a category or a kicker decision.
TEST(Evaluator, ValuesOrderHandsAsPokerDoes) {
    const std::vector<const char*> ascending = {
        "2c 3d 4h 5s 7c",  "Ac Kd Qh Js 9c",  "2c 2d 3h 4s 5c 7d", "Ac Ad Kh Qs 9c",  "Ac Ad Kh Qs Tc",
        "3c 3d 2h 2s Ac",  "Kc Kd 4h 4s Qc",  "Kc Kd 4h 4s Ac",    "Kc Kd 5h 5s 2c",  "2c 2d 2h Ac Kd",
        "Ac 2d 3h 4s 5c",  "2c 3d 4h 5s 6c",  "Tc Jd Qh Ks Ac",    "2h 3h 4h 5h 7h",  "Ah Kh Qh Jh 9h",
        "2c 2d 2h 3s 3c",  "2c 2d 2h As Ac",  "3c 3d 3h 2s 2c",    "2c 2d 2h 2s 3c",  "2c 2d 2h 2s Ac",
        "3c 3d 3h 3s 2c",  "Ah 2h 3h 4h 5h",  "2h 3h 4h 5h 6h",    "Ts Js Qs Ks As",
    };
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
