// Pair tallies dealt one pair per class of relabellings against the pair
// tallies played on a cache of every board: the same bits for every thread
// count; and the whole call takes the deals where they are the cheaper way.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "engine/equity/matchups/matchups.h"
#include "engine/equity/matchups/suit_symmetry.h"
#include "engine/equity/range_equity/pair_deals.h"
#include "tests/cpp/matchup_expect.h"
#include "tests/cpp/matchup_setup.h"

using namespace ruvok;
using matchup_reference::expect_same;
using matchup_reference::MatchupCase;
using matchup_reference::side_of;
using matchup_reference::StageSetup;

namespace {

class PairDeals : public ::testing::TestWithParam<MatchupCase> {};

TEST_P(PairDeals, DealtClassesGiveThePairTalliesBits) {
    const StageSetup setup(GetParam());
    const MatchupTotals want = pair_matchups(setup.inputs(1));
    ASSERT_GT(want.weight_sum, 0.0);
    const PairClasses classes = pair_classes(setup.hero, setup.villain, setup.board);
    for (const std::int32_t threads : {1, 2, 3, 16}) {
        SCOPED_TRACE(threads);
        MatchupInputs inputs = setup.evaluated_inputs(threads);
        inputs.boards = {};  // the deals list no boards
        expect_same(dealt_pair_matchups(inputs, classes, 0), want);
    }
}

std::string case_name(const testing::TestParamInfo<MatchupCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(
    Questions, PairDeals,
    testing::Values(
        // Few combos preflop: every relabelling keeps the empty board.
        MatchupCase{"HoldemPreflopComboInBoth", GameType::Holdem, {"AA, KK", 3, true}, {"KK, QQ", 3, true}, "", 0},
        MatchupCase{
            "HoldemPreflopSuitedOnOneSide", GameType::Holdem, {"AsKs, QQ", 2, true}, {"JJ, T9s", 3, false}, "", 0},
        MatchupCase{"HoldemFlopWeightedOverlap",
                    GameType::Holdem,
                    {"QQ+, AKs, AQo, 76s", 1, true},
                    {"JJ+, AQs, KQo, 76s", 1, true},
                    "Jd7c2s",
                    0},
        // Two suits of the board alike: some classes hold several pairs.
        MatchupCase{"HoldemFlopTwoSuitsAlike", GameType::Holdem, {"AK, 76s", 1, true}, {"QQ+", 1, false}, "8c8d2s", 0},
        MatchupCase{"HoldemTurnHeavyBlocking",
                    GameType::Holdem,
                    {"AA, AK, A5s", 1, true},
                    {"AK, A5s, 55", 1, true},
                    "As5d9c2h",
                    0},
        MatchupCase{"HoldemRiverComboInBoth",
                    GameType::Holdem,
                    {"AKs, QQ, 98s", 1, false},
                    {"AKs, 98s, JJ", 1, false},
                    "Ts7s2d3c4h",
                    0},
        MatchupCase{"PloFlop", GameType::Plo, {"AA**", 101, true}, {"KK**, QQ**", 173, true}, "Jd7c2s", 0},
        MatchupCase{"PloTurnComboInBoth", GameType::Plo, {"AK**ds", 29, true}, {"AK**", 31, true}, "AhKd7c2s", 0}),
    case_name);

// The suits of a mask, a bit each.
unsigned suits_of(CardMask mask) {
    unsigned suits = 0;
    for (int suit = 0; suit < SUIT_COUNT; ++suit) {
        if (((mask >> (13 * suit)) & 0x1FFF) != 0) suits |= 1U << suit;
    }
    return suits;
}

TEST(PairDeals, ClassesHoldThePairsThatRelabelIntoEachOther) {
    const ComboList aces = side_of({"AA", 1, false}, GameType::Holdem, 0);
    const ComboList kings = side_of({"KK", 1, false}, GameType::Holdem, 0);
    const PairClasses classes = pair_classes(aces, kings, 0);
    // Aces and kings share two suits, one or none.
    ASSERT_EQ(classes.count(), 3U);
    std::size_t members[3] = {};
    for (const std::uint32_t c : classes.class_of) ++members[c];
    EXPECT_EQ(members[0] + members[1] + members[2], 36U);
    for (std::size_t c = 0; c < 3; ++c) {
        const int shared =
            std::popcount(suits_of(aces.masks[classes.hero[c]]) & suits_of(kings.masks[classes.villain[c]]));
        EXPECT_EQ(members[c], shared == 1 ? 24U : 6U) << shared << " suits shared";
    }
}

struct Choice {
    const char* name;
    const char* hero;
    const char* villain;
    const char* board;
    bool deal;
};

class DealChoices : public ::testing::TestWithParam<Choice> {};

// Narrow ranges preflop are dealt; on a flop, or with one side every hand
// on a flop, the tallies stay cheaper.
TEST_P(DealChoices, TheCheaperWayIsTaken) {
    const Choice& c = GetParam();
    const CardMask board = mask_of(c.board);
    const ComboList hero = side_of({c.hero, 1, false}, GameType::Holdem, board);
    const ComboList villain = side_of({c.villain, 1, false}, GameType::Holdem, board);
    const MatchupPlan plan = plan_matchups(hero, villain, board, GameType::Holdem, true);
    const DealChoice choice = choose_deals(hero, villain, hero.size() + villain.size(), board, GameType::Holdem,
                                           plan.symmetry.permutations.size());
    EXPECT_EQ(choice.deal, c.deal);
}

INSTANTIATE_TEST_SUITE_P(Questions, DealChoices,
                         testing::Values(Choice{"AcesAgainstKingsPreflop", "AA", "KK", "", true},
                                         Choice{"NarrowRangesPreflop", "QQ+, AKs, AKo", "JJ-99, AQs", "", true},
                                         Choice{"AcesAgainstKingsOnAFlop", "AA", "KK", "Jd7c2s", false},
                                         Choice{"WideAgainstNarrowOnAFlop", "top:1", "QQ+, AKs, AKo", "Jd7c2s", false}),
                         [](const testing::TestParamInfo<Choice>& info) { return info.param.name; });

}  // namespace
