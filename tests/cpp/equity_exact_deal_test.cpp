// Exact equity dealt rank by rank against the board-by-board enumeration:
// the same counts and the same figures heads-up. Split-pot equities are
// held to the exact fraction of the counts instead: the board-by-board sums
// of thirds, fifths and so on drift from it by dozens of units in the last
// place on large tables.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/equity/hands/fixed_hands.h"
#include "tests/cpp/board_by_board.h"
#include "tests/cpp/card_text.h"
#include "tests/cpp/shared_tables.h"

namespace {

using ruvok::CardMask;
using ruvok::EquityResult;
using ruvok::GameType;
using ruvok::SimulationOptions;

// One parameterised matchup: its name becomes the test name, each hole text is one seat in order,
// and an empty board text means preflop.
struct DealCase {
    const char* name;
    std::vector<std::string> holes;
    const char* board;
    GameType game;
};

// Converts each hole text to a card mask in the given order, so masks[i] is seat i both here and
// in the results compared against it.
std::vector<CardMask> seats(const std::vector<std::string>& texts) {
    std::vector<CardMask> masks;
    for (const std::string& text : texts) masks.push_back(mask_of(text));
    return masks;
}

// Distance in representable doubles between two non-negative values.
std::uint64_t ulps_apart(double a, double b) {
    // For non-negative finite doubles the bit patterns sort the same way as the values. The
    // difference of the two integers therefore counts the representable doubles between them. For
    // example, 1.0 and the next double above it differ by 1.
    const auto x = std::bit_cast<std::uint64_t>(a);
    const auto y = std::bit_cast<std::uint64_t>(b);
    return x > y ? x - y : y - x;
}

// A seat's average pot share as the exact fraction of the integer counts,
// rounded once: lcm(2..10) pot parts per board keep the numerator whole.
double exact_equity(const board_by_board::Tally& t, std::size_t seat) {
    // 2520 is divisible by every sharer count from 2 to 10. Each share is therefore a whole number
    // of parts: a three-way split gives each sharer 840 parts, and a seven-way split gives 360.
    constexpr std::uint64_t parts = 2520;
    const std::size_t seats = t.wins.size();
    // Each board won alone is worth the whole pot, which is all 2520 parts.
    std::uint64_t numerator = t.wins[seat] * parts;
    // split is one flat table with a row for each sharer count, indexed by sharers * seats + seat.
    // With 3 seats, seat 1's three-way splits sit at 3 * 3 + 1 = 10. Each such board adds 2520 /
    // sharers parts. Rows 0 and 1 are never read.
    for (std::size_t sharers = 2; sharers <= seats; ++sharers)
        numerator += t.split[sharers * seats + seat] * (parts / sharers);
    // The quotient is formed in long double from the integer counts and only then narrowed to
    // double. The comparison below still allows one unit in the last place.
    return static_cast<double>(static_cast<long double>(numerator) / (static_cast<long double>(parts) * t.trials));
}

class ExactDeal : public ::testing::TestWithParam<DealCase> {};

TEST_P(ExactDeal, EqualsBoardByBoard) {
    const DealCase& c = GetParam();
    const std::vector<CardMask> holes = seats(c.holes);
    const CardMask board = mask_of(c.board);
    // The reference walks every board and keeps integer win and split counts per seat. result()
    // turns those counts into the figures the engine's result is checked against.
    const board_by_board::Tally tally = board_by_board::tally(holes, board, c.game);
    const EquityResult expected = board_by_board::result(tally, c.game);
    const EquityResult result = ruvok::calculate_equity(holes, board, SimulationOptions::exact(), c.game);

    // An exact run must report itself as exact and deal exactly as many boards as the enumeration
    // counted.
    ASSERT_TRUE(result.exact);
    ASSERT_EQ(result.trials, expected.trials);
    ASSERT_EQ(result.players.size(), holes.size());
    // The chop rate and the win rates are integer counts over the same board total, so they are
    // compared bit for bit.
    EXPECT_EQ(result.chop_rate, expected.chop_rate);
    // Only two-seat Hold'em holds the equity to the reference's own figure. Every other case uses
    // the exact fraction of the counts, within one unit in the last place.
    const bool heads_up_holdem = c.game == GameType::Holdem && holes.size() == 2;
    for (std::size_t seat = 0; seat < holes.size(); ++seat) {
        EXPECT_EQ(result.players[seat].winrate, expected.players[seat].winrate) << "seat " << seat;
        // With every board dealt there is no sampling, so the standard error must be exactly zero.
        EXPECT_EQ(result.players[seat].std_error, 0.0) << "seat " << seat;
        if (heads_up_holdem) {
            EXPECT_EQ(result.players[seat].equity, expected.players[seat].equity) << "seat " << seat;
        } else {
            EXPECT_LE(ulps_apart(result.players[seat].equity, exact_equity(tally, seat)), 1U) << "seat " << seat;
        }
    }
}

// GoogleTest needs each generated name to be unique and made only of letters, digits and
// underscores, so every case name in the list keeps to that form.
INSTANTIATE_TEST_SUITE_P(
    Matchups, ExactDeal,
    ::testing::Values(
        DealCase{"SuitedAgainstPairNoSharedSuit", {"AhKh", "2c2d"}, "", GameType::Holdem},
        DealCase{"PairAgainstPairSharedSuits", {"AsAh", "KsKh"}, "", GameType::Holdem},
        DealCase{"SuitedAgainstPairSharedSuit", {"AsKs", "QsQd"}, "", GameType::Holdem},
        DealCase{"OffsuitAgainstSuitedConnectors", {"AcKd", "8h7h"}, "", GameType::Holdem},
        DealCase{"MirroredOffsuitHands", {"AcKd", "AdKc"}, "", GameType::Holdem},
        DealCase{"HeadsUpFlopTwoSuits", {"AhKh", "QsQd"}, "2h7h9s", GameType::Holdem},
        DealCase{"ThreeWayMonotoneFlop", {"AhKh", "QhJd", "9c9d"}, "2h7h8h", GameType::Holdem},
        DealCase{"HeadsUpTurnFourSuited", {"AsKd", "QhQd"}, "2s7s9sTs", GameType::Holdem},
        DealCase{"HeadsUpRiver", {"AsKd", "QhQd"}, "2s7s9sTsJc", GameType::Holdem},
        DealCase{"ThreeWayPreflop", {"AcAd", "KsQs", "7h6h"}, "", GameType::Holdem},
        DealCase{"FourWayPreflop", {"AhKh", "2c2d", "QsJs", "9d8d"}, "", GameType::Holdem},
        DealCase{"SixWayPreflop", {"AsKs", "QhQd", "7c6c", "2d2h", "JcTc", "9h8h"}, "", GameType::Holdem},
        DealCase{"TenWayPreflop",
                 {"AsKs", "QhQd", "7c6c", "2d2h", "JcTc", "9h8h", "AdKc", "5s5c", "4h3h", "Td9d"},
                 "",
                 GameType::Holdem},
        DealCase{"ThreeWayDeadHeatFlop", {"2c3d", "2h3s", "2s3c"}, "AhKdQc", GameType::Holdem},
        DealCase{"FourWayDeadHeatTurn", {"2c3d", "2d3c", "2h3h", "4s5c"}, "AsKsQsJd", GameType::Holdem},
        DealCase{"PloHeadsUpFlop", {"AsAhKsKh", "JdTd9c8c"}, "2s7h9d", GameType::Plo},
        DealCase{"PloHeadsUpTurnSuitedBoard", {"AsQsKdKh", "JsTs9c8c"}, "2s7s3dQc", GameType::Plo},
        DealCase{"PloThreeWayMonotoneFlop", {"AsKs2h3h", "QsJsTd9d", "7c7d8c8d"}, "4s5s9s", GameType::Plo},
        DealCase{"PloThreeWayFlop", {"AcKcQhJh", "Td9d8s7s", "6c6h5d5h"}, "KdQs2c", GameType::Plo},
        DealCase{"PloFourWayFlop", {"AcKcQhJh", "Td9d8s7s", "6c6h5d5h", "AsKsQdJd"}, "2s3h4c", GameType::Plo},
        DealCase{
            "PloFourWayDeadHeatTurn", {"2c3c4d5d", "2d3d4c5c", "2h3h4s5s", "6h7h8d9c"}, "AsKsQsJs", GameType::Plo}),
    [](const ::testing::TestParamInfo<DealCase>& info) { return std::string(info.param.name); });

// Counts published for these matchups (shared with the Python tests), every
// preflop board dealt.
TEST(ExactDeal, PublishedPreflopCounts) {
    // Each row supplies the holes, game, boards, wins and ties columns read below. A missing
    // column makes at() throw, which fails the test.
    const std::vector<ruvok::test::TableRow> rows = ruvok::test::read_shared_table("published_equity_counts.csv");
    // An empty table would let the loop pass without checking anything.
    ASSERT_FALSE(rows.empty());
    for (const ruvok::test::TableRow& row : rows) {
        SCOPED_TRACE(row.at("holes"));
        // A board mask of 0 holds no cards, so every preflop board is dealt.
        const EquityResult result =
            ruvok::calculate_equity(seats(ruvok::test::split_field(row.at("holes"), ' ')), 0,
                                    SimulationOptions::exact(), ruvok::test::game_named(row.at("game")));
        const std::uint64_t boards = std::stoull(row.at("boards"));
        EXPECT_EQ(result.trials, boards);
        // The win rate times the board count is rounded back to a whole count, and only seat 0 is
        // checked against the published wins.
        EXPECT_EQ(std::llround(result.players[0].winrate * static_cast<double>(boards)), std::stoll(row.at("wins")));
        // Ties come from the chop rate in the same way, as a count of boards with a split pot.
        EXPECT_EQ(std::llround(result.chop_rate * static_cast<double>(boards)), std::stoll(row.at("ties")));
    }
}

}  // namespace
