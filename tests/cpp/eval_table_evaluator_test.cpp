#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/eval/evaluator.h"
#include "engine/eval/partial_hand.h"
#include "engine/eval/vector_batch.h"
#include "tests/cpp/bitmask_evaluator.h"
#include "tests/cpp/eval_reference.h"
#include "tests/cpp/hand_enumeration.h"
#include "tests/cpp/sanitized_build.h"

namespace ruvok {
namespace {

// The sanitizer build checks every stride-th hand of the long enumerations;
// the release build checks them all.
const std::uint64_t kStride = test::sanitized_build() ? 97 : 1;

class TableEvaluatorEqualsBitmaskEvaluator : public ::testing::TestWithParam<int> {};

TEST_P(TableEvaluatorEqualsBitmaskEvaluator, OnEveryHandOfThisSize) {
    const int k = GetParam();
    std::uint64_t mismatches = 0;
    const std::uint64_t visited = test::for_each_hand(
        k,
        [&](CardMask mask) {
            const PackedHandValue expected = test::bitmask_evaluate(mask);
            const PackedHandValue got = evaluate_mask_unchecked(mask);
            if (got != expected && ++mismatches <= 5) {
                ADD_FAILURE() << "mask " << mask << " gives " << std::hex << got << " instead of " << expected;
            }
        },
        kStride);
    EXPECT_EQ(mismatches, 0U);
    const std::array<std::uint64_t, 8> hands = {0, 0, 0, 0, 0, 2598960, 20358520, 133784560};
    EXPECT_EQ(visited, (hands[static_cast<std::size_t>(k)] + kStride - 1) / kStride);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TableEvaluatorEqualsBitmaskEvaluator, ::testing::Values(5, 6, 7));

class VectorEvaluationEqualsTableEvaluator : public ::testing::TestWithParam<int> {};

// Hands go to the vectors in runs of a length that is not a multiple of
// sixteen, so that the tail left to the caller is exercised too.
TEST_P(VectorEvaluationEqualsTableEvaluator, OnEveryHandOfThisSize) {
    if (!vector_evaluation_available()) GTEST_SKIP() << "no 512-bit vector evaluation on this processor";
    constexpr std::size_t RUN = 4099;
    std::vector<CardMask> masks;
    std::vector<PackedHandValue> values(RUN);
    std::uint64_t mismatches = 0;
    const auto check_run = [&] {
        const std::size_t done = evaluate_masks_in_vectors(masks.data(), values.data(), masks.size());
        EXPECT_EQ(done, masks.size() - masks.size() % VECTOR_LANES);
        for (std::size_t i = 0; i < done; ++i) {
            if (values[i] != evaluate_mask_unchecked(masks[i]) && ++mismatches <= 5) {
                ADD_FAILURE() << "mask " << masks[i] << " gives " << std::hex << values[i];
            }
        }
        masks.clear();
    };
    test::for_each_hand(
        GetParam(),
        [&](CardMask mask) {
            masks.push_back(mask);
            if (masks.size() == RUN) check_run();
        },
        kStride);
    check_run();
    EXPECT_EQ(mismatches, 0U);
}

INSTANTIATE_TEST_SUITE_P(Sizes, VectorEvaluationEqualsTableEvaluator, ::testing::Values(5, 6, 7));

// Bits 52-63 are ignored in vectors as they are one mask at a time.
TEST(VectorEvaluation, IgnoresBitsAboveTheDeck) {
    if (!vector_evaluation_available()) GTEST_SKIP() << "no 512-bit vector evaluation on this processor";
    std::mt19937_64 rng(3);
    std::vector<CardMask> masks(4096);
    for (std::size_t i = 0; i < masks.size(); ++i) {
        masks[i] = test::mask_of_ids(test::shuffled_deck(rng), 0, 5 + i % 3) | (rng() & ~FULL_DECK_MASK);
    }
    std::vector<PackedHandValue> values(masks.size());
    ASSERT_EQ(evaluate_masks_in_vectors(masks.data(), values.data(), masks.size()), masks.size());
    for (std::size_t i = 0; i < masks.size(); ++i) ASSERT_EQ(values[i], evaluate_mask_unchecked(masks[i])) << masks[i];
}

// Seven-card hands built one card at a time, in enumeration order: each
// prefix of five or more cards has the value of its mask.
TEST(PartialHand, CardByCardEqualsTheEvaluatorOnEveryPrefix) {
    std::uint64_t position = 0, mismatches = 0;
    const auto go = [&](auto&& self, int from, int held, PartialHand hand) -> void {
        if (held >= 5 && position++ % kStride == 0 && hand.value() != evaluate_mask_unchecked(hand.cards()) &&
            ++mismatches <= 5) {
            ADD_FAILURE() << "mask " << hand.cards();
        }
        if (held == 7) return;
        for (int id = from; id < CARD_COUNT; ++id) {
            PartialHand next = hand;
            next.add(static_cast<CardId>(id));
            self(self, id + 1, held + 1, next);
        }
    };
    go(go, 0, 0, PartialHand{});
    EXPECT_EQ(mismatches, 0U);
    EXPECT_GT(position, 133784560U);
}

// A board part and a hole part made separately, by cards or by masks, add up
// to the hand of their union.
TEST(PartialHand, PartsAddUpToTheWholeHand) {
    std::mt19937_64 rng(11);
    for (int trial = 0; trial < 200000; ++trial) {
        const std::array<int, 52> deck = test::shuffled_deck(rng);
        const std::size_t board_size = 3 + static_cast<std::size_t>(trial) % 3;
        const std::size_t hole_size = 2 + static_cast<std::size_t>(trial / 3) % (6 - board_size);  // 5 to 7 cards
        const CardMask board = test::mask_of_ids(deck, 0, board_size);
        const CardMask hole = test::mask_of_ids(deck, board_size, hole_size);
        PartialHand by_cards;
        for (std::size_t i = 0; i < board_size; ++i) by_cards.add(static_cast<CardId>(deck[i]));
        PartialHand board_part, hole_part;
        board_part.add_mask(board);
        hole_part.add_mask(hole);
        const PartialHand whole = by_cards + hole_part;
        ASSERT_EQ(whole.cards(), board | hole);
        ASSERT_EQ(whole.value(), evaluate_mask_unchecked(board | hole)) << board << " " << hole;
        ASSERT_EQ((hole_part + board_part).value(), whole.value());
    }
}

TEST(PartialHand, StartsEmptyAndAddMaskDropsHighBits) {
    PartialHand hand;
    EXPECT_EQ(hand.cards(), 0U);
    const CardMask royal = test::mask_of("As Ks Qs Js Ts 2c 2d");
    hand.add_mask(royal | ~FULL_DECK_MASK);
    EXPECT_EQ(hand.cards(), royal);
    EXPECT_EQ(hand.value(), 0x9E0000U);
}

}  // namespace
}  // namespace ruvok
