// The matchup stage with its values evaluated block by block as it plays,
// against the same stage reading a cache of every board filled first (the
// engine's way before): the same bits for every thread count and, in the
// pair tallies, for every split of the board list into blocks.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "engine/equity/matchups/matchups.h"
#include "tests/cpp/matchup_expect.h"
#include "tests/cpp/matchup_setup.h"

using namespace ruvok;
using matchup_reference::expect_same;
using matchup_reference::MatchupCase;
using matchup_reference::StageSetup;

namespace {

constexpr std::int32_t THREADS[] = {1, 2, 3, 16};

class BlockValues : public ::testing::TestWithParam<MatchupCase> {};
class BlockSplits : public ::testing::TestWithParam<MatchupCase> {};

TEST_P(BlockValues, EvaluatedAsPlayedEqualsTheEveryBoardCache) {
    const StageSetup setup(GetParam());
    ASSERT_FALSE(setup.hero.empty());
    ASSERT_FALSE(setup.villain.empty());
    const MatchupTotals want = cheaper_matchups(setup.inputs(1), setup.boards.exact);
    ASSERT_GT(want.weight_sum, 0.0);
    for (const std::int32_t threads : THREADS) {
        SCOPED_TRACE(threads);
        expect_same(cheaper_matchups(setup.evaluated_inputs(threads), setup.boards.exact), want);
    }
}

// The whole list as one block is the pair tallies as they ran over a cache
// of every board; blocks of any size, tile-aligned or not, add up alike.
TEST_P(BlockSplits, PairTalliesGiveTheSameBitsForEveryBlockSplit) {
    const StageSetup setup(GetParam());
    MatchupInputs whole = setup.inputs(1);
    whole.block_boards = setup.boards.boards.size();
    const MatchupTotals want = pair_matchups(whole);
    for (const std::size_t block_boards : {std::size_t{7}, std::size_t{256}, std::size_t{777}, std::size_t{0}}) {
        for (const std::int32_t threads : {1, 3}) {
            SCOPED_TRACE(testing::Message() << block_boards << " boards per block, " << threads << " threads");
            MatchupInputs inputs = setup.evaluated_inputs(threads);
            inputs.block_boards = block_boards;
            expect_same(pair_matchups(inputs), want);
        }
    }
}

std::string case_name(const testing::TestParamInfo<MatchupCase>& info) { return info.param.name; }

// Questions the pair tallies play; the wide ones below take the sweep, and
// the preflop list in blocks of one board would take long.
const auto SPLIT_CASES = testing::Values(
    MatchupCase{"HoldemFlopWeightedOverlap",
                GameType::Holdem,
                {"QQ+, AKs, AQo, 76s", 1, true},
                {"JJ+, AQs, KQo, 76s", 1, true},
                "Jd7c2s",
                0},
    MatchupCase{
        "HoldemTurnHeavyBlocking", GameType::Holdem, {"AA, AK, A5s", 1, true}, {"AK, A5s, 55", 1, true}, "As5d9c2h", 0},
    MatchupCase{"HoldemRiverComboInBoth",
                GameType::Holdem,
                {"AKs, QQ, 98s", 1, false},
                {"AKs, 98s, JJ", 1, false},
                "Ts7s2d3c4h",
                0},
    // Sampled board lists, repeats allowed.
    MatchupCase{"HoldemPreflopSampled", GameType::Holdem, {"QQ+, AKs", 1, true}, {"top:0.2", 1, true}, "", 3000},
    MatchupCase{
        "HoldemFlopSampledManyHeroes", GameType::Holdem, {"top:0.3", 1, true}, {"top:0.25", 1, true}, "Ts8d3c", 600},
    MatchupCase{"PloFlop", GameType::Plo, {"AA**", 101, true}, {"KK**, QQ**", 173, true}, "Jd7c2s", 0},
    MatchupCase{"PloTurnComboInBoth", GameType::Plo, {"AK**ds", 29, true}, {"AK**", 31, true}, "AhKd7c2s", 0},
    MatchupCase{"PloFlopSampled", GameType::Plo, {"AA**", 53, true}, {"KK**, QQ**", 71, true}, "Jd7c2s", 300});

INSTANTIATE_TEST_SUITE_P(Questions, BlockSplits, SPLIT_CASES, case_name);
INSTANTIATE_TEST_SUITE_P(Questions, BlockValues, SPLIT_CASES, case_name);
INSTANTIATE_TEST_SUITE_P(
    Wide, BlockValues,
    testing::Values(
        // Symmetric pair tallies on one board per suit class.
        MatchupCase{"HoldemPreflopPairsSymmetric", GameType::Holdem, {"AA", 1, false}, {"KK", 1, false}, "", 0},
        // The sweep, in whole weight units and in doubles, on a flop and a turn.
        MatchupCase{
            "HoldemFlopSweepEveryCombo", GameType::Holdem, {"top:1.0", 1, false}, {"top:0.5", 1, false}, "Ts8d3c", 0},
        MatchupCase{"HoldemTurnSweepWholeUnits",
                    GameType::Holdem,
                    {"top:0.6", 1, true, true},
                    {"top:0.8", 1, true, true},
                    "Ts8d3c2h",
                    0},
        MatchupCase{"HoldemFlopSweepSuitSymmetric",
                    GameType::Holdem,
                    {"top:0.7", 1, false},
                    {"top:0.9", 1, false},
                    "AsKsQs",
                    0}),
    case_name);

}  // namespace
