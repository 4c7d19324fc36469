/*
 * Tests the judge functions. best_value_winners turns packed values into one bit per seat holding
 * the largest non-zero value, and winner_indices expands such a mask into ascending seat numbers.
 * The list, mask and "masks" forms of the Hold'em and PLO judges are checked several ways: against
 * a shared showdown table, against the reference evaluator on random deals, at player limits, and
 * on the exact message of the first failing input check.
 */
#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/eval/judge.h"
#include "tests/cpp/eval_reference.h"
#include "tests/cpp/shared_tables.h"

namespace ruvok {
namespace {

using test::expect_error;
using test::mask_of;
using test::reference_best;

// Parses each hand string with mask_of and keeps the order, so an index equals a seat.
std::vector<CardMask> masks_of(const std::vector<std::string>& hands) {
    std::vector<CardMask> out;
    for (const std::string& hand : hands) out.push_back(mask_of(hand));
    return out;
}

TEST(Judge, BestValueWinnersMarksEveryHolderOfTheLargestValue) {
    struct Case {
        std::vector<PackedHandValue> values;
        WinnerMask winners;
    };
    // An empty list and all-zero values give no winners, so a zero value counts as no hand. Ties
    // set every tied bit: {0x550000,0x560000,0x560000,0x100000} gives 0b0110 for seats 1 and 2.
    // {0x0,0x10} gives 0b10 because 0x10 beats zero.
    const std::vector<Case> cases = {
        {{}, 0},
        {{0, 0, 0}, 0},  // no hand, no winner
        {{0x100000}, 0b1},
        {{0x200000, 0x300000, 0x100000}, 0b010},
        {{0x550000, 0x560000, 0x560000, 0x100000}, 0b0110},
        {{0x9E0000, 0x9E0000}, 0b11},
        {{0x0, 0x10}, 0b10},
    };
    for (const Case& c : cases) EXPECT_EQ(best_value_winners(c.values), c.winners);
    // Thirty-two equal values set every bit of the 32-bit WinnerMask.
    std::vector<PackedHandValue> thirty_two(32, 0x777000);
    EXPECT_EQ(best_value_winners(thirty_two), 0xFFFFFFFFU);
}

TEST(Judge, WinnerIndicesAscending) {
    EXPECT_EQ(winner_indices(0), std::vector<int>{});
    EXPECT_EQ(winner_indices(0b1011), (std::vector<int>{0, 1, 3}));
    // The top bit of the mask comes back as seat 31.
    EXPECT_EQ(winner_indices(0x80000000U), std::vector<int>{31});
}

// The showdowns shared with the Python tests, each asked of every form of
// the game's judge: winner list, winner bits and the mask-list checks.
void expect_shared_showdowns(const std::string& game) {
    // Counting the matching rows makes the test fail when no row names the game, instead of
    // passing with nothing checked.
    int showdowns = 0;
    for (const test::TableRow& row : test::read_shared_table("showdowns.csv")) {
        if (row.at("game") != game) continue;
        SCOPED_TRACE(row.at("hands"));
        // The hands column holds one hole per seat, separated by '|'. The winners column holds
        // space-separated seats that build both the expected list and its mask, so "0 2" gives
        // {0,2} and 0b101.
        const std::vector<CardMask> holes = masks_of(test::split_field(row.at("hands"), '|'));
        const CardMask board = mask_of(row.at("board"));
        std::vector<int> winners;
        WinnerMask bits = 0;
        for (const std::string& seat : test::split_field(row.at("winners"), ' ')) {
            winners.push_back(std::stoi(seat));
            bits |= WinnerMask{1} << winners.back();
        }
        // All three forms of the game's judge must agree on every row.
        if (game == "plo") {
            EXPECT_EQ(judge_plo(holes, board), winners);
            EXPECT_EQ(judge_plo_mask(holes, board), bits);
            EXPECT_EQ(judge_plo_masks(holes, board), winners);
        } else {
            EXPECT_EQ(judge_holdem(holes, board), winners);
            EXPECT_EQ(judge_holdem_mask(holes, board), bits);
            EXPECT_EQ(judge_holdem_masks(holes, board), winners);
        }
        ++showdowns;
    }
    EXPECT_GT(showdowns, 0) << "no " << game << " showdowns in the table";
}

TEST(Judge, HoldemShowdowns) { expect_shared_showdowns("holdem"); }

TEST(Judge, PloShowdowns) { expect_shared_showdowns("plo"); }

// Random showdowns against a winner list built from the reference evaluator.
TEST(Judge, RandomHoldemShowdownsMatchTheReference) {
    std::mt19937_64 rng(5);
    for (int trial = 0; trial < 2000; ++trial) {
        const std::array<int, 52> deck = test::shuffled_deck(rng);
        // Player counts cycle from 2 to 10. The board takes deck positions 0 to 4 and seat p takes
        // positions 5+2p and 6+2p, so ten players use 25 cards with no overlap.
        const std::size_t players = 2 + static_cast<std::size_t>(trial) % 9;
        const CardMask board = test::mask_of_ids(deck, 0, 5);
        std::vector<CardMask> holes(players, 0);
        std::vector<std::uint32_t> values;
        for (std::size_t p = 0; p < players; ++p) {
            holes[p] = test::mask_of_ids(deck, 5 + 2 * p, 2);
            values.push_back(reference_best(board | holes[p]));
        }
        // The expected winners are every seat tied at the reference maximum, listed in ascending
        // seat order.
        const std::uint32_t best = *std::max_element(values.begin(), values.end());
        std::vector<int> expected;
        for (std::size_t p = 0; p < players; ++p) {
            if (values[p] == best) expected.push_back(static_cast<int>(p));
        }
        ASSERT_EQ(judge_holdem(holes, board), expected);
    }
}

// An empty player list returns no winners before the board is examined. A zero board and a
// one-card board both pass here, although the table below shows judge_holdem and judge_plo check
// the board first.
TEST(Judge, EmptyPlayerListsGiveNoWinnersBeforeAnyCheck) {
    EXPECT_EQ(judge_holdem_mask({}, 0), 0U);
    EXPECT_EQ(judge_plo_mask({}, 0), 0U);
    EXPECT_EQ(judge_holdem_masks({}, 0), std::vector<int>{});  // even with no board
    EXPECT_EQ(judge_plo_masks({}, mask_of("2c")), std::vector<int>{});
}

TEST(Judge, TooManyPlayers) {
    const CardMask board = mask_of("2c 3c 4c");
    std::vector<CardMask> eleven;
    // Eleven disjoint two-card holes at ids 10 to 31, one more than Hold'em allows. The list form
    // reports the same message as judge_holdem_mask. Dropping one seat leaves ten, which passes.
    for (int p = 0; p < 11; ++p) eleven.push_back(CardMask{1} << (10 + 2 * p) | CardMask{1} << (11 + 2 * p));
    expect_error<std::runtime_error>([&] { judge_holdem(eleven, board); }, "judge_holdem_mask: too many players");
    expect_error<std::runtime_error>([&] { judge_holdem_mask(eleven, board); }, "judge_holdem_mask: too many players");
    eleven.pop_back();
    EXPECT_NO_THROW(judge_holdem(eleven, board));
    // Thirty-three identical PLO holes hit the seat limit. The first 32 of them return all bits
    // set with no overlap error, so judge_plo_mask allows 32 seats and does not reject holes
    // repeated across seats.
    const std::vector<CardMask> thirty_three(33, mask_of("As Ks Qs Js"));
    expect_error<std::runtime_error>([&] { judge_plo_mask(thirty_three, board); }, "judge_plo_mask: too many players");
    EXPECT_EQ(judge_plo_mask(std::span(thirty_three).first(32), board), 0xFFFFFFFFU);
}

// One row of the failure table. The plo field picks judge_plo or judge_holdem.
struct FailureCase {
    const char* name;
    bool plo;
    std::vector<CardMask> players;
    CardMask board;
    const char* message;
};

class JudgeFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(JudgeFailures, ReportTheFirstFailingCheck) {
    const FailureCase& c = GetParam();
    expect_error<std::runtime_error>([&] { c.plo ? judge_plo(c.players, c.board) : judge_holdem(c.players, c.board); },
                                     c.message);
}

// kBoard is ids 0 to 2, and kHigh is bit 60, above the deck.
const CardMask kBoard = (CardMask{1} << 0) | (CardMask{1} << 1) | (CardMask{1} << 2);  // 2c 3c 4c
const CardMask kHigh = CardMask{1} << 60;

// The rows pin the check order. Board size comes before the player count, so no players on a short
// board reports the board. The player count comes before hole counts. Hole counts come before
// overlap: 0x3000 and 0x7000 share bits, yet the three-card hole is reported. 0x7000<<3 is ids 15
// to 17, three disjoint cards. High bits on a board or a PLO hole are not counted as cards.
INSTANTIATE_TEST_SUITE_P(
    Table, JudgeFailures,
    ::testing::Values(
        FailureCase{"HoldemShortBoard", false, {0x3000}, 0x3, "judge (Hold'em) requires 3 to 5 board cards"},
        FailureCase{"HoldemLongBoard", false, {0x3000}, 0x3F, "judge (Hold'em) requires 3 to 5 board cards"},
        FailureCase{"HoldemBoardBeforePlayers", false, {}, 0x3, "judge (Hold'em) requires 3 to 5 board cards"},
        FailureCase{
            "HoldemHighBitsNotCards", false, {0x3000}, 0x3 | kHigh, "judge (Hold'em) requires 3 to 5 board cards"},
        FailureCase{"HoldemNoPlayers", false, {}, kBoard, "judge (Hold'em) requires at least one player"},
        FailureCase{"HoldemOneCard", false, {0x1000}, kBoard, "judge (Hold'em): invalid hole card count"},
        FailureCase{
            "HoldemThreeCards", false, {0x3000, 0x7000 << 3}, kBoard, "judge (Hold'em): invalid hole card count"},
        FailureCase{"HoldemBoardOverlap", false, {0x1001}, kBoard, "judge (Hold'em): overlapping cards"},
        FailureCase{"HoldemPlayerOverlap", false, {0x3000, 0x6000}, kBoard, "judge (Hold'em): overlapping cards"},
        FailureCase{
            "HoldemCountBeforeOverlap", false, {0x3000, 0x7000}, kBoard, "judge (Hold'em): invalid hole card count"},
        FailureCase{"PloShortBoard", true, {}, 0x1, "judge (PLO) requires 3 to 5 board cards"},
        FailureCase{"PloNoPlayers", true, {}, kBoard, "judge (PLO) requires at least one player"},
        FailureCase{"PloTwoCards", true, {0x3000}, kBoard, "judge (PLO): invalid hole card count"},
        FailureCase{"PloHighBitsDoNotCount", true, {0x7000 | kHigh}, kBoard, "judge (PLO): invalid hole card count"},
        FailureCase{"PloOverlap", true, {0xF000, 0x1E000}, kBoard, "judge (PLO): overlapping cards"}),
    [](const auto& info) { return std::string(info.param.name); });

// The "masks" forms have their own messages. A hole holding only bit 60 counts as empty, so bits
// above the deck are cleared before counting. A second player with three cards fails the
// per-player count.
TEST(Judge, MaskListChecks) {
    const CardMask board = mask_of("2c 3c 4c");
    expect_error<std::runtime_error>([&] { judge_holdem_masks(masks_of({"As Ks"}), mask_of("2c 3c")); },
                                     "judge_holdem_masks expects 3 to 5 board cards");
    expect_error<std::runtime_error>([&] { judge_holdem_masks(std::vector<CardMask>{kHigh}, board); },
                                     "judge_holdem_masks: player hole mask is empty");
    expect_error<std::runtime_error>([&] { judge_plo_masks(masks_of({"As Ks Qs Js"}), mask_of("2c 3c 4c 5c 6c 7c")); },
                                     "judge_plo_masks expects 3 to 5 board cards");
    expect_error<std::runtime_error>(
        [&] {
            judge_plo_masks(masks_of({"As Ks Qs Js", "Ad Kd Qd"}), board);
        },
        "judge_plo_masks: each player must have exactly 4 hole cards in mask");
    // Bits above the deck are dropped, not counted.
    EXPECT_EQ(judge_plo_masks(std::vector<CardMask>{mask_of("As Ks Qs Js") | kHigh}, board | kHigh),
              std::vector<int>{0});
}

}  // namespace
}  // namespace ruvok
