// The matchup stages against the pair-by-pair reference: the sweep per board
// on complete board lists, the pair tallies on sampled ones, and both alike
// for every thread count.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/equity/matchups/matchups.h"
#include "engine/equity/matchups/showdown_sweep.h"
#include "engine/equity/range_equity/range_equity.h"
#include "engine/range/range.h"
#include "engine/range/starting_hands.h"
#include "tests/cpp/card_text.h"
#include "tests/cpp/matchup_expect.h"
#include "tests/cpp/matchup_setup.h"
#include "tests/cpp/pairwise_matchups.h"

using namespace ruvok;
using matchup_reference::expect_same;
using matchup_reference::MatchupCase;
using matchup_reference::StageSetup;

namespace {

// Within 1e-12 of the reference, relative; a sum of shares that is zero in
// the reference may carry the rounding of the weight sums it was built from.
void expect_close(const std::vector<double>& got, const std::vector<double>& want, const std::vector<double>& scale,
                  const char* what) {
    // A size mismatch stops the comparison before indexing past the shorter vector.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        // The tolerance is 1e-12 relative to the reference plus 1e-15 of the matching weight. For
        // example, a reference sum of 0 with a weight of 1000 still allows 1e-12.
        EXPECT_NEAR(got[i], want[i], 1e-12 * std::abs(want[i]) + 1e-15 * scale[i]) << what << " " << i;
    }
}

// Each share sum is scaled by the weight vector of its own side, and the grand totals are held to
// the same relative bound.
void expect_close(const MatchupTotals& got, const MatchupTotals& want) {
    expect_close(got.hero_weight, want.hero_weight, want.hero_weight, "hero weight");
    expect_close(got.hero_sum, want.hero_sum, want.hero_weight, "hero sum");
    expect_close(got.villain_weight, want.villain_weight, want.villain_weight, "villain weight");
    expect_close(got.villain_sum, want.villain_sum, want.villain_weight, "villain sum");
    // The total weight has no absolute term, because the weights themselves are never zero in sum
    // for these cases.
    EXPECT_NEAR(got.weight_sum, want.weight_sum, 1e-12 * want.weight_sum);
    EXPECT_NEAR(got.equity_sum, want.equity_sum, 1e-12 * want.equity_sum + 1e-15 * want.weight_sum);
}

// Cases whose board list covers every remaining board, checked through the sweep.
class CompleteBoardLists : public ::testing::TestWithParam<MatchupCase> {};

TEST_P(CompleteBoardLists, SweepMatchesPairwise) {
    // StageSetup builds both combo lists, the board list and a cache from the case. The asserts
    // guard against a case that would test nothing.
    const StageSetup setup(GetParam());
    ASSERT_TRUE(setup.boards.exact);
    ASSERT_FALSE(setup.hero.empty());
    ASSERT_FALSE(setup.villain.empty());
    // The sweep on one thread is checked against the pair-by-pair reference, which reads the same
    // inputs and cache.
    expect_close(sweep_matchups(setup.inputs(1)), matchup_reference::pairwise_matchups(setup.inputs(1), setup.cache));
}

// The boards played together give the same bits whether their vectors run
// whole (where the processor can) or in the baseline's parts.
TEST_P(CompleteBoardLists, LaneVectorsInPartsGiveTheSameBits) {
    const StageSetup setup(GetParam());
    // The sweep with its lane vectors forced into parts is compared with the default width.
    expect_same(sweep_matchups(setup.inputs(1), LaneWidth::InParts), sweep_matchups(setup.inputs(1)));
}

// The last field is the iteration count. 0 asks for every board, and the 1176 case equals the
// number of turn-and-river pairs off a flop, which this fixture still requires to be a complete
// list.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompleteBoardLists,
    ::testing::Values(
        MatchupCase{"HoldemFlopWeightedOverlap",
                    GameType::Holdem,
                    {"QQ+, AKs, AQo, 76s", 1, true},
                    {"TT+, AK, KQs, JTs, 22-55", 1, true},
                    "Jd7c2s",
                    0},
        MatchupCase{"HoldemTurnHeavyBlocking",
                    GameType::Holdem,
                    {"AA, AK, A5s", 1, true},
                    {"AK, AQ, A5s, KK, A9o", 1, true},
                    "Ah5d9c2h",
                    0},
        MatchupCase{"HoldemRiverComboInBoth",
                    GameType::Holdem,
                    {"AKs, QQ, 98s", 1, false},
                    {"AKs, JTs, 99, 98s", 1, true},
                    "Qh9d4c3s2d",
                    0},
        MatchupCase{
            "HoldemSameRangeBothSides", GameType::Holdem, {"77+, A2s+", 1, true}, {"77+, A2s+", 1, true}, "Tc8h3s", 0},
        MatchupCase{"HoldemBoardPlays", GameType::Holdem, {"22-99", 1, true}, {"33-88, AKo", 1, true}, "AhKhQhJhTh", 0},
        MatchupCase{
            "HoldemEveryComboOnTurn", GameType::Holdem, {"top:1.0", 1, true}, {"KK, 88, 32s", 1, true}, "Kc8h3s2d", 0},
        MatchupCase{
            "HoldemFlopEnoughIterations", GameType::Holdem, {"JJ+", 1, true}, {"top:0.3", 1, false}, "Jd7c2s", 1176},
        MatchupCase{"PloFlop", GameType::Plo, {"AA**", 101, true}, {"KK**, QQ**", 173, true}, "Jd7c2s", 0},
        MatchupCase{
            "PloTurnBlockingWithComboInBoth", GameType::Plo, {"AK**ds", 29, true}, {"AK**", 31, true}, "Ac8d5h2c", 0},
        MatchupCase{"PloRiver", GameType::Plo, {"AA**, KK**", 97, false}, {"****", 2999, true}, "Jd7c2s9h4d", 0},
        // Both sides in whole units of their smallest weight: running sums in whole numbers.
        MatchupCase{"HoldemFlopWholeUnits",
                    GameType::Holdem,
                    {"QQ+, AKs, AQo, 76s", 1, true, true},
                    {"TT+, AK, KQs, JTs, 22-55", 1, true, true},
                    "Jd7c2s",
                    0},
        MatchupCase{"HoldemTurnEqualWeightsComboInBoth",
                    GameType::Holdem,
                    {"AA, AK, A5s", 1, false},
                    {"AK, AQ, A5s, KK, A9o", 1, false},
                    "Ah5d9c2h",
                    0},
        MatchupCase{
            "PloFlopEqualWeights", GameType::Plo, {"AA**", 101, false}, {"KK**, QQ**", 173, false}, "Jd7c2s", 0},
        MatchupCase{"PloTurnWholeUnitsComboInBoth",
                    GameType::Plo,
                    {"AK**ds", 29, true, true},
                    {"AK**", 31, true, true},
                    "Ac8d5h2c",
                    0}),
    [](const ::testing::TestParamInfo<MatchupCase>& info) { return info.param.name; });

// Cases whose iteration count samples boards, so the engine tallies pairs instead of sweeping.
class SampledBoardLists : public ::testing::TestWithParam<MatchupCase> {};

TEST_P(SampledBoardLists, PairTalliesEqualPairwise) {
    const StageSetup setup(GetParam());
    // A complete list here would send the case to the wrong stage.
    ASSERT_FALSE(setup.boards.exact);
    // Pair tallies on one thread must equal the reference as checked by expect_same.
    expect_same(pair_matchups(setup.inputs(1)), matchup_reference::pairwise_matchups(setup.inputs(1), setup.cache));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SampledBoardLists,
    ::testing::Values(
        MatchupCase{"HoldemPreflop", GameType::Holdem, {"QQ+, AKs", 1, true}, {"top:0.2", 1, true}, "", 3000},
        MatchupCase{"HoldemFlopComboInBoth",
                    GameType::Holdem,
                    {"AKs, QQ, 98s", 1, true},
                    {"AKs, JTs, 99, 98s, KQo, T9s", 1, true},
                    "Jd7c2s",
                    500},
        MatchupCase{"HoldemManyHeroes", GameType::Holdem, {"top:0.3", 1, true}, {"top:0.25", 1, true}, "Ts8d3c", 600},
        MatchupCase{"PloFlop", GameType::Plo, {"AA**", 53, true}, {"KK**, QQ**", 71, true}, "Jd7c2s", 300}),
    [](const ::testing::TestParamInfo<MatchupCase>& info) { return info.param.name; });

// The sweep adds weights up in whole numbers when both sides have them: in
// units of the side's smallest weight, or of the whole question's when the
// side is a block of it.
TEST(EquityMatchups, WeightUnitsAreWholeMultiplesOfTheUnit) {
    // An empty units vector is the expected answer when the weights cannot be counted in whole
    // units and the sums stay in doubles.
    struct Case {
        std::vector<double> weights;
        double unit;
        std::vector<std::uint32_t> units;  // empty: doubles
    };
    // Traces: 3.0, 0.75 and 1.5 over 0.75 give 4, 1 and 2. 0.75 over 0.5 is 1.5, so that case is
    // refused. 1 + 16777215 totals 2^24 units and is accepted, while one unit more is refused.
    const std::vector<Case> cases = {
        {{1.0, 1.0, 1.0}, 1.0, {1, 1, 1}},
        {{3.0, 0.75, 1.5}, 0.75, {4, 1, 2}},
        {{0.5, 0.75}, 0.5, {}},                   // a unit and a half
        {{0.5, 0.75}, 0.25, {2, 3}},              // a block of a question whose smallest weight is 0.25
        {{0.3, 0.6, 0.9}, 0.3, {}},               // 3 * 0.3 is not the double 0.9
        {{1.0, 16777215.0}, 1.0, {1, 16777215}},  // 2^24 units in all
        {{1.0, 16777216.0}, 1.0, {}},             // one more
        {{}, 1.0, {}},
    };
    for (const Case& c : cases) {
        // weight_units is compared whole, so both the counts and the empty refusal are checked.
        EXPECT_EQ(weight_units(c.weights, c.unit), c.units) << c.weights.size() << " weights, unit " << c.unit;
    }
    // The table's whole-unit sides take the whole-number sums.
    const ComboList whole = matchup_reference::side_of({"QQ+, AKs, AQo, 76s", 1, true, true}, GameType::Holdem, 0);
    EXPECT_FALSE(weight_units(whole.weights, smallest_weight(whole)).empty());
}

TEST(EquityMatchups, StagesAreTheSameForEveryThreadCount) {
    // Wide ranges, so that the sweep has many blocks of boards and the tallies many tasks.
    const std::vector<MatchupCase> cases = {
        {"sweep", GameType::Holdem, {"top:0.5", 1, true}, {"top:0.5", 1, true}, "Jd7c2s", 0},
        {"sweep in whole units", GameType::Holdem, {"top:0.5", 1, true, true}, {"top:0.5", 1, false}, "Jd7c2s", 0},
        {"pairs", GameType::Holdem, {"top:0.1", 1, true}, {"top:0.5", 1, true}, "", 2000},
    };
    for (const MatchupCase& c : cases) {
        SCOPED_TRACE(c.name);
        const StageSetup setup(c);
        // Picks the stage the same way the fixtures do: a complete board list goes to the sweep, a
        // sampled one to the pair tallies.
        auto stage = [&](std::int32_t threads) {
            return setup.boards.exact ? sweep_matchups(setup.inputs(threads)) : pair_matchups(setup.inputs(threads));
        };
        // The single-thread result is the baseline that every larger thread count must match
        // through expect_same.
        const MatchupTotals single = stage(1);
        for (const std::int32_t threads : {2, 3, 16}) {
            SCOPED_TRACE(threads);
            expect_same(stage(threads), single);
        }
    }
}

// Compares masks and equities bit for bit. Weights and standard errors are not checked here.
void expect_identical_results(const RangeEquityResult& a, const RangeEquityResult& b) {
    ASSERT_EQ(a.hero.size(), b.hero.size());
    ASSERT_EQ(a.villain.size(), b.villain.size());
    for (std::size_t i = 0; i < a.hero.size(); ++i) {
        EXPECT_EQ(a.hero[i].combo_mask, b.hero[i].combo_mask);
        EXPECT_EQ(a.hero[i].equity, b.hero[i].equity);
    }
    for (std::size_t i = 0; i < a.villain.size(); ++i) {
        EXPECT_EQ(a.villain[i].combo_mask, b.villain[i].combo_mask);
        EXPECT_EQ(a.villain[i].equity, b.villain[i].equity);
    }
    EXPECT_EQ(a.hero_aggregate_equity, b.hero_aggregate_equity);
    EXPECT_EQ(a.villain_aggregate_equity, b.villain_aggregate_equity);
}

TEST(EquityMatchups, WideRangesGetTheReferenceFiguresFromTheEngine) {
    // Wide enough on both sides for the engine to sweep instead of pairing.
    const MatchupCase wide{"", GameType::Holdem, {"top:0.35", 1, false}, {"top:0.35", 1, false}, "Jd7c2s", 0};
    const StageSetup setup(wide);
    // The reference is computed once, outside the thread loop, since the inputs do not depend on
    // the thread count.
    const MatchupTotals want = matchup_reference::pairwise_matchups(setup.inputs(1), setup.cache);
    const Range range = generate_top_percent_range(0.35, GameType::Holdem);
    SimulationOptions options = SimulationOptions::exact();
    RangeEquityResult single;
    for (const std::int32_t threads : {1, 2, 3, 16}) {
        SCOPED_TRACE(threads);
        options.threads = threads;
        const RangeEquityResult got =
            calculate_range_equity(range, range, setup.board, options, RangeEquityMode::PerCombo);
        ASSERT_EQ(got.hero.size(), setup.hero.size());
        ASSERT_EQ(got.villain.size(), setup.villain.size());
        for (std::size_t i = 0; i < got.hero.size(); ++i) {
            // The engine must list hero combos in the same order as the setup's list, or the
            // per-index reference figures would not line up.
            EXPECT_EQ(got.hero[i].combo_mask, setup.hero.masks[i]);
            // A combo's equity is its weighted share sum divided by its total weight against the
            // villain range.
            const double equity = want.hero_sum[i] / want.hero_weight[i];
            EXPECT_NEAR(got.hero[i].equity, equity, 1e-12 * equity) << i;
        }
        for (std::size_t i = 0; i < got.villain.size(); ++i) {
            const double equity = want.villain_sum[i] / want.villain_weight[i];
            EXPECT_NEAR(got.villain[i].equity, equity, 1e-12 * equity) << i;
        }
        // The aggregate is the total equity sum over the total weight.
        const double aggregate = want.equity_sum / want.weight_sum;
        EXPECT_NEAR(got.hero_aggregate_equity, aggregate, 1e-12 * aggregate);
        EXPECT_TRUE(got.exact);
        EXPECT_EQ(got.trials, 1176u);
        // The one-thread result is kept, and each later thread count must reproduce it exactly.
        if (threads == 1) {
            single = got;
        } else {
            expect_identical_results(got, single);
        }
    }
}

TEST(EquityMatchups, ResultsAreTheSameForEveryThreadCount) {
    struct Case {
        std::string hero;
        std::string villain;
        std::string board;
        GameType game;
        std::int32_t iterations;
    };
    // Enough combos and boards for many sweep blocks and many tally tasks.
    const std::vector<Case> cases = {
        {"QQ+, AKs, AQo, 76s", "22+, A2s+, K9s+, QTs+, JTs, 98s, 87s, AJo+, KQo", "Jd7c2s", GameType::Holdem, 0},
        {"AAKQ", "KKQQ, QQTT", "Jd7c2s", GameType::Plo, 0},
        {"QQ+, AKs, A5s", "22+, A2s+, K2s+, Q2s+, J2s+, A2o+, K9o+", "", GameType::Holdem, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hero + " vs " + c.villain);
        const Range hero = Range::from_string(c.hero, c.game);
        const Range villain = Range::from_string(c.villain, c.game);
        // An iteration count of 0 deals every board, while 3000 samples with seed 11. Each case
        // keeps its options apart from the thread count, so the runs differ only in threads.
        SimulationOptions options = SimulationOptions::mc_seeded(c.iterations, 11);
        options.threads = 1;
        const RangeEquityResult single =
            calculate_range_equity(hero, villain, mask_of(c.board), options, RangeEquityMode::PerCombo);
        // An empty hero list would make the bitwise comparisons pass trivially.
        ASSERT_FALSE(single.hero.empty());
        for (const std::int32_t threads : {2, 3, 16}) {
            SCOPED_TRACE(threads);
            options.threads = threads;
            expect_identical_results(calculate_range_equity(hero, villain, mask_of(c.board), options,
                                                            RangeEquityMode::PerCombo),
                                     single);
        }
    }
}

}  // namespace
