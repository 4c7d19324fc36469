// The equity family of the flat interface.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/equity/hands/fixed_hands.h"
#include "tests/cpp/card_text.h"
#include "waist/ruvok.h"

namespace {

// Passes mask_of's result on as std::uint64_t, the type the flat interface takes for hole and
// board masks.
std::uint64_t cards(const std::string& text) { return mask_of(text); }

// The status argument is evaluated by the call itself, so ruvok_last_error is read only after the
// failing call has set it. The message is checked twice: once as the note on a status mismatch,
// once as the exact text the interface reports.
void expect_failure(int32_t status, int32_t expected_status, const char* message) {
    EXPECT_EQ(status, expected_status) << message;
    EXPECT_STREQ(ruvok_last_error(), message);
}

// Each struct starts at {9, 9, 9, 9}, so a field left unwritten would still read 9. The factories
// do not range-check their arguments: -7 iterations is stored as given. Only mc_seeded sets
// deterministic to 1, and the largest 64-bit seed comes back whole.
TEST(EquityWaist, OptionFactoriesWriteTheirFields) {
    ruvok_sim_options_t options{9, 9, 9, 9};
    ASSERT_EQ(ruvok_sim_options_exact(&options), RUVOK_OK);
    EXPECT_EQ(options.seed, 0u);
    EXPECT_EQ(options.iterations, 0);
    EXPECT_EQ(options.deterministic, 0);
    EXPECT_EQ(options.threads, 0);

    options = {9, 9, 9, 9};
    ASSERT_EQ(ruvok_sim_options_mc_random(&options, -7), RUVOK_OK);
    EXPECT_EQ(options.seed, 0u);
    EXPECT_EQ(options.iterations, -7);
    EXPECT_EQ(options.deterministic, 0);
    EXPECT_EQ(options.threads, 0);

    options = {9, 9, 9, 9};
    ASSERT_EQ(ruvok_sim_options_mc_seeded(&options, 1000, 0xFFFFFFFFFFFFFFFFULL), RUVOK_OK);
    EXPECT_EQ(options.seed, 0xFFFFFFFFFFFFFFFFULL);
    EXPECT_EQ(options.iterations, 1000);
    EXPECT_EQ(options.deterministic, 1);
    EXPECT_EQ(options.threads, 0);
}

// When both pointers are null, the error names options, so options is checked before out_mode.
// Each failure returns RUVOK_INVALID_ARGUMENT with a message naming the null parameter.
TEST(EquityWaist, OptionFunctionsRejectNull) {
    ruvok_sim_options_t options{};
    int32_t mode = 0;
    expect_failure(ruvok_sim_options_exact(nullptr), RUVOK_INVALID_ARGUMENT,
                   "ruvok_sim_options_exact: out_options must not be NULL");
    expect_failure(ruvok_sim_options_mc_random(nullptr, 5), RUVOK_INVALID_ARGUMENT,
                   "ruvok_sim_options_mc_random: out_options must not be NULL");
    expect_failure(ruvok_sim_options_mc_seeded(nullptr, 5, 1), RUVOK_INVALID_ARGUMENT,
                   "ruvok_sim_options_mc_seeded: out_options must not be NULL");
    expect_failure(ruvok_sim_options_effective_mode(nullptr, nullptr), RUVOK_INVALID_ARGUMENT,
                   "ruvok_sim_options_effective_mode: options must not be NULL");
    expect_failure(ruvok_sim_options_effective_mode(&options, nullptr), RUVOK_INVALID_ARGUMENT,
                   "ruvok_sim_options_effective_mode: out_mode must not be NULL");
    expect_failure(ruvok_sim_options_effective_mode(nullptr, &mode), RUVOK_INVALID_ARGUMENT,
                   "ruvok_sim_options_effective_mode: options must not be NULL");
}

// Seed and threads (123 and 4) are fixed, so only iterations and deterministic decide the mode.
// Iterations of 0 or below give mode 0 whatever deterministic holds. Positive iterations give 1
// when deterministic is 0 and 2 for any other value, -1 included. The -99 start shows that the
// mode was written.
TEST(EquityWaist, EffectiveModeCodes) {
    struct Case {
        int32_t iterations;
        int32_t deterministic;
        int32_t mode;
    };
    const Case cases[] = {{0, 0, 0}, {0, 1, 0}, {-1, 1, 0}, {10, 0, 1}, {10, 7, 2}, {10, -1, 2}};
    for (const Case& c : cases) {
        const ruvok_sim_options_t options{123, c.iterations, c.deterministic, 4};
        int32_t mode = -99;
        ASSERT_EQ(ruvok_sim_options_effective_mode(&options, &mode), RUVOK_OK);
        EXPECT_EQ(mode, c.mode) << c.iterations << " " << c.deterministic;
    }
}

// Doubles are compared with EXPECT_EQ, so the flat call must reproduce the C++ exact result bit
// for bit. Game code 0 is compared against GameType::Holdem. The -1 and 99 fills show which slots
// and summary fields were written.
TEST(EquityWaist, CalculateEquityWritesPlayersAndSummary) {
    const std::vector<std::uint64_t> holes = {cards("AsKs"), cards("QhQd"), cards("7c6c")};
    const std::uint64_t board = cards("2s7sTc");
    const ruvok::EquityResult expected =
        ruvok::calculate_equity(holes, board, ruvok::SimulationOptions::exact(), ruvok::GameType::Holdem);

    const ruvok_sim_options_t options{0, 0, 0, 0};
    std::array<double, 5> winrate{}, equity{}, std_error{};
    winrate.fill(-1.0);
    equity.fill(-1.0);
    std_error.fill(-1.0);
    ruvok_equity_summary_t summary{-1.0, 99, 99};
    ASSERT_EQ(ruvok_calculate_equity(&options, 3, holes.data(), 0, winrate.data(), equity.data(), std_error.data(), 5,
                                     board, &summary),
              RUVOK_OK);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(winrate[i], expected.players[i].winrate);
        EXPECT_EQ(equity[i], expected.players[i].equity);
        // An exact enumeration reports a standard error of exactly zero.
        EXPECT_EQ(std_error[i], 0.0);
    }
    // A larger capacity writes exactly num_players entries.
    for (std::size_t i = 3; i < 5; ++i) {
        EXPECT_EQ(winrate[i], -1.0);
        EXPECT_EQ(equity[i], -1.0);
        EXPECT_EQ(std_error[i], -1.0);
    }
    EXPECT_EQ(summary.chop_rate, expected.chop_rate);
    // Six hole cards and three board cards leave 52 - 9 = 43 cards, and 43 * 42 / 2 = 903
    // turn-river pairs.
    EXPECT_EQ(summary.trials, 903u);  // 43 live cards, two to come
    EXPECT_EQ(summary.exact, 1);
}

// A capacity of -3 passes because all three arrays are null; the summary is still filled, and
// trials equals the 1000 iterations asked for. In the second call, only the equity array and no
// summary are given, yet the two equities still sum to 1.
TEST(EquityWaist, NullArraysSkipTheCapacityCheckAndEachArrayIsOptional) {
    const std::vector<std::uint64_t> holes = {cards("AsKs"), cards("QhQd")};
    const ruvok_sim_options_t options{5, 1000, 1, 1};
    ruvok_equity_summary_t summary{};
    ASSERT_EQ(ruvok_calculate_equity(&options, 2, holes.data(), 0, nullptr, nullptr, nullptr, -3, 0, &summary),
              RUVOK_OK);
    EXPECT_EQ(summary.trials, 1000u);
    EXPECT_EQ(summary.exact, 0);

    std::array<double, 2> equity{-1.0, -1.0};
    ASSERT_EQ(ruvok_calculate_equity(&options, 2, holes.data(), 0, nullptr, equity.data(), nullptr, 2, 0, nullptr),
              RUVOK_OK);
    EXPECT_GT(equity[0], 0.0);
    EXPECT_NEAR(equity[0] + equity[1], 1.0, 1e-12);
}

// The one-card board "2c" would fail the board-size check that the failure table reaches for two
// players. With no players that check is never reached, and the summary is zeroed rather than left
// at its sentinels.
TEST(EquityWaist, NoPlayersSucceedsWithoutTouchingArrays) {
    const ruvok_sim_options_t options{};
    double winrate = -1.0;
    ruvok_equity_summary_t summary{-1.0, 99, 99};
    ASSERT_EQ(ruvok_calculate_equity(&options, 0, nullptr, 1, &winrate, nullptr, nullptr, 0, cards("2c"), &summary),
              RUVOK_OK);
    EXPECT_EQ(winrate, -1.0);
    EXPECT_EQ(summary.chop_rate, 0.0);
    EXPECT_EQ(summary.trials, 0u);
    EXPECT_EQ(summary.exact, 0);
}

// The order of the rows follows the order of the checks. The flat layer's own checks come first:
// options, player count, hole pointer, game code, then capacity, each with RUVOK_INVALID_ARGUMENT.
// The rest carry the "calculate_equity:" prefix and RUVOK_FAILURE, except the eleven-player limit,
// which is still RUVOK_INVALID_ARGUMENT. The capacity row uses overlapping holes, so capacity is
// checked before overlap. Game code 1 rejects two-card holes, so it is a known game with another
// hole size.
TEST(EquityWaist, CalculateEquityFailuresWriteNothing) {
    const ruvok_sim_options_t exact{};
    const ruvok_sim_options_t negative{0, -1, 0, 0};
    const std::vector<std::uint64_t> good = {cards("AsKs"), cards("QhQd")};
    const std::vector<std::uint64_t> overlap = {cards("AsKs"), cards("AsQd")};
    const std::vector<std::uint64_t> short_hand = {cards("AsKs"), cards("Qd")};
    const std::vector<std::uint64_t> eleven(11, cards("AsKs"));
    struct Case {
        const ruvok_sim_options_t* options;
        int32_t players;
        const std::uint64_t* holes;
        int32_t game;
        int32_t capacity;
        std::uint64_t board;
        int32_t status;
        const char* message;
    };
    const Case cases[] = {
        {nullptr, -1, nullptr, 5, 0, 0, RUVOK_INVALID_ARGUMENT, "ruvok_calculate_equity: options must not be NULL"},
        {&exact, -1, nullptr, 5, 0, 0, RUVOK_INVALID_ARGUMENT,
         "ruvok_calculate_equity: num_players must not be negative"},
        {&exact, 2, nullptr, 5, 0, 0, RUVOK_INVALID_ARGUMENT,
         "ruvok_calculate_equity: hole_masks must not be NULL when num_players > 0"},
        // The game is checked before any card.
        {&exact, 2, overlap.data(), 2, 0, cards("2c"), RUVOK_INVALID_ARGUMENT, "ruvok_calculate_equity: unknown game"},
        {&exact, 2, good.data(), -1, 2, 0, RUVOK_INVALID_ARGUMENT, "ruvok_calculate_equity: unknown game"},
        {&exact, 2, overlap.data(), 0, 1, cards("2c"), RUVOK_INVALID_ARGUMENT,
         "ruvok_calculate_equity: players_capacity must be >= num_players"},
        {&negative, 2, good.data(), 0, 2, 0, RUVOK_FAILURE, "calculate_equity: iterations must be >= 0"},
        {&exact, 2, good.data(), 0, 2, cards("2c3c"), RUVOK_FAILURE,
         "calculate_equity: board must have 0 (preflop) or 3-5 (flop/turn/river) cards"},
        {&exact, 11, eleven.data(), 0, 11, 0, RUVOK_INVALID_ARGUMENT,
         "calculate_equity: at most 10 players supported for Hold'em (got 11)"},
        {&exact, 2, good.data(), 1, 2, 0, RUVOK_FAILURE, "calculate_equity: invalid hole mask card count"},
        {&exact, 2, short_hand.data(), 0, 2, 0, RUVOK_FAILURE, "calculate_equity: invalid hole mask card count"},
        {&exact, 2, overlap.data(), 0, 2, 0, RUVOK_FAILURE,
         "calculate_equity: overlapping cards between players or board"},
    };
    // Eleven slots cover the eleven-player row. Every slot and summary field must keep its
    // sentinel after the failure.
    for (const Case& c : cases) {
        std::array<double, 11> winrate{}, equity{}, std_error{};
        winrate.fill(-1.0);
        equity.fill(-1.0);
        std_error.fill(-1.0);
        ruvok_equity_summary_t summary{-1.0, 99, 99};
        expect_failure(ruvok_calculate_equity(c.options, c.players, c.holes, c.game, winrate.data(), equity.data(),
                                              std_error.data(), c.capacity, c.board, &summary),
                       c.status, c.message);
        for (std::size_t i = 0; i < winrate.size(); ++i) {
            EXPECT_EQ(winrate[i], -1.0);
            EXPECT_EQ(equity[i], -1.0);
            EXPECT_EQ(std_error[i], -1.0);
        }
        EXPECT_EQ(summary.chop_rate, -1.0);
        EXPECT_EQ(summary.trials, 99u);
        EXPECT_EQ(summary.exact, 99);
    }
}

}  // namespace
