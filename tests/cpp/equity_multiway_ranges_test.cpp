// Multiway range equity: exact runs against a brute-force reference and the
// figures another exact calculator publishes, sampled runs against exact
// figures, the same bits on any thread count and split, and the checks.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/equity/multiway_ranges/multiway_ranges.h"
#include "engine/equity/multiway_ranges/split_multiway_ranges.h"
#include "engine/range/range.h"
#include "engine/workers/chunks.h"
#include "tests/cpp/card_text.h"
#include "tests/cpp/eval_reference.h"
#include "tests/cpp/multiway_ranges_reference.h"

namespace {

using ruvok::CardMask;
using ruvok::GameType;
using ruvok::MultiwayRangeResult;
using ruvok::Range;
using ruvok::SimulationOptions;

// A seat: range text, and whether its combos weigh 1, 2, 3 in turn instead of 1.
struct SeatText {
    std::string range;
    // When set, the combos weigh 1, 2, 3 in turn instead of 1.
    bool weighted = false;
};

// "random" stands for every combo of the game. Any other text is parsed as a range.
std::vector<Range> ranges_of(const std::vector<SeatText>& seats, GameType game) {
    std::vector<Range> ranges;
    for (const SeatText& seat : seats) {
        const Range parsed = seat.range == "random" ? Range::all(game) : Range::from_string(seat.range, game);
        std::vector<ruvok::Combo> combos(parsed.combos().begin(), parsed.combos().end());
        if (seat.weighted) {
            // The weights cycle by position: combos 0 to 5 get 1, 2, 3, 1, 2, 3. They stay whole
            // numbers, which the brute-force reference needs.
            for (std::size_t i = 0; i < combos.size(); ++i) combos[i].weight = static_cast<double>(1 + i % 3);
        }
        // The range is rebuilt from the reweighted copies, since the parsed range's combos are
        // only read here.
        ranges.emplace_back(std::move(combos), game);
    }
    return ranges;
}

// The pointers point into ranges, so that vector must outlive every use of the result and must not
// grow while it is in use.
std::vector<const Range*> pointers(const std::vector<Range>& ranges) {
    std::vector<const Range*> out;
    for (const Range& range : ranges) out.push_back(&range);
    return out;
}

// A target of 0.0 sets no standard-error goal. A non-zero target requires Monte Carlo iterations,
// as the checks test below.
MultiwayRangeResult run(const std::vector<Range>& ranges, CardMask board, CardMask dead,
                        const SimulationOptions& options, double target = 0.0) {
    return ruvok::calculate_multiway_range_equity(pointers(ranges), board, dead, options, target);
}

SimulationOptions exact_on(std::int32_t threads) {
    SimulationOptions options = SimulationOptions::exact();
    options.threads = threads;
    return options;
}

SimulationOptions seeded_on(std::int32_t iterations, std::uint64_t seed, std::int32_t threads) {
    SimulationOptions options = SimulationOptions::mc_seeded(iterations, seed);
    options.threads = threads;
    return options;
}

// Every seat field and the deal count must match bit for bit, not merely within a tolerance.
void expect_same_bits(const MultiwayRangeResult& a, const MultiwayRangeResult& b) {
    ASSERT_EQ(a.seats.size(), b.seats.size());
    EXPECT_EQ(a.deals, b.deals);
    for (std::size_t s = 0; s < a.seats.size(); ++s) {
        EXPECT_EQ(a.seats[s].equity, b.seats[s].equity) << "seat " << s;
        EXPECT_EQ(a.seats[s].win, b.seats[s].win) << "seat " << s;
        EXPECT_EQ(a.seats[s].tie, b.seats[s].tie) << "seat " << s;
        EXPECT_EQ(a.seats[s].std_error, b.seats[s].std_error) << "seat " << s;
    }
}

struct BruteCase {
    const char* name;
    GameType game;
    std::vector<SeatText> seats;
    const char* board;
    const char* dead;
};

class MultiwayRangesBrute : public ::testing::TestWithParam<BruteCase> {};

TEST_P(MultiwayRangesBrute, EqualsEveryDealOnEveryBoardOnAnyThreadCount) {
    const BruteCase& c = GetParam();
    const std::vector<Range> ranges = ranges_of(c.seats, c.game);
    std::vector<std::vector<multiway_reference::WeightedCombo>> seats;
    for (const Range& range : ranges) {
        std::vector<multiway_reference::WeightedCombo> combos;
        // The reference takes integer weights. ranges_of only produces 1, 2 or 3, so the cast
        // loses nothing.
        for (const ruvok::Combo& combo : range.combos())
            combos.push_back({combo.mask, static_cast<std::uint64_t>(combo.weight)});
        seats.push_back(std::move(combos));
    }
    const CardMask board = mask_of(c.board);
    const CardMask dead = mask_of(c.dead);
    // The final argument tells the reference to play PLO hands.
    const multiway_reference::Tallies expected =
        multiway_reference::brute_force(seats, board, dead, c.game == GameType::Plo);
    const MultiwayRangeResult one = run(ranges, board, dead, exact_on(1));
    EXPECT_TRUE(one.exact);
    EXPECT_EQ(one.deals, expected.deals);
    const auto weight = static_cast<double>(expected.weight);
    for (std::size_t s = 0; s < seats.size(); ++s) {
        // The reference counts pot shares in whole units, SHARE_UNITS per pot. Dividing by
        // SHARE_UNITS gives pots, and dividing again by the total weight gives the equity.
        const double share = static_cast<double>(expected.share_units[s]) / multiway_reference::SHARE_UNITS;
        // The reference works in integers and the engine in doubles, so 1e-12 allows for the
        // engine's rounding.
        EXPECT_NEAR(one.seats[s].equity, share / weight, 1e-12) << "seat " << s;
        EXPECT_NEAR(one.seats[s].win, static_cast<double>(expected.won_alone[s]) / weight, 1e-12) << "seat " << s;
        EXPECT_NEAR(one.seats[s].tie, static_cast<double>(expected.tied[s]) / weight, 1e-12) << "seat " << s;
        EXPECT_EQ(one.seats[s].std_error, 0.0);
    }
    // Every other thread count must reproduce the single-thread exact run to the bit.
    for (const std::int32_t threads : {2, 3, 16}) expect_same_bits(run(ranges, board, dead, exact_on(threads)), one);
}

// The long dead lists remove most of the deck, which leaves few deals and boards for the brute
// force to walk.
INSTANTIATE_TEST_SUITE_P(
    Cases, MultiwayRangesBrute,
    ::testing::Values(
        BruteCase{"river_three_overlapping",
                  GameType::Holdem,
                  {{"AK, QQ+"}, {"AQs, JJ-TT", true}, {"KQ, AJs"}},
                  "Ah7c2d9s3h",
                  ""},
        BruteCase{"turn_four_seats_dead",
                  GameType::Holdem,
                  {{"AsKh"}, {"QQ, JJ", true}, {"T9s, 98s, AQ"}, {"22-55"}},
                  "Ks9d4c2h",
                  "Qh3c"},
        BruteCase{"turn_range_on_board",
                  GameType::Holdem,
                  {{"KK+, AK", true}, {"K9s+, 99"}, {"random"}},
                  "Kd9s4c7h",
                  "AcAd2c3c4d5d6d7d8d9dTdJdQd2s3s4s5s6s7s8sTsJsQs"},
        BruteCase{"flop_fixed_hand",
                  GameType::Holdem,
                  {{"AsAh"}, {"KdKc, QdQc"}, {"JcTc, Jh9h", true}},
                  "2c7d9h",
                  "3s4s5s6s8s2d3d4d5d6d8d2h3h4h5h6h8h"},
        BruteCase{"preflop_fixed_hands",
                  GameType::Holdem,
                  {{"AsAh"}, {"KsKh, KdKc"}, {"QdQc"}},
                  "",
                  "2c3c4c5c6c7c8c9c2d3d4d5d6d7d8d9d2h3h4h5h6h7h8h9h2s3s4s5s"},
        // A wide last seat after one tuple a board: met by rank pairs, on boards of three and four of a suit.
        BruteCase{
            "flop_wide_last_seat", GameType::Holdem, {{"AsAh"}, {"KdQd"}, {"random"}}, "2d7d9h", "3s4s5s6s8s3c4c"},
        BruteCase{"turn_weighted_wide_last_seat", GameType::Holdem, {{"AsAh"}, {"random", true}}, "2d7d9dJc", "Qd"},
        BruteCase{"river_one_suit", GameType::Holdem, {{"AsAh, 8d6d"}, {"random"}}, "2d7d9dJdKd", ""},
        // Suit-symmetric seats: one board per class of relabelled suits.
        BruteCase{"preflop_symmetric",
                  GameType::Holdem,
                  {{"AA"}, {"KK"}, {"QQ"}},
                  "",
                  "2c3c4c5c6c7c8c9cTc2d3d4d5d6d7d8d9dTd2h3h4h5h6h7h8h9hTh2s3s4s5s6s7s8s9sTs"},
        BruteCase{"preflop_partly_symmetric",
                  GameType::Holdem,
                  {{"AsAh"}, {"KK"}, {"QQ, JJ"}},
                  "",
                  "2c3c4c5c6c7c8c9c2d3d4d5d6d7d8d9d2h3h4h5h6h7h8h9h2s3s4s5s6s7s8s9s"},
        BruteCase{"plo_river_three",
                  GameType::Plo,
                  {{"AsKsQhJh, AcKdQd2c"}, {"TsTh9c9d", true}, {"8c8d7h6h, AhAd5c5s"}},
                  "Qs9s8s4c2h",
                  ""},
        BruteCase{"plo_turn_four",
                  GameType::Plo,
                  {{"AsKsQhJh"}, {"TsTh9c9d, AcAd3c3d"}, {"8c8d7h6h"}, {"5c5d4h4s, 6c6d2s2d", true}},
                  "Qs9s8s4c",
                  "Kh"}),
    [](const ::testing::TestParamInfo<BruteCase>& info) { return std::string(info.param.name); });

// equity may list fewer seats than seats: only the listed ones are checked, as in the last case,
// which checks seat 0 alone.
struct PeerCase {
    std::vector<std::string> seats;
    const char* board;
    const char* dead;
    std::vector<double> equity;
};

class MultiwayRangesPeer : public ::testing::TestWithParam<PeerCase> {};

TEST_P(MultiwayRangesPeer, ReproducesPublishedExactFigures) {
    const PeerCase& c = GetParam();
    std::vector<SeatText> seats;
    for (const std::string& text : c.seats) seats.push_back({text});
    // Threads 0 is passed through as given, and the figures must not depend on it.
    const MultiwayRangeResult result =
        run(ranges_of(seats, GameType::Holdem), mask_of(c.board), mask_of(c.dead), exact_on(0));
    ASSERT_EQ(result.seats.size(), c.seats.size());
    // The published figures have ten decimals, so they are held to 1e-9.
    for (std::size_t s = 0; s < c.equity.size(); ++s) EXPECT_NEAR(result.seats[s].equity, c.equity[s], 1e-9) << s;
}

INSTANTIATE_TEST_SUITE_P(
    Figures, MultiwayRangesPeer,
    ::testing::Values(
        PeerCase{{"AA", "KK", "QQ"}, "", "", {0.6697932914, 0.1774573215, 0.1527493871}},
        PeerCase{{"AKs", "QQ", "JJ"}, "", "", {0.3883790114, 0.4359588470, 0.1756621417}},
        // Published as "TT-77", but these are the figures of TT alone: that calculator
        // reads the dash of pairs so. TT-77 itself comes out 0.6974861442, 0.1839142311,
        // 0.1185996247, as a seeded run agrees.
        PeerCase{{"JJ+, AK", "TT", "random"}, "Ks7d2c", "", {0.7898942274, 0.0755323970, 0.1345733756}},
        PeerCase{{"QQ+, AKs, AcQc", "A2s+", "random"}, "2c4c5h", "Jc", {0.4735525164, 0.3078226605, 0.2186248231}},
        PeerCase{{"AsAh", "random"}, "", "Kc", {0.8510219957}}));

// An overlapping three-way question on the turn, exact and sampled.
std::vector<Range> overlapping_ranges() {
    // Seat 0 is weighted 1, 2, 3 in turn, and seat 2 holds every combo, so the seats' combos share
    // cards.
    return ranges_of({{"AK, QQ+", true}, {"AQs, KQs, JJ"}, {"random"}}, GameType::Holdem);
}

// If the estimate is unbiased and its standard error is right, each z-score is roughly standard
// normal. The mean of 30 of them then has a spread of 1 / sqrt(30), so the bound 3 / sqrt(30),
// about 0.55, is three of those spreads.
TEST(MultiwayRangesSampled, ZScoresOfThirtySeedsShowNoBias) {
    const std::vector<Range> ranges = overlapping_ranges();
    const CardMask board = mask_of("Qh7c2dJs");
    const MultiwayRangeResult exact = run(ranges, board, 0, exact_on(0));
    double z_sum = 0.0;
    constexpr int SEEDS = 30;
    for (int seed = 1; seed <= SEEDS; ++seed) {
        const MultiwayRangeResult sampled =
            run(ranges, board, 0, seeded_on(20000, static_cast<std::uint64_t>(seed), 0));
        EXPECT_FALSE(sampled.exact);
        // Without a target, a sampled run deals exactly the requested number of iterations.
        EXPECT_EQ(sampled.deals, 20000u);
        z_sum += (sampled.seats[0].equity - exact.seats[0].equity) / sampled.seats[0].std_error;
    }
    EXPECT_LT(std::abs(z_sum / SEEDS), 3.0 / std::sqrt(static_cast<double>(SEEDS)));
}

TEST(MultiwayRangesSampled, SameBitsOnEveryThreadCountAndSplit) {
    const std::vector<Range> ranges = overlapping_ranges();
    const CardMask board = mask_of("Qh7c2d");
    const MultiwayRangeResult one = run(ranges, board, mask_of("As"), seeded_on(300000, 7, 1));
    for (const std::int32_t threads : {2, 3, 16})
        expect_same_bits(run(ranges, board, mask_of("As"), seeded_on(300000, 7, threads)), one);
    const std::vector<const Range*> seats = pointers(ranges);
    // The pieces are tallied with two threads while the whole run used one, so the match also
    // shows the pieces do not depend on threads.
    const SimulationOptions options = seeded_on(300000, 7, 2);
    const std::size_t chunks = ruvok::multiway_split_pieces(seats, board, mask_of("As"), options);
    // This question splits into 5 pieces, which the three ranges below cover with no gap or
    // overlap: 0 to 2, 2 to 3 and 3 to 5.
    ASSERT_EQ(chunks, 5u);
    std::vector<ruvok::MultiwayTally> pieces;
    for (const auto& [first, last] : {std::pair{0, 2}, std::pair{2, 3}, std::pair{3, 5}}) {
        for (const auto& piece : ruvok::multiway_piece_tallies(seats, board, mask_of("As"), options, first, last))
            pieces.push_back(piece);
    }
    // The merge flag is false for sampled pieces and true for exact ones, matching the kind of run
    // they came from.
    expect_same_bits(ruvok::merge_multiway_pieces(pieces, false), one);
}

TEST(MultiwayRangesExact, SplitIntoUnitsMergesToTheWholeRun) {
    const std::vector<Range> ranges = ranges_of({{"AK, QQ+", true}, {"AQs, KQs, JJ"}, {"T9s, 88"}}, GameType::Holdem);
    const CardMask board = mask_of("Qh7c2d");
    const MultiwayRangeResult whole = run(ranges, board, 0, exact_on(1));
    const std::vector<const Range*> seats = pointers(ranges);
    // More than three units makes both halves of the split at 3 non-empty. Those halves are
    // tallied on 3 threads and on 1 thread.
    const std::size_t units = ruvok::multiway_split_pieces(seats, board, 0, exact_on(0));
    ASSERT_GT(units, 3u);
    std::vector<ruvok::MultiwayTally> pieces = ruvok::multiway_piece_tallies(seats, board, 0, exact_on(3), 0, 3);
    for (const auto& piece : ruvok::multiway_piece_tallies(seats, board, 0, exact_on(1), 3, units))
        pieces.push_back(piece);
    expect_same_bits(ruvok::merge_multiway_pieces(pieces, true), whole);
}

TEST(MultiwayRangesSampled, TargetPrecisionStopsEarlyAtTheSameChunk) {
    const std::vector<Range> ranges = overlapping_ranges();
    const CardMask board = mask_of("Qh7c2d");
    // The run stops once every seat's standard error is at most 0.002, which must happen well
    // before 5,000,000 deals.
    const MultiwayRangeResult one = run(ranges, board, 0, seeded_on(5000000, 3, 1), 0.002);
    EXPECT_LT(one.deals, 5000000u);
    // Stopping is checked only at chunk boundaries, so the deal count is a whole number of chunks.
    EXPECT_EQ(one.deals % ruvok::CHUNK_TRIALS, 0u);
    for (const auto& seat : one.seats) EXPECT_LE(seat.std_error, 0.002);
    // Three threads must stop at the same chunk and give the same bits as one thread.
    expect_same_bits(run(ranges, board, 0, seeded_on(5000000, 3, 3), 0.002), one);
}

TEST(MultiwayRangesChecks, RefuseBadQuestionsWithTheirMessages) {
    using ruvok::test::expect_error;
    const std::vector<Range> holdem = ranges_of({{"AA"}, {"KK"}, {"QQ"}}, GameType::Holdem);
    const std::string op = "calculate_multiway_range_equity: ";
    expect_error<std::invalid_argument>([&] { run(ranges_of({{"AA"}}, GameType::Holdem), 0, 0, exact_on(1)); },
                                        op + "at least 2 seats are needed, got 1");
    std::vector<SeatText> eleven(11, SeatText{"random"});
    expect_error<std::invalid_argument>([&] { run(ranges_of(eleven, GameType::Holdem), 0, 0, exact_on(1)); },
                                        op + "11 seats, but Hold'em seats at most 10");
    std::vector<Range> mixed = ranges_of({{"AA"}, {"KK"}}, GameType::Holdem);
    mixed.push_back(Range::from_string("AAKK", GameType::Plo));
    // Seats are counted from 1 in messages: the PLO range appended at index 2 is reported as seat
    // 3.
    expect_error<std::invalid_argument>([&] { run(mixed, 0, 0, exact_on(1)); },
                                        op + "seat 3's range is PLO but seat 1's is Hold'em; every seat must be the "
                                             "same game");
    expect_error<std::runtime_error>([&] { run(holdem, mask_of("2c3c"), 0, exact_on(1)); },
                                     op + "board must have 0 (preflop) or 3-5 (flop/turn/river) cards");
    expect_error<std::invalid_argument>([&] { run(holdem, mask_of("2c3c4c"), mask_of("Jc3c"), exact_on(1)); },
                                        op + "dead card 3c is on the board");
    // The board's Ac and the dead As and Ad leave only Ah, so no AA combo survives for seat 1.
    expect_error<std::invalid_argument>([&] { run(holdem, mask_of("Ac3c4c"), mask_of("AsAd"), exact_on(1)); },
                                        op + "seat 1's range is empty after the board and dead cards");
    expect_error<std::invalid_argument>(
        [&] {
            // Three seats of AA and one of AKs need at least seven aces, but the deck holds four.
            run(ranges_of({{"AA"}, {"AKs"}, {"AA"}, {"AA"}}, GameType::Holdem), 0, 0, exact_on(1));
        },
        op + "the seats' ranges can never be dealt together: every deal of one combo per seat shares a card");
    // Ten seats of four ranks hold at most eight pairs: refused without walking every way to deal them.
    std::vector<SeatText> crowded(10, SeatText{"AA, KK, QQ, JJ, AK, QJ"});
    expect_error<std::invalid_argument>(
        [&] { run(ranges_of(crowded, GameType::Holdem), 0, 0, exact_on(1)); },
        op + "the seats' ranges can never be dealt together: every deal of one combo per seat shares a card");
    std::vector<SeatText> twelve(12, SeatText{"random"});
    // Twelve PLO seats of four cards each take 48 cards, and a five-card board makes 53.
    expect_error<std::invalid_argument>([&] { run(ranges_of(twelve, GameType::Plo), 0, 0, exact_on(1)); },
                                        op + "the seats' hole cards and the board need 53 cards but only 52 are live");
    // A negative iteration count is refused as a runtime_error, not as an invalid_argument.
    expect_error<std::runtime_error>([&] { run(holdem, 0, 0, SimulationOptions::mc_seeded(-1, 1)); },
                                     op + "iterations must be >= 0");
    expect_error<std::invalid_argument>([&] { run(holdem, 0, 0, exact_on(1), 0.01); },
                                        op + "target_std_error needs Monte Carlo iterations (iterations > 0)");
}

TEST(MultiwayRangesChecks, StopRequestedBeforeTheRunCancelsIt) {
    const std::vector<Range> ranges = overlapping_ranges();
    const std::vector<const Range*> seats = pointers(ranges);
    for (const SimulationOptions& options : {exact_on(2), seeded_on(1000000, 1, 2)}) {
        ruvok::Observer observer;
        // The stop is requested before the call, so both the exact and the sampled run must throw
        // Cancelled without returning figures.
        observer.request_stop();
        ruvok::test::expect_error<ruvok::Cancelled>(
            [&] { ruvok::calculate_multiway_range_equity(seats, mask_of("Qh7c2d"), 0, options, 0.0, &observer); },
            "calculate_multiway_range_equity: cancelled");
    }
}

TEST(MultiwayRangesChecks, ProgressEndsDoneAndAStopMidRunIsAnsweredQuickly) {
    const std::vector<Range> ranges = ranges_of({{"AsAh"}, {"random"}}, GameType::Holdem);
    const std::vector<const Range*> seats = pointers(ranges);
    ruvok::Observer finished;
    ruvok::calculate_multiway_range_equity(seats, mask_of("2c7d9h"), 0, exact_on(2), 0.0, &finished);
    // The total counts boards, and done reaches it only when the run completes.
    EXPECT_EQ(finished.total(), 1176u);  // turns and rivers of the 49 cards off the flop
    EXPECT_EQ(finished.done(), finished.total());
    // 200,000,000 iterations keep the sampled run going long enough for the stop to land mid-run.
    for (const SimulationOptions& options : {exact_on(2), seeded_on(200000000, 1, 2)}) {
        ruvok::Observer observer;
        // Written on the run thread and read only after join, so the main thread sees the final
        // value.
        std::atomic<bool> cancelled{false};
        std::chrono::steady_clock::time_point stopped;
        std::thread run_thread([&] {
            try {
                ruvok::calculate_multiway_range_equity(seats, 0, mask_of("Kc"), options, 0.0, &observer);
            } catch (const ruvok::Cancelled&) {
                cancelled = true;
            }
        });
        while (observer.done() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        stopped = std::chrono::steady_clock::now();
        observer.request_stop();
        run_thread.join();
        EXPECT_TRUE(cancelled);
        // The run must notice the stop and unwind within 500 ms of the request.
        EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::milliseconds(500));
    }
}

}  // namespace
