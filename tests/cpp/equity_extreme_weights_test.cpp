// Range equity with weights far from 1: products and sums of weights must
// neither overflow nor vanish, and the figures must equal those of the same
// ranges at ordinary weights.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/equity/range_equity/range_equity.h"
#include "tests/cpp/card_text.h"

using namespace ruvok;

namespace {

// One side of the question: hands[i] carries weights[i], so the two vectors are read pairwise by
// index.
struct Side {
    std::vector<std::string> hands;
    std::vector<double> weights;
};

// Every weight is multiplied by the same factor before the range is built. The figures should then
// match those of factor 1, since only the ratios between weights differ.
Range scaled_range(const Side& side, double factor) {
    std::vector<Combo> combos;
    for (std::size_t i = 0; i < side.hands.size(); ++i)
        combos.push_back({mask_of(side.hands[i]), side.weights[i] * factor});
    return Range(combos, GameType::Holdem);
}

// Every weight here is a sum of powers of two, so multiplying by 2^k is exact unless the product
// overflows or becomes subnormal.
const Side HERO = {{"AhAd", "KsKc", "AcKc", "Qh9h", "7s6s"}, {1.0, 0.5, 0.75, 0.25, 1.0}};
const Side VILLAIN = {{"AsKs", "QsQd", "JhTh", "9c9d", "AdQc", "5d4d"}, {1.0, 0.125, 0.5, 1.0, 0.375, 0.75}};
// Equal weights, so any common weight should reproduce the weight-1 figures.
const Side EQUAL = {{"AhAd", "KsKc", "Qh9h"}, {1.0, 1.0, 1.0}};

struct Mode {
    RangeEquityMode mode;
    SimulationOptions options;
};

// Each test runs both modes, exact and seeded. The plain run and the scaled runs of one mode share
// the same options, so the weights are the only difference between them.
const Mode MODES[] = {
    {RangeEquityMode::PerCombo, SimulationOptions::exact()},
    {RangeEquityMode::PerCombo, SimulationOptions::mc_seeded(300, 5)},
    {RangeEquityMode::AggregateOnly, SimulationOptions::exact()},
    {RangeEquityMode::AggregateOnly, SimulationOptions::mc_seeded(20000, 5)},
};

// Equal figures (to the last bit, or within four units in the last place
// where a weight's scale is not a power of two); the lines report the
// weights as given.
void expect_same_figures(const RangeEquityResult& scaled, const RangeEquityResult& plain, double hero_factor,
                         double villain_factor, bool bit_exact = true) {
    // bit_exact selects EXPECT_EQ. Otherwise EXPECT_DOUBLE_EQ allows up to four units in the last
    // place.
    const auto expect_equal = [&](double a, double b) {
        if (bit_exact) {
            EXPECT_EQ(a, b);
        } else {
            EXPECT_DOUBLE_EQ(a, b);
        }
    };
    ASSERT_EQ(scaled.hero.size(), plain.hero.size());
    ASSERT_EQ(scaled.villain.size(), plain.villain.size());
    for (std::size_t i = 0; i < plain.hero.size(); ++i) {
        EXPECT_EQ(scaled.hero[i].combo_mask, plain.hero[i].combo_mask);
        expect_equal(scaled.hero[i].equity, plain.hero[i].equity);
        // The result echoes each weight as given, so it must equal the plain weight times the
        // factor, compared exactly.
        EXPECT_EQ(scaled.hero[i].weight, plain.hero[i].weight * hero_factor);
    }
    for (std::size_t i = 0; i < plain.villain.size(); ++i) {
        expect_equal(scaled.villain[i].equity, plain.villain[i].equity);
        EXPECT_EQ(scaled.villain[i].weight, plain.villain[i].weight * villain_factor);
    }
    expect_equal(scaled.hero_aggregate_equity, plain.hero_aggregate_equity);
    expect_equal(scaled.villain_aggregate_equity, plain.villain_aggregate_equity);
    expect_equal(scaled.aggregate_std_error, plain.aggregate_std_error);
    // These catch an aggregate that became infinity or NaN through overflow, or zero through
    // underflow, if the scaled figures slipped past the comparisons above.
    EXPECT_TRUE(std::isfinite(scaled.hero_aggregate_equity));
    EXPECT_GT(scaled.hero_aggregate_equity, 0.0);
}

}  // namespace

TEST(EquityExtremeWeights, PowerOfTwoFactorsChangeNoFigure) {
    // Factors that used to overflow (products above 1e308) or vanish (below 5e-324).
    const double factors[][2] = {{std::ldexp(1.0, 600), 1.0},
                                 {std::ldexp(1.0, 1000), std::ldexp(1.0, 1000)},
                                 {std::ldexp(1.0, -600), std::ldexp(1.0, -1000)},
                                 {std::ldexp(1.0, 900), std::ldexp(1.0, -900)}};
    // A fixed flop, so every scaled run answers the same question as its plain baseline.
    const CardMask board = mask_of("Ts8d3c");
    for (const Mode& m : MODES) {
        // The weight-1 baseline for this mode, computed once and reused for every factor pair.
        const RangeEquityResult plain =
            calculate_range_equity(scaled_range(HERO, 1.0), scaled_range(VILLAIN, 1.0), board, m.options, m.mode);
        for (const auto& f : factors) {
            SCOPED_TRACE(::testing::Message() << "mode " << int(m.mode) << " iterations " << m.options.iterations
                                              << " factors " << f[0] << ", " << f[1]);
            const RangeEquityResult scaled =
                calculate_range_equity(scaled_range(HERO, f[0]), scaled_range(VILLAIN, f[1]), board, m.options, m.mode);
            // Power-of-two factors leave the weight ratios exactly as they were, so every figure
            // must match to the bit.
            expect_same_figures(scaled, plain, f[0], f[1]);
        }
    }
}

TEST(EquityExtremeWeights, EqualWeightsOfAnySizeGiveTheWeightOneFigures) {
    const CardMask board = mask_of("Ts8d3c");
    for (const Mode& m : MODES) {
        const RangeEquityResult plain =
            calculate_range_equity(scaled_range(EQUAL, 1.0), scaled_range(VILLAIN, 1.0), board, m.options, m.mode);
        // The weights run from a sixth-power-of-ten large number, through values near the largest
        // double, to 5e-324, which is the smallest subnormal, 2^-1074.
        for (const double weight : {1e155, 1e308, 1e-170, 1e-300, 5e-324}) {
            // exponent is needed only as frexp's output argument.
            int exponent = 0;
            SCOPED_TRACE(::testing::Message() << "mode " << int(m.mode) << " weight " << weight);
            const RangeEquityResult result =
                calculate_range_equity(scaled_range(EQUAL, weight), scaled_range(VILLAIN, 1.0), board, m.options,
                                       m.mode);
            // frexp returns exactly 0.5 only for powers of two. Of these weights only 5e-324
            // (2^-1074) is one, so it alone is held to bit equality and the rest to four units in
            // the last place.
            expect_same_figures(result, plain, weight, 1.0, std::frexp(weight, &exponent) == 0.5);
        }
    }
}

TEST(EquityExtremeWeights, WeightsTooFarApartFailWithAMessage) {
    struct Case {
        Side hero;
        Side villain;
        std::string message;
    };
    // Messages are compared as whole strings, including how the weights print (1e+300, 4, 5e-324)
    // and which side is named.
    const std::vector<Case> cases = {
        {{{"AhAd", "KsKc"}, {1e300, 1e-300}},
         {{"QsQd"}, {1.0}},
         "calculate_range_equity: hero weights 1e+300 and 1e-300 are too far apart; their ratio is beyond the "
         "range of a double"},
        {{{"QsQd"}, {1.0}},
         {{"AhAd", "KsKc"}, {4.0, 5e-324}},
         "calculate_range_equity: villain weights 4 and 5e-324 are too far apart; their ratio is beyond the "
         "range of a double"},
        // Only KsQd meets AhQc, and their product (1e-340) is below every double above 0.
        {{{"AsAh", "KsQd"}, {1.0, 1e-170}},
         {{"AsKs", "AhQc"}, {1.0, 1e-170}},
         "calculate_range_equity: every hero/villain pair that meets has a weight product too small for a double; "
         "the weights within a range are too far apart to weigh the aggregate"},
    };
    for (const Case& c : cases) {
        // Both modes must refuse with the same message.
        for (const RangeEquityMode mode : {RangeEquityMode::PerCombo, RangeEquityMode::AggregateOnly}) {
            SCOPED_TRACE(c.message);
            // Only std::runtime_error is caught here. Any other exception type escapes and fails
            // the test, and a call that returns normally is reported by ADD_FAILURE.
            try {
                calculate_range_equity(scaled_range(c.hero, 1.0), scaled_range(c.villain, 1.0), mask_of("2c3d4h"),
                                       SimulationOptions::exact(), mode);
                ADD_FAILURE() << "no error";
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(std::string(e.what()), c.message);
            }
        }
    }
}
