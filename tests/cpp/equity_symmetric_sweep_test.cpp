// Suit symmetry in the sweep: which permutations leave a matchup as it is,
// the classes of boards they make, and the sweep on one board per class
// against the pair-by-pair reference.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/equity/completions.h"
#include "engine/equity/matchups/combo_list.h"
#include "engine/equity/matchups/matchups.h"
#include "engine/equity/matchups/suit_symmetry.h"
#include "engine/equity/range_equity/board_list.h"
#include "engine/equity/range_equity/usable_combos.h"
#include "engine/range/range.h"
#include "engine/range/starting_hands.h"
#include "tests/cpp/card_text.h"
#include "tests/cpp/matchup_expect.h"
#include "tests/cpp/matchup_setup.h"
#include "tests/cpp/pairwise_matchups.h"

using namespace ruvok;
using matchup_reference::expect_same;
using matchup_reference::StageSetup;

namespace {

// The range's usable combos with the weights the notation gives them.
ComboList side(const std::string& text, GameType game, CardMask board) {
    return usable_combos(Range::from_string(text, game), board);
}

struct SymmetricCase {
    std::string name;
    GameType game;
    std::string hero;
    std::string villain;
    std::string board;
    std::size_t permutations;  // of the symmetry the case has
};

class SymmetricSweep : public ::testing::TestWithParam<SymmetricCase> {};

void expect_close(const std::vector<double>& got, const std::vector<double>& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-12 * std::abs(want[i])) << what << " " << i;
}

TEST_P(SymmetricSweep, MatchesPairwise) {
    const SymmetricCase& c = GetParam();
    const CardMask board = mask_of(c.board);
    const StageSetup setup(c.game, board, side(c.hero, c.game, board), side(c.villain, c.game, board), 0);
    const SuitSymmetry symmetry = suit_symmetry(setup.hero, setup.villain, board);
    ASSERT_EQ(symmetry.permutations.size(), c.permutations);
    const MatchupTotals want = matchup_reference::pairwise_matchups(setup.inputs(1), setup.cache);
    const MatchupTotals got = symmetric_sweep_matchups(setup.inputs(1), symmetry);
    expect_close(got.hero_weight, want.hero_weight, "hero weight");
    expect_close(got.hero_sum, want.hero_sum, "hero sum");
    expect_close(got.villain_weight, want.villain_weight, "villain weight");
    expect_close(got.villain_sum, want.villain_sum, "villain sum");
    EXPECT_NEAR(got.weight_sum, want.weight_sum, 1e-12 * want.weight_sum);
    EXPECT_NEAR(got.equity_sum, want.equity_sum, 1e-12 * want.equity_sum);
    // Pair tallies on the classes are whole numbers: the reference's figures to the last bit.
    expect_same(symmetric_pair_matchups(setup.inputs(1), symmetry), want);
    // The engine's own choice gives the same figures.
    const MatchupTotals chosen = cheaper_matchups(setup.inputs(1), true);
    expect_close(chosen.hero_sum, want.hero_sum, "chosen hero sum");
    expect_close(chosen.villain_sum, want.villain_sum, "chosen villain sum");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SymmetricSweep,
    ::testing::Values(
        SymmetricCase{"HoldemPreflopPairs", GameType::Holdem, "AA", "KK", "", 24},
        SymmetricCase{"HoldemFlopThreeSuitsAlike", GameType::Holdem, "QQ+:0.7, AKs, 76s:0.3, 22",
                      "TT+, AK:0.4, 22:0.9, 32s", "2c2d2h", 6},
        SymmetricCase{"HoldemTurnTwoPairsOfSuits", GameType::Holdem, "AK, 77, T9s:0.5, 22", "AK:0.3, 88+, A7s",
                      "Ah7hAd7d", 4},
        SymmetricCase{"HoldemRiverOneBoard", GameType::Holdem, "AK, QQ, JTs", "AK:0.3, 99+", "Kc7cKd7d3s", 2},
        SymmetricCase{"HoldemSuitedHandsOfTwoSuits", GameType::Holdem, "AhKh, AsKs, QhQs", "JhJs, ThTs:0.5", "", 4},
        SymmetricCase{"PloFlop", GameType::Plo, "AAKK", "QQJJ:0.6, 2233", "2c2d2h", 6}),
    [](const ::testing::TestParamInfo<SymmetricCase>& info) { return info.param.name; });

// Every villain combo holding the ace of spades weighs a billion times the
// rest: a hero holding it keeps only the light opponents, whose weight a
// sweep's rounded running sums would lose beside the heavy ones.
TEST(EngineMatchups, HeavyBlockedOpponentsKeepTheLightOnesDigits) {
    const CardMask board = mask_of("Tc8d3h2s");
    const ComboList every = usable_combos(generate_top_percent_range(1.0, GameType::Holdem), board);
    ComboList villain = every;
    for (std::size_t i = 0; i < villain.size(); ++i)
        villain.weights[i] = (villain.masks[i] & mask_of("As")) != 0 ? 1.0 : 1e-9;
    const StageSetup setup(GameType::Holdem, board, every, villain, 0);
    const MatchupTotals want = matchup_reference::pairwise_matchups(setup.inputs(1), setup.cache);
    const MatchupTotals got = cheaper_matchups(setup.inputs(1), true);
    expect_close(got.hero_weight, want.hero_weight, "hero weight");
    expect_close(got.hero_sum, want.hero_sum, "hero sum");
    expect_close(got.villain_sum, want.villain_sum, "villain sum");
}

TEST(SuitSymmetry, OnlyPermutationsThatLeaveEverythingAsItIs) {
    const CardMask none = 0;
    EXPECT_EQ(
        suit_symmetry(side("AA", GameType::Holdem, none), side("KK", GameType::Holdem, none), none).permutations.size(),
        24u);
    // One suit's weight differs: the other three still exchange.
    EXPECT_EQ(suit_symmetry(side("AA, AsKs:0.5, AhKh, AdKd, AcKc", GameType::Holdem, none),
                            side("KK", GameType::Holdem, none), none)
                  .permutations.size(),
              6u);
    // A board with every suit different leaves nothing to exchange.
    const CardMask flop = mask_of("Jd7c2s");
    EXPECT_TRUE(suit_symmetry(side("AA", GameType::Holdem, flop), side("KK", GameType::Holdem, flop), flop).trivial());
    // Only the suits a range treats alike exchange.
    EXPECT_EQ(suit_symmetry(side("AhAs, AhAd, AhAc", GameType::Holdem, none), side("KK", GameType::Holdem, none), none)
                  .permutations.size(),
              6u);
}

// Every completion lies in exactly one listed class, and the class sizes are
// the orbit sizes, found here by applying every permutation to every board.
TEST(SuitSymmetry, BoardClassesCoverEveryCompletionOnce) {
    for (const std::string& text : {std::string("2c2d2h"), std::string("Ah7hAd7d"), std::string("")}) {
        SCOPED_TRACE(text);
        const CardMask board = mask_of(text);
        const SuitSymmetry symmetry =
            suit_symmetry(side("AA", GameType::Holdem, board), side("KK", GameType::Holdem, board), board);
        const BoardList list = range_equity_boards(board, 0, 1);
        const std::vector<BoardClass> classes = board_classes(symmetry, board);
        ASSERT_TRUE(std::is_sorted(classes.begin(), classes.end(),
                                   [](const BoardClass& a, const BoardClass& b) { return a.column < b.column; }));
        std::uint64_t members = 0;
        for (const BoardClass& c : classes) members += c.members;
        EXPECT_EQ(members, list.boards.size());
        if (list.boards.size() > 100000) continue;  // preflop: the count above is enough
        std::map<CardMask, std::uint32_t> listed;
        for (const BoardClass& c : classes) listed[list.boards[c.column]] = c.members;
        for (const CardMask full : list.boards) {
            std::vector<CardMask> orbit;
            for (const SuitPermutation& p : symmetry.permutations) orbit.push_back(permute_suits(full, p));
            std::sort(orbit.begin(), orbit.end());
            orbit.erase(std::unique(orbit.begin(), orbit.end()), orbit.end());
            const auto found =
                std::count_if(orbit.begin(), orbit.end(), [&](CardMask b) { return listed.contains(b); });
            ASSERT_EQ(found, 1);
            for (const CardMask b : orbit) {
                if (listed.contains(b)) {
                    EXPECT_EQ(listed[b], orbit.size());
                }
            }
        }
    }
}

// The stages that sum whole numbers take the classes as listed: one board of
// every orbit of completions, with the orbit's size, before the column sort.
// Boards here hold cards of the last suit, which the listing fills last.
TEST(SuitSymmetry, ListedClassesAreTheOrbitsBeforeTheSort) {
    for (const std::string& text : {std::string("2h2s5c"), std::string("Ts9s8d"), std::string("2c2d2h")}) {
        SCOPED_TRACE(text);
        const CardMask board = mask_of(text);
        const SuitSymmetry symmetry =
            suit_symmetry(side("AA", GameType::Holdem, board), side("KK", GameType::Holdem, board), board);
        ASSERT_FALSE(symmetry.trivial());
        const BoardList list = range_equity_boards(board, 0, 1);
        // Each completion's orbit, named by its smallest member, and the orbit's size.
        std::map<CardMask, std::uint32_t> orbit_sizes;
        std::map<CardMask, CardMask> smallest;
        for (const CardMask full : list.boards) {
            std::set<CardMask> images;
            for (const SuitPermutation& p : symmetry.permutations) images.insert(permute_suits(full, p));
            smallest[full] = *images.begin();
            orbit_sizes[*images.begin()] = static_cast<std::uint32_t>(images.size());
        }
        std::vector<BoardClass> listed = listed_board_classes(symmetry, board);
        std::set<CardMask> seen;
        for (const BoardClass& c : listed) {
            const CardMask name = smallest.at(list.boards[c.column]);
            EXPECT_TRUE(seen.insert(name).second) << "orbit listed twice";
            EXPECT_EQ(c.members, orbit_sizes.at(name));
        }
        EXPECT_EQ(seen.size(), orbit_sizes.size());
        std::sort(listed.begin(), listed.end(),
                  [](const BoardClass& a, const BoardClass& b) { return a.column < b.column; });
        const std::vector<BoardClass> sorted = board_classes(symmetry, board);
        ASSERT_EQ(listed.size(), sorted.size());
        for (std::size_t i = 0; i < listed.size(); ++i) EXPECT_EQ(listed[i].column, sorted[i].column);
    }
}

template <class Stage>
void expect_same_for_every_thread_count(Stage stage) {
    const MatchupTotals single = stage(1);
    for (const std::int32_t threads : {2, 3, 16}) {
        SCOPED_TRACE(threads);
        expect_same(stage(threads), single);
    }
}

TEST(SymmetricSweepThreads, SameBitsForEveryThreadCount) {
    // Wide enough for several blocks of board classes.
    const CardMask board = mask_of("2c2d2h");
    const StageSetup setup(GameType::Holdem, board,
                           side("22+:0.5, A2s+, K2o+:0.3, QTs+:0.8, 65s", GameType::Holdem, board),
                           usable_combos(generate_top_percent_range(1.0, GameType::Holdem), board), 0);
    const SuitSymmetry symmetry = suit_symmetry(setup.hero, setup.villain, board);
    ASSERT_FALSE(symmetry.trivial());
    expect_same_for_every_thread_count(
        [&](std::int32_t threads) { return symmetric_sweep_matchups(setup.inputs(threads), symmetry); });
}

TEST(SymmetricPairsThreads, SameBitsForEveryThreadCount) {
    // Preflop, for many tasks of board classes, with two rows only.
    const CardMask board = 0;
    const StageSetup setup(GameType::Holdem, board, side("AhAs", GameType::Holdem, board),
                           side("KhKs", GameType::Holdem, board), 0);
    const SuitSymmetry symmetry = suit_symmetry(setup.hero, setup.villain, board);
    ASSERT_EQ(symmetry.permutations.size(), 4u);
    expect_same_for_every_thread_count(
        [&](std::int32_t threads) { return symmetric_pair_matchups(setup.inputs(threads), symmetry); });
}

}  // namespace
