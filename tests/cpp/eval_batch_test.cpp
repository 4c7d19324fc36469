/*
 * Tests batch evaluation of card masks, checking evaluate_masks against evaluate_mask_unchecked
 * one mask at a time. This is done across explicit thread counts and the automatic count 0. On bad
 * input the batch must throw invalid_argument naming the lowest bad index, and leave every output
 * slot as it was. The flat ruvok_evaluate_masks adds its own pointer, count and thread checks
 * before the masks. It reports any failure as status -1, with the text in ruvok_last_error.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/eval/batch.h"
#include "engine/eval/evaluator.h"
#include "tests/cpp/eval_reference.h"
#include "waist/ruvok.h"

namespace ruvok {
namespace {

// Each mask takes 5 + i % 3 cards from a fresh shuffle, so sizes cycle 5, 6, 7 across the array,
// and the seed makes the array repeatable.
std::vector<CardMask> random_masks(std::size_t n, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::vector<CardMask> masks(n);
    for (std::size_t i = 0; i < n; ++i) masks[i] = test::mask_of_ids(test::shuffled_deck(rng), 0, 5 + i % 3);
    return masks;
}

// Every thread count, automatic included, gives each mask its own value;
// the array is large enough for the automatic count to start threads.
TEST(EvaluateMasks, EveryThreadCountGivesEachMasksValue) {
    const std::vector<CardMask> masks = random_masks(2 * MASKS_PER_THREAD + 17, 5);
    std::vector<PackedHandValue> expected(masks.size());
    for (std::size_t i = 0; i < masks.size(); ++i) expected[i] = evaluate_mask_unchecked(masks[i]);
    for (const int threads : {0, 1, 2, 3, 7}) {
        std::vector<PackedHandValue> values(masks.size(), 0);
        evaluate_masks(masks, values, threads);
        EXPECT_EQ(values, expected) << threads << " threads";
    }
    // More threads than masks, and no masks at all.
    std::vector<PackedHandValue> two(2);
    // Eight threads for two masks, then empty spans with automatic threads, must neither fail nor
    // write past the given values.
    evaluate_masks(std::span(masks).first(2), two, 8);
    EXPECT_EQ(two, std::vector<PackedHandValue>(expected.begin(), expected.begin() + 2));
    evaluate_masks({}, {}, 0);
}

struct BadBatch {
    std::vector<CardMask> masks;
    const char* message;
};

class EvaluateMasksRejects : public ::testing::TestWithParam<BadBatch> {};

// Values start at 7 and must still be 7 after the throw, so every mask is checked before any value
// is written.
TEST_P(EvaluateMasksRejects, TheFirstBadMaskAndWritesNothing) {
    const BadBatch& c = GetParam();
    std::vector<PackedHandValue> values(c.masks.size(), 7);
    test::expect_error<std::invalid_argument>([&] { evaluate_masks(c.masks, values, 1); }, c.message);
    EXPECT_EQ(values, std::vector<PackedHandValue>(c.masks.size(), 7));
}

// kFive sets the lowest five bits and kSeven the lowest seven, so both are valid hands. In row two
// the single bit 63 is reported as above 51 rather than as one card, so the high-bit check comes
// first for a mask. Rows five and six show an earlier bad mask named ahead of a later one of
// another kind.
constexpr CardMask kFive = 0x1F, kSeven = 0x7F;
INSTANTIATE_TEST_SUITE_P(
    Table, EvaluateMasksRejects,
    ::testing::Values(BadBatch{{kFive, kFive, kFive | CardMask{1} << 52}, "evaluate_masks: mask 2 has bits above 51"},
                      BadBatch{{CardMask{1} << 63}, "evaluate_masks: mask 0 has bits above 51"},
                      BadBatch{{kSeven, 0xF}, "evaluate_masks: mask 1 holds 4 cards, not 5 to 7"},
                      BadBatch{{0}, "evaluate_masks: mask 0 holds 0 cards, not 5 to 7"},
                      BadBatch{{kFive, 0xFF, ~CardMask{0}}, "evaluate_masks: mask 1 holds 8 cards, not 5 to 7"},
                      BadBatch{{kFive, 0x1F | CardMask{1} << 60, 0x3}, "evaluate_masks: mask 1 has bits above 51"}));

// In arrays long enough for the vector check, the first bad mask is still
// the one named, wherever it falls in a vector of eight.
TEST(EvaluateMasks, NamesTheFirstBadMaskOfALongArray) {
    const std::vector<CardMask> good = random_masks(40, 9);
    const CardMask eight_cards = 0xFF, high_bit = kFive | CardMask{1} << 55;
    // For bad positions 7, 15 and 31, the high-bit mask at bad + 1 lands in the next vector of
    // eight; for the others it lands in the same vector. bad + 9 always falls in the next vector,
    // and position 39 has no later mask. The eight-card mask at bad must still be the one named.
    for (const std::size_t bad : {0, 7, 8, 15, 31, 39}) {
        std::vector<CardMask> masks = good;
        masks[bad] = eight_cards;
        // A later bad mask of another kind, in the same vector or the next.
        if (bad + 1 < masks.size()) masks[bad + 1] = high_bit;
        if (bad + 9 < masks.size()) masks[bad + 9] = high_bit;
        std::vector<PackedHandValue> values(masks.size(), 7);
        test::expect_error<std::invalid_argument>([&] { evaluate_masks(masks, values, 1); },
                                                  "evaluate_masks: mask " + std::to_string(bad) +
                                                      " holds 8 cards, not 5 to 7");
        EXPECT_EQ(values, std::vector<PackedHandValue>(masks.size(), 7));
    }
}

// Two masks against one value slot fail on size. Equal sizes with -1 threads fail on the thread
// count.
TEST(EvaluateMasks, CallerErrors) {
    std::vector<CardMask> masks = {kFive, kSeven};
    std::vector<PackedHandValue> one(1);
    test::expect_error<std::invalid_argument>([&] { evaluate_masks(masks, one, 1); },
                                              "evaluate_masks: masks and values differ in size");
    std::vector<PackedHandValue> two(2);
    test::expect_error<std::invalid_argument>([&] { evaluate_masks(masks, two, -1); },
                                              "evaluate_masks: threads must not be negative");
}

struct WaistCase {
    const uint64_t* masks;
    int64_t count;
    uint32_t* values;
    int32_t threads;
    int32_t status;
    const char* message;
};

// Each row passes every earlier check, so it fails only on the one named. The order is count,
// masks pointer, out_values pointer, threads, then the masks themselves, whose error keeps the C++
// "evaluate_masks:" text. values[0] stays 0 after the mask-2 failure, so nothing is written on
// failure. A count of 0 accepts null pointers and returns 0.
TEST(WaistEvaluateMasks, ChecksInOrderThenTheMasks) {
    const uint64_t masks[3] = {kFive, kSeven, 0xF};
    uint32_t values[3] = {0, 0, 0};
    const std::vector<WaistCase> cases = {
        {nullptr, -1, nullptr, -1, -1, "ruvok_evaluate_masks: count must not be negative"},
        {nullptr, 1, nullptr, -1, -1, "ruvok_evaluate_masks: masks must not be NULL when count > 0"},
        {masks, 1, nullptr, -1, -1, "ruvok_evaluate_masks: out_values must not be NULL when count > 0"},
        {masks, 1, values, -1, -1, "ruvok_evaluate_masks: threads must not be negative"},
        {masks, 3, values, 2, -1, "evaluate_masks: mask 2 holds 4 cards, not 5 to 7"},
    };
    for (const WaistCase& c : cases) {
        EXPECT_EQ(ruvok_evaluate_masks(c.masks, c.count, c.values, c.threads), c.status) << c.message;
        EXPECT_STREQ(ruvok_last_error(), c.message);
    }
    EXPECT_EQ(values[0], 0U);
    EXPECT_EQ(ruvok_evaluate_masks(nullptr, 0, nullptr, 0), 0);
    ASSERT_EQ(ruvok_evaluate_masks(masks, 2, values, 0), 0);
    EXPECT_EQ(values[0], evaluate_mask_unchecked(kFive));
    EXPECT_EQ(values[1], evaluate_mask_unchecked(kSeven));
    EXPECT_EQ(values[1], 0x980000U);  // 2c..8c: an eight-high straight flush
}

}  // namespace
}  // namespace ruvok
