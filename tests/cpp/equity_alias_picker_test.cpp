/*
 * Checks that AliasPicker returns each CardMask in proportion to its weight, and checks which
 * draws a pick consumes. SweepGenerator feeds pick() every unit value k / 2^20 once, so the pick
 * counts measure the shares almost exactly; a seeded Xoshiro run then checks the same shares
 * statistically. Further cases pin the other paths: equal weights take one bounded draw per pick,
 * a single item takes no draw, and a NaN weight takes unit draws. Each returned mask is mapped
 * back to its weight index through distinct_masks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "engine/equity/range_equity/alias_picker.h"
#include "engine/random/generator.h"

using namespace ruvok;

namespace {

// Feeds the picker every unit value k / 2^20 in turn, so counting the picks
// over one sweep integrates the picker's probabilities almost exactly.
struct SweepGenerator {
    // The steps are 2^20 evenly spaced values, each about 9.5e-7 apart, so the 1e-5 tolerance
    // allows roughly ten steps of slack per share.
    static constexpr std::uint64_t STEPS = std::uint64_t{1} << 20;
    std::uint64_t k = 0;
    // Values lie in [0, 1), and k counts the draws taken, which NaNWeightIsNotUniform reads to see
    // that every pick used one unit draw.
    double unit() { return static_cast<double>(k++) / static_cast<double>(STEPS); }
    // The weight tables here are all unequal, so a bounded draw can only mean the wrong path was
    // taken, and it fails the test.
    std::uint32_t bounded(std::uint32_t) {
        ADD_FAILURE() << "weighted picks must not use bounded draws";
        return 0;
    }
};

std::vector<CardMask> distinct_masks(std::size_t n) {
    std::vector<CardMask> masks(n);
    // Setting bits i and i + 20 gives every index a distinct, nonzero mask, so each picked mask
    // maps back to exactly one weight.
    for (std::size_t i = 0; i < n; ++i) masks[i] = (CardMask{1} << i) | (CardMask{1} << (i + 20));
    return masks;
}

std::vector<double> expected_shares(const std::vector<double>& weights) {
    const double total = std::accumulate(weights.begin(), weights.end(), 0.0);
    std::vector<double> shares;
    for (double w : weights) shares.push_back(w / total);
    return shares;
}

// Every table is unequal, and most do not sum to 1. The last table has a 1e-6 weight and three
// equal ones beside a smaller one, so the shares come from normalising rather than from the raw
// weights.
const std::vector<std::vector<double>> WEIGHT_TABLES = {
    {1.0, 3.0},
    {0.5, 0.25, 0.25},
    {1.0, 2.0, 3.0, 4.0, 5.0},
    {5.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0},
    {3.0, 1.0, 1.0, 1.0, 0.1},
    {1e-6, 1.0, 0.7},
    {0.9, 0.9, 0.9, 0.2},
};

}  // namespace

TEST(EquityAliasPicker, SweepMatchesWeightShares) {
    for (const std::vector<double>& weights : WEIGHT_TABLES) {
        const std::vector<CardMask> masks = distinct_masks(weights.size());
        const AliasPicker picker(masks, weights);
        SweepGenerator sweep;
        std::map<CardMask, std::uint64_t> counts;
        for (std::uint64_t i = 0; i < SweepGenerator::STEPS; ++i) ++counts[picker.pick(sweep)];
        const std::vector<double> shares = expected_shares(weights);
        for (std::size_t i = 0; i < masks.size(); ++i) {
            const double seen = static_cast<double>(counts[masks[i]]) / static_cast<double>(SweepGenerator::STEPS);
            EXPECT_NEAR(seen, shares[i], 1e-5) << "item " << i << " of " << weights.size();
        }
    }
}

TEST(EquityAliasPicker, SeededDrawsFollowWeights) {
    const std::vector<double> weights = {1.0, 3.0, 0.5, 2.5};
    const std::vector<CardMask> masks = distinct_masks(weights.size());
    const AliasPicker picker(masks, weights);
    Xoshiro256PlusPlus rng(2024);
    constexpr int DRAWS = 400000;
    std::map<CardMask, int> counts;
    for (int i = 0; i < DRAWS; ++i) ++counts[picker.pick(rng)];
    const std::vector<double> shares = expected_shares(weights);
    for (std::size_t i = 0; i < masks.size(); ++i) {
        // This is the binomial standard deviation of an observed share. For example, weight 3 of
        // total 7 gives share 0.4286 and sigma of about 7.8e-4 over 400000 draws, so the 5-sigma
        // bound is near 3.9e-3.
        const double sigma = std::sqrt(shares[i] * (1 - shares[i]) / DRAWS);
        EXPECT_NEAR(counts[masks[i]] / double(DRAWS), shares[i], 5 * sigma);
    }
}

TEST(EquityAliasPicker, EqualWeightsPickByBoundedDraw) {
    const std::vector<CardMask> masks = distinct_masks(3);
    // Equal weights that do not sum to 1 still count as uniform, so each pick must use exactly one
    // bounded(3) draw, which a twin generator with the same seed reproduces.
    const std::vector<double> weights(3, 0.4);
    const AliasPicker picker(masks, weights);
    Xoshiro256PlusPlus used(7);
    Xoshiro256PlusPlus reference(7);
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(picker.pick(used), masks[reference.bounded(3)]);
}

TEST(EquityAliasPicker, SingleItemDrawsNothing) {
    const std::vector<CardMask> masks = {0b11};
    const std::vector<double> weights = {0.3};
    const AliasPicker picker(masks, weights);
    Xoshiro256PlusPlus used(99);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(picker.pick(used), CardMask{0b11});
    // The fresh generator's first output matches the used one's next output, so the ten picks took
    // no draws at all.
    Xoshiro256PlusPlus fresh(99);
    EXPECT_EQ(used.next(), fresh.next());
}

TEST(EquityAliasPicker, NaNWeightIsNotUniform) {
    // A NaN makes the weights unequal, so the table path (unit draws) is taken.
    const std::vector<CardMask> masks = distinct_masks(2);
    const std::vector<double> weights = {1.0, std::nan("")};
    const AliasPicker picker(masks, weights);
    SweepGenerator sweep;
    for (int i = 0; i < 16; ++i) picker.pick(sweep);
    EXPECT_EQ(sweep.k, 16u);
}

TEST(EquityAliasPicker, NoItemsIsAnError) {
    // Empty spans give n = 0, which the constructor rejects with this exact message.
    try {
        AliasPicker picker(std::span<const CardMask>{}, std::span<const double>{});
        FAIL() << "expected invalid_argument";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "AliasPicker: n must be >= 1");
    }
}
