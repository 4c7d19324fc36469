// Multiway equity against the slow reference, and its checks.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/cards/card.h"
#include "engine/equity/hands/equity_job.h"
#include "engine/equity/hands/fixed_hands.h"
#include "engine/equity/hands/heads_up.h"
#include "engine/equity/hands/multiway.h"
#include "engine/eval/evaluator.h"
#include "engine/workers/chunks.h"
#include "engine/workers/chunks_until.h"
#include "tests/cpp/card_text.h"
#include "tests/cpp/equity_reference.h"
#include "tests/cpp/shared_tables.h"

namespace {

using ruvok::CardMask;
using ruvok::EquityResult;
using ruvok::GameType;
using ruvok::SimulationOptions;

CardMask cards(const std::string& text) { return mask_of(text); }

std::vector<CardMask> seats(const std::vector<std::string>& texts) {
    std::vector<CardMask> masks;
    for (const std::string& text : texts) masks.push_back(cards(text));
    return masks;
}

class EquityExact : public ::testing::TestWithParam<ruvok::test::TableRow> {};

// Each row is solved by full enumeration, and the result must match the slow reference board for
// board: the same trial count, tie count, per-seat wins and pot shares.
TEST_P(EquityExact, MatchesSlowReference) {
    const ruvok::test::TableRow& row = GetParam();
    // The holes column lists the seats separated by single spaces, so seat i of the engine is
    // field i of the row.
    const std::vector<CardMask> holes = seats(ruvok::test::split_field(row.at("holes"), ' '));
    const CardMask board = cards(row.at("board"));
    const GameType game = ruvok::test::game_named(row.at("game"));
    // The reference is told to score Omaha-style only when the row names PLO; every other game is
    // scored as Hold'em.
    const equity_reference::Totals expected = equity_reference::exact_totals(holes, board, game == GameType::Plo);
    const EquityResult result = ruvok::calculate_equity(holes, board, SimulationOptions::exact(), game);

    ASSERT_TRUE(result.exact);
    // An exact run counts one trial for each completed board, so its trial count equals the number
    // of boards the reference enumerated.
    ASSERT_EQ(result.trials, expected.boards);
    ASSERT_EQ(result.players.size(), holes.size());
    const double boards = static_cast<double>(expected.boards);
    // The chop rate is the fraction of boards that ended in any tie, not a per-seat figure.
    EXPECT_NEAR(result.chop_rate, static_cast<double>(expected.ties) / boards, 1e-15);
    double equity_total = 0.0;
    for (std::size_t i = 0; i < holes.size(); ++i) {
        // Wins are integer counts, so the winrate scaled back by the board count has to land on
        // the whole number, within a few ULPs.
        EXPECT_DOUBLE_EQ(result.players[i].winrate * boards, static_cast<double>(expected.wins[i])) << "seat " << i;
        // Equity is the mean pot share, so a two-way split adds 0.5 to each winner on that board.
        EXPECT_NEAR(result.players[i].equity, expected.pot_shares[i] / boards, 1e-12) << "seat " << i;
        // Exact runs carry no sampling error, so the standard error must be exactly zero.
        EXPECT_EQ(result.players[i].std_error, 0.0);
        equity_total += result.players[i].equity;
    }
    // On each board the pot shares sum to one, so the equities summed over all seats must also be
    // one, up to rounding.
    EXPECT_NEAR(equity_total, 1.0, 1e-12);
}

// The deals shared with the Python tests.
INSTANTIATE_TEST_SUITE_P(Boards, EquityExact,
                         ::testing::ValuesIn(ruvok::test::read_shared_table("exact_equity_deals.csv")),
                         [](const auto& info) { return info.param.at("name"); });

TEST(EquityMultiway, HeadsUpPreflopVisitsEveryBoard) {
    const EquityResult result =
        ruvok::calculate_equity(seats({"AhAd", "KcKs"}), 0, SimulationOptions::exact(), GameType::Holdem);
    EXPECT_TRUE(result.exact);
    // Four hole cards leave 48 live cards, and C(48, 5) = 1,712,304 preflop boards.
    EXPECT_EQ(result.trials, 1712304u);
    // Aces against kings preflop: about 82% with under 0.5% split.
    EXPECT_NEAR(result.players[0].equity, 0.82, 0.01);
    EXPECT_LT(result.chop_rate, 0.005);
    // With two seats, every board hands out a pot of exactly one between them.
    EXPECT_DOUBLE_EQ(result.players[0].equity + result.players[1].equity, 1.0);
}

// A five-card board has one completion, so even a million requested samples become an exact run of
// one board. Both seats play the board's royal flush, so they split the pot.
TEST(EquityMultiway, RoyalFlushBoardIsOneTiedBoard) {
    const EquityResult result = ruvok::calculate_equity(seats({"2c3d", "4h5c"}), cards("AsKsQsJsTs"),
                                                        SimulationOptions::mc_seeded(1000000, 1), GameType::Holdem);
    EXPECT_TRUE(result.exact);
    EXPECT_EQ(result.trials, 1u);
    EXPECT_EQ(result.chop_rate, 1.0);
    for (const auto& player : result.players) {
        EXPECT_EQ(player.equity, 0.5);
        EXPECT_EQ(player.winrate, 0.0);
        EXPECT_EQ(player.std_error, 0.0);
    }
}

// No hole card pairs the board or makes a flush or straight, so all three seats play the same five
// board cards. The one board counts as one chop, and each seat takes a third of the pot with zero
// outright wins.
TEST(EquityMultiway, ThreeWaySplitCountsOneChopAndAThirdEach) {
    const EquityResult result = ruvok::calculate_equity(seats({"2c3d", "2d3c", "2h3h"}), cards("AsKsQsJs9d"),
                                                        SimulationOptions::exact(), GameType::Holdem);
    EXPECT_EQ(result.trials, 1u);
    EXPECT_EQ(result.chop_rate, 1.0);
    for (const auto& player : result.players) {
        EXPECT_DOUBLE_EQ(player.equity, 1.0 / 3.0);
        EXPECT_EQ(player.winrate, 0.0);
    }
}

TEST(EquityMultiway, NoPlayersIsEmptyWhateverTheBoard) {
    // A two-card board is rejected in the failure cases below, so an empty seat list must return
    // before the board is checked.
    const EquityResult result =
        ruvok::calculate_equity({}, cards("AsKs"), SimulationOptions::mc_random(10), GameType::Holdem);
    EXPECT_TRUE(result.players.empty());
    EXPECT_EQ(result.trials, 0u);
    // With no players the result is not marked exact, unlike the zero-completion PLO case below.
    EXPECT_FALSE(result.exact);
    EXPECT_EQ(result.chop_rate, 0.0);
}

TEST(EquityMultiway, PloTableWithoutEnoughLiveCardsCountsNothing) {
    // Twelve PLO players and a flop leave one live card for two places;
    // thirteen players preflop leave none.
    const std::string all =
        "2c3c4c5c6c7c8c9cTcJcQcKcAc2d3d4d5d6d7d8d9dTdJdQdKdAd"
        "2h3h4h5h6h7h8h9hThJhQhKhAh2s3s4s5s6s7s8s9sTsJsQsKsAs";
    std::vector<std::string> thirteen;
    // Each eight-character slice is four cards, so thirteen slices use all 52 cards and twelve
    // leave the last four free.
    for (std::size_t i = 0; i < 13; ++i) thirteen.push_back(all.substr(i * 8, 8));
    const std::vector<std::string> twelve(thirteen.begin(), thirteen.end() - 1);
    struct Case {
        std::vector<std::string> holes;
        CardMask board;
        std::int32_t iterations;
    };
    // Twelve seats with a flop leave C(1, 2) = 0 completions, and thirteen seats preflop leave
    // C(0, 5) = 0. Each case is run with zero and with positive iterations.
    const Case cases[] = {{twelve, cards("JsQsKs"), 0},
                          {twelve, cards("JsQsKs"), 1000},
                          {thirteen, 0, 0},
                          {thirteen, 0, 500000}};
    for (const Case& c : cases) {
        const EquityResult result =
            ruvok::calculate_equity(seats(c.holes), c.board, SimulationOptions::mc_seeded(c.iterations, 3),
                                    GameType::Plo);
        // Zero completions is treated as a finished exact run, and every rate stays 0 instead of
        // coming from dividing by zero trials.
        EXPECT_TRUE(result.exact);
        EXPECT_EQ(result.trials, 0u);
        EXPECT_EQ(result.chop_rate, 0.0);
        ASSERT_EQ(result.players.size(), c.holes.size());
        for (const auto& player : result.players) {
            EXPECT_EQ(player.winrate, 0.0);
            EXPECT_EQ(player.equity, 0.0);
            EXPECT_EQ(player.std_error, 0.0);
        }
    }
}

TEST(EquityMultiway, IterationsReachingTheCompletionsSwitchToExact) {
    const std::vector<CardMask> holes = seats({"AsKs", "QhQd"});
    // Eight hole cards and four board cards leave 44 possible rivers.
    const CardMask board = cards("2s7sTcJd");
    const EquityResult exact = ruvok::calculate_equity(holes, board, SimulationOptions::exact(), GameType::Holdem);
    // Any request of 44 or more samples is replaced by enumerating the 44 rivers. The result must
    // then be bit-identical to the exact run.
    for (const std::int32_t iterations : {44, 45, 1000000}) {
        const EquityResult result =
            ruvok::calculate_equity(holes, board, SimulationOptions::mc_seeded(iterations, 9), GameType::Holdem);
        EXPECT_TRUE(result.exact);
        EXPECT_EQ(result.trials, 44u);
        EXPECT_EQ(result.players[0].equity, exact.players[0].equity);
        EXPECT_EQ(result.players[0].std_error, 0.0);
    }
    const EquityResult sampled =
        ruvok::calculate_equity(holes, board, SimulationOptions::mc_seeded(43, 9), GameType::Holdem);
    EXPECT_FALSE(sampled.exact);
    EXPECT_EQ(sampled.trials, 43u);
}

// The sampling rule written out: chunk streams, partial shuffles that carry
// over from trial to trial, and the reference judge.
template <class Judge>
equity_reference::Totals reference_sample(const std::vector<CardMask>& holes, CardMask board, std::int32_t iterations,
                                          std::uint64_t seed, Judge judge) {
    // Per-seat win counts and pot shares start at zero, as do the tie and board counters.
    equity_reference::Totals totals{std::vector<std::uint64_t>(holes.size()), std::vector<double>(holes.size()), 0, 0};
    // The dead mask collects the board and every hole card, so they are never drawn.
    CardMask dead = board;
    for (const CardMask hole : holes) dead |= hole;
    std::vector<int> live;
    // Live ids are collected in ascending order from 0 to 51, so bits above 51 are never treated
    // as cards.
    for (int id = 0; id < 52; ++id) {
        if ((dead >> id & 1) == 0) live.push_back(id);
    }
    // A preflop board needs five cards and a flop needs two.
    const std::size_t missing = 5 - static_cast<std::size_t>(std::popcount(board));
    // Trials are split into chunks of 65,536. Chunk 0 uses the seed itself, and each later chunk
    // derives its seed from the seed plus (chunk + 1) times a constant, passed through
    // multiply-and-xorshift steps.
    for (std::int64_t done = 0, chunk = 0; done < iterations; ++chunk) {
        std::uint64_t chunk_seed = seed;
        if (chunk > 0) {
            std::uint64_t z = seed + static_cast<std::uint64_t>(chunk + 1) * 0x9E3779B97F4A7C15ULL;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            chunk_seed = z ^ (z >> 31);
        }
        // Each chunk gets its own generator, so a chunk's draws depend only on its seed and not on
        // which thread runs it.
        ruvok::Xoshiro256PlusPlus rng(chunk_seed);
        // The deck is reset to ascending live order only at the start of a chunk.
        std::vector<int> deck = live;
        for (int trial = 0; trial < 65536 && done < iterations; ++trial, ++done) {
            CardMask full = board;
            for (std::size_t j = 0; j < missing; ++j) {
                // This is a partial Fisher-Yates shuffle. Position j swaps with a random position
                // in [j, size), and the first `missing` positions become the drawn cards. For a
                // flop with 45 live cards, the draws are bounded(45), then 1 + bounded(44).
                const std::size_t pick = j + rng.bounded(static_cast<std::uint32_t>(deck.size() - j));
                std::swap(deck[j], deck[pick]);
                // The deck is never put back, so each trial shuffles from the order the previous
                // trial left. The engine must follow the same sequence exactly.
                full |= CardMask{1} << deck[j];
            }
            // The judge sees only the completed five-card board and adds its outcome into the
            // running totals.
            judge(full, totals);
        }
    }
    return totals;
}

// An empty board string means preflop. Iterations are chosen below each case's completion count,
// so the run stays sampled.
struct SampledCase {
    std::vector<std::string> holes;
    const char* board;
    GameType game;
    std::int32_t iterations;
};

TEST(EquityMultiway, SampledBoardsFollowTheChunkStreams) {
    const SampledCase cases[] = {
        {{"AsKs", "QhQd"}, "", GameType::Holdem, 1500},
        {{"AsKs", "QhQd"}, "2s7sTc", GameType::Holdem, 700},
        {{"AcAd", "KsQs", "7h6h"}, "", GameType::Holdem, 1200},
        {{"AcKcQhJh", "Td9d8s7s", "6c6h5d5h"}, "KdQs2c", GameType::Plo, 300},
    };
    for (const SampledCase& c : cases) {
        const std::vector<CardMask> holes = seats(c.holes);
        const CardMask board = cards(c.board);
        // One fixed seed is used for every case, so a mismatch points at the draw order rather
        // than at seeding.
        const std::uint64_t seed = 0xC0FFEE;
        const bool plo = c.game == GameType::Plo;
        const equity_reference::Totals expected =
            reference_sample(holes, board, c.iterations, seed, [&](CardMask full, equity_reference::Totals& totals) {
                equity_reference::judge_board(holes, full, plo, totals);
            });
        const EquityResult result =
            ruvok::calculate_equity(holes, board, SimulationOptions::mc_seeded(c.iterations, seed), c.game);
        // Every case stays sampled: for example, the PLO flop leaves 52 - 12 - 3 = 37 live cards
        // and C(37, 2) = 666 turn-river pairs, which is more than 300.
        ASSERT_FALSE(result.exact);
        ASSERT_EQ(result.trials, static_cast<std::uint64_t>(c.iterations));
        const double trials = static_cast<double>(c.iterations);
        // Comparing counts rather than rates makes any single differing board show up as an error
        // of one.
        EXPECT_NEAR(result.chop_rate * trials, static_cast<double>(expected.ties), 1e-9);
        for (std::size_t i = 0; i < holes.size(); ++i) {
            EXPECT_NEAR(result.players[i].equity, expected.pot_shares[i] / trials, 1e-12) << c.board << " seat " << i;
            // A sampled run always reports a positive standard error here.
            EXPECT_GT(result.players[i].std_error, 0.0);
        }
        EXPECT_NEAR(result.players[0].winrate * trials, static_cast<double>(expected.wins[0]), 1e-9);
    }
}

// Two full chunks are not reached, so only the first two chunk seeds are exercised.
TEST(EquityMultiway, MultiChunkRunUsesLaterChunkSeeds) {
    // 70,000 trials: a full first chunk and 4,464 trials from chunk 1's stream.
    const std::vector<CardMask> holes = seats({"7c7d", "AhKh"});
    const CardMask board = 0;
    // Judged with the evaluator: this checks which boards are drawn, not how they are scored.
    const equity_reference::Totals expected =
        reference_sample(holes, board, 70000, 17, [&](CardMask full, equity_reference::Totals& totals) {
            // The evaluator scores each seat's seven cards, and a higher value is the better hand.
            const auto hero = ruvok::evaluate_mask_unchecked(holes[0] | full);
            const auto villain = ruvok::evaluate_mask_unchecked(holes[1] | full);
            totals.wins[0] += hero > villain ? 1 : 0;
            totals.ties += hero == villain ? 1 : 0;
            // This judge fills only wins and ties, so only those two totals are compared below.
            ++totals.boards;
        });
    const EquityResult result =
        ruvok::calculate_equity(holes, board, SimulationOptions::mc_seeded(70000, 17), GameType::Holdem);
    // Any trial drawn from the wrong chunk stream would very likely shift these counts.
    EXPECT_DOUBLE_EQ(result.players[0].winrate * 70000, static_cast<double>(expected.wins[0]));
    EXPECT_DOUBLE_EQ(result.chop_rate * 70000, static_cast<double>(expected.ties));
}

TEST(EquityMultiway, SampledRunLandsNearTheExactAnswer) {
    const std::vector<CardMask> holes = seats({"AcAd", "KsQs", "7h6h"});
    const EquityResult exact =
        ruvok::calculate_equity(holes, cards("JsTs5h"), SimulationOptions::exact(), GameType::Holdem);
    // 900 of the 990 turn-and-river pairs, drawn with repetition.
    const EquityResult sampled =
        ruvok::calculate_equity(holes, cards("JsTs5h"), SimulationOptions::mc_seeded(900, 5), GameType::Holdem);
    // Nine hundred samples stay below the number of turn-river pairs, so this run stays sampled.
    ASSERT_FALSE(sampled.exact);
    for (std::size_t i = 0; i < holes.size(); ++i) {
        // The tolerance is five of the run's own standard errors around the exact equity.
        EXPECT_NEAR(sampled.players[i].equity, exact.players[i].equity, 5 * sampled.players[i].std_error);
        // A mean of 900 pot shares in [0, 1] has a standard error of at most 0.5 / 30.
        EXPECT_GT(sampled.players[i].std_error, 0.001);
        EXPECT_LT(sampled.players[i].std_error, 0.5 / 30 + 1e-12);
    }
}

// 200,000 iterations span three full chunks plus 3,392 trials, 140,000 span two plus 8,928, and
// 70,000 span one plus 4,464.
TEST(EquityMultiway, SeededRunIsIdenticalForAnyThreadCount) {
    const SampledCase cases[] = {{{"AsKs", "QhQd"}, "", GameType::Holdem, 200000},
                                 {{"AsKs", "QhQd", "7c6c"}, "", GameType::Holdem, 140000},
                                 {{"AcKcQhJh", "Td9d8s7s"}, "", GameType::Plo, 70000}};
    for (const SampledCase& c : cases) {
        const std::vector<CardMask> holes = seats(c.holes);
        // The single-thread result becomes the baseline that the 2- and 16-thread runs must match
        // bit for bit.
        std::optional<EquityResult> first;
        for (const std::int32_t threads : {1, 2, 16}) {
            SimulationOptions options = SimulationOptions::mc_seeded(c.iterations, 42);
            // Only the thread count changes. The seed and iterations stay fixed, so any difference
            // comes from how chunks are shared out or summed.
            options.threads = threads;
            const EquityResult result = ruvok::calculate_equity(holes, cards(c.board), options, c.game);
            ASSERT_FALSE(result.exact);
            if (!first) {
                first = result;
                continue;
            }
            EXPECT_EQ(result.trials, first->trials);
            EXPECT_EQ(result.chop_rate, first->chop_rate);
            for (std::size_t i = 0; i < holes.size(); ++i) {
                EXPECT_EQ(result.players[i].winrate, first->players[i].winrate) << threads;
                EXPECT_EQ(result.players[i].equity, first->players[i].equity) << threads;
                EXPECT_EQ(result.players[i].std_error, first->players[i].std_error) << threads;
            }
        }
    }
}

TEST(EquityMultiway, HeadsUpPathMatchesGeneralEngine) {
    const std::vector<CardMask> holes = seats({"Tc9c", "AdQs"});
    for (const bool exact : {true, false}) {
        // The job is filled in by hand without calculate_equity's checks, so live, missing and
        // holes must be kept consistent here.
        ruvok::EquityJob job;
        job.holes = holes;
        job.board = cards("8c7h2c");
        // Live cards exclude the board and both hands, which leaves 45 cards for the two missing
        // places.
        job.live = ruvok::live_cards(job.board | holes[0] | holes[1]);
        job.missing = 2;
        job.exact = exact;
        // In the sampled pass, 150,000 trials span two full chunks and a partial third.
        job.iterations = 150000;
        job.seed = 77;
        job.threads = 2;
        const EquityResult fast = ruvok::simulate_heads_up(job);
        const EquityResult general = ruvok::simulate_multiway(job);
        EXPECT_EQ(fast.trials, general.trials);
        EXPECT_EQ(fast.exact, general.exact);
        // Small tolerances allow for floating-point results that were summed in a different way.
        EXPECT_NEAR(fast.chop_rate, general.chop_rate, 1e-15);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_NEAR(fast.players[i].winrate, general.players[i].winrate, 1e-14);
            EXPECT_NEAR(fast.players[i].equity, general.players[i].equity, 1e-14);
            EXPECT_NEAR(fast.players[i].std_error, general.players[i].std_error, 1e-14);
        }
    }
}

TEST(EquityMultiway, MissingChunkResultIsReported) {
    std::vector<std::optional<ruvok::EquityTally>> chunks;
    // The first chunk slot holds a tally for two seats, and the second is left empty.
    chunks.emplace_back(ruvok::EquityTally(2));
    chunks.emplace_back();
    ruvok::EquityTally total(2);
    try {
        // Summing must fail at the empty slot with a runtime_error, rather than returning a total
        // built from fewer trials.
        ruvok::add_chunks_in_order<ruvok::EquityTally>(chunks, total);
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "simulate_multiway: chunk result was never stored");
    }
}

TEST(EquityMultiway, LiveCardsAndBinomial) {
    // Bit 60 lies above the deck and is ignored, so only the two real cards are removed, leaving
    // 50.
    const ruvok::LiveCards live = ruvok::live_cards(cards("2cAs") | (CardMask{1} << 60));
    ASSERT_EQ(live.count, 50u);
    // Ids 1 through 50 remain, which shows that 2c and As are the lowest and highest ids.
    EXPECT_EQ(live.ids[0], 1);
    EXPECT_EQ(live.ids[49], 50);
    for (std::size_t i = 1; i < live.count; ++i) EXPECT_LT(live.ids[i - 1], live.ids[i]);

    struct Case {
        std::uint64_t n;
        std::int64_t k;
        std::uint64_t value;
    };
    // The rows cover a negative k, which gives 1, and n below k, which gives 0. C(52, 26) still
    // fits in 64 bits.
    const Case cases[] = {{48, 5, 1712304}, {44, 1, 44}, {45, 2, 990},
                          {52, 0, 1},       {3, -1, 1},  {1, 2, 0},
                          {0, 5, 0},        {5, 5, 1},   {52, 26, 495918532948104ULL}};
    for (const Case& c : cases) EXPECT_EQ(ruvok::binomial(c.n, c.k), c.value) << c.n << " " << c.k;
}

struct FailureCase {
    std::vector<std::string> holes;
    const char* board;
    std::int32_t iterations;
    GameType game;
    // Only the player-count limits throw invalid_argument. Every other check throws runtime_error,
    // and the catch blocks below tell them apart.
    bool invalid_argument;  // else runtime_error
    const char* message;
};

// The checks run in this order: iterations, board size, player count, then each seat's card count
// and overlap in seat order.
TEST(EquityMultiway, FailuresInCheckOrder) {
    std::vector<std::string> eleven;
    std::vector<std::string> thirty_three;
    // Identical seats would fail the overlap check, so these cases show that the player limit is
    // checked first.
    for (int i = 0; i < 11; ++i) eleven.push_back("AsKs");
    for (int i = 0; i < 33; ++i) thirty_three.push_back("AsKsQsJs");
    const FailureCase cases[] = {
        {{"AsKs", "AsKs"}, "2c", -1, GameType::Holdem, false, "calculate_equity: iterations must be >= 0"},
        {{"AsKs", "QhQd"},
         "2c",
         0,
         GameType::Holdem,
         false,
         "calculate_equity: board must have 0 (preflop) or 3-5 (flop/turn/river) cards"},
        // The board is checked before any hole mask.
        {{"As", "QhQd"},
         "2c3c",
         0,
         GameType::Holdem,
         false,
         "calculate_equity: board must have 0 (preflop) or 3-5 (flop/turn/river) cards"},
        {{"AsKs"},
         "2c3c4c5c6c7c",
         0,
         GameType::Holdem,
         false,
         "calculate_equity: board must have 0 (preflop) or 3-5 (flop/turn/river) cards"},
        {eleven, "", 0, GameType::Holdem, true, "calculate_equity: at most 10 players supported for Hold'em (got 11)"},
        {thirty_three, "", 0, GameType::Plo, true, "calculate_equity: at most 32 players supported for PLO (got 33)"},
        {{"AsKs", "QhQdJh"}, "", 0, GameType::Holdem, false, "calculate_equity: invalid hole mask card count"},
        {{"AsKs", "Qh"}, "", 0, GameType::Holdem, false, "calculate_equity: invalid hole mask card count"},
        {{"AsKsQsJs", "QhQd"}, "", 0, GameType::Plo, false, "calculate_equity: invalid hole mask card count"},
        {{"AsKs"}, "", 0, GameType::Plo, false, "calculate_equity: invalid hole mask card count"},
        {{"AsKs", "KsQd"},
         "",
         0,
         GameType::Holdem,
         false,
         "calculate_equity: overlapping cards between players or board"},
        {{"AsKs", "QhQd"},
         "Qd2c3c",
         0,
         GameType::Holdem,
         false,
         "calculate_equity: overlapping cards between players or board"},
        // Seat order: the count of seat 1 is checked before the overlap of seat 2.
        {{"AsKs", "Qh", "AsKs"}, "", 0, GameType::Holdem, false, "calculate_equity: invalid hole mask card count"},
    };
    for (const FailureCase& c : cases) {
        // Negative iterations are passed through unchanged, so the engine itself must reject them.
        const SimulationOptions options = SimulationOptions::mc_seeded(c.iterations, 1);
        try {
            ruvok::calculate_equity(seats(c.holes), cards(c.board), options, c.game);
            // ADD_FAILURE does not stop the test, so the remaining cases still run after a missed
            // throw.
            ADD_FAILURE() << "no failure for " << c.message;
        } catch (const std::invalid_argument& e) {
            EXPECT_TRUE(c.invalid_argument) << e.what();
            EXPECT_STREQ(e.what(), c.message);
        } catch (const std::runtime_error& e) {
            EXPECT_FALSE(c.invalid_argument) << e.what();
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(EquityMultiway, BitsAboveTheDeckAreIgnored) {
    // Bits 52 to 55 are set on a hand and on the board, and bit 63 on the other hand, so they
    // overlap across masks.
    const CardMask high = CardMask{0xF} << 52;
    const std::vector<CardMask> plain = seats({"AsKs", "QhQd"});
    const std::vector<CardMask> marked = {plain[0] | high, plain[1] | (CardMask{1} << 63)};
    const EquityResult a = ruvok::calculate_equity(plain, cards("2s7sTcJd"), {}, GameType::Holdem);
    // Counted as cards, the extra bits would break the board size and overlap checks. Ignored,
    // they must give the same trials and equity as the plain masks.
    const EquityResult b = ruvok::calculate_equity(marked, cards("2s7sTcJd") | high, {}, GameType::Holdem);
    EXPECT_EQ(a.trials, b.trials);
    EXPECT_EQ(a.players[0].equity, b.players[0].equity);
}

}  // namespace
