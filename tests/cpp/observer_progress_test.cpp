// Progress of watched calculations, their results beside unwatched ones,
// and Monte Carlo runs that stop at a target precision.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/canonical/situations.h"
#include "engine/equity/hands/fixed_hands.h"
#include "engine/equity/matchups/evaluation_cache.h"
#include "engine/equity/range_equity/range_equity.h"
#include "engine/observe/observer.h"
#include "engine/workers/chunks.h"
#include "tests/cpp/card_text.h"
#include "tests/cpp/observer_support.h"

using namespace ruvok;
using observer_support::expect_same;

namespace {

// Takes the options by value, so each case or thread count gets its own copy and the shared case
// data stays unchanged.
SimulationOptions with_threads(SimulationOptions options, std::int32_t threads) {
    options.threads = threads;
    return options;
}

// Parses each hand text with mask_of, keeping the order of the strings, which is the seat order
// passed to calculate_equity.
std::vector<CardMask> holes_of(const std::vector<std::string>& hands) {
    std::vector<CardMask> holes;
    for (const std::string& hand : hands) holes.push_back(mask_of(hand));
    return holes;
}

// One fixed-hands call, made once unwatched and once watched. units is both the total the observer
// must report and the count it must reach.
struct EquityCase {
    const char* name;
    std::vector<std::string> hands;
    const char* board;
    SimulationOptions options;
    GameType game;
    std::uint64_t units;  // the progress total
};

class ObserverEquityProgress : public testing::TestWithParam<EquityCase> {};

// Watching must change nothing: the watched result is compared field by field with the unwatched
// one, trials and standard errors included. Progress must end with done equal to total equal to
// units.
TEST_P(ObserverEquityProgress, ReachesTheTotalWithTheUnwatchedResult) {
    const EquityCase& c = GetParam();
    const std::vector<CardMask> holes = holes_of(c.hands);
    const EquityResult plain = calculate_equity(holes, mask_of(c.board), c.options, c.game);
    Observer observer;
    const EquityResult watched = calculate_equity(holes, mask_of(c.board), c.options, c.game, 0.0, &observer);
    expect_same(plain, watched);
    EXPECT_EQ(observer.total(), c.units);
    EXPECT_EQ(observer.done(), c.units);
}

// Sampled cases expect the iteration count whatever the thread count, so units are trials and not
// per-thread work. Exact cases trace the multiset count: a flop needs 2 cards, giving C(14, 2) =
// 91; preflop needs 5, giving C(17, 5) = 6188; a full river board needs none, leaving the 1 empty
// multiset.
INSTANTIATE_TEST_SUITE_P(
    Calls, ObserverEquityProgress,
    testing::Values(
        // Sampled runs count trials.
        EquityCase{"HeadsUpSampled",
                   {"AsKs", "QhQd"},
                   "",
                   with_threads(SimulationOptions::mc_seeded(300000, 5), 2),
                   GameType::Holdem,
                   300000},
        EquityCase{"MultiwaySampled",
                   {"AsKs", "QhQd", "7c6c"},
                   "",
                   with_threads(SimulationOptions::mc_seeded(70000, 5), 8),
                   GameType::Holdem,
                   70000},
        // Exact runs count the multisets of new board ranks: 13 + 2 - 1 choose 2 on a flop, 17 choose 5 preflop.
        EquityCase{
            "HoldemExactFlop", {"AsKs", "QhQd", "7c6c"}, "Js8s2c", SimulationOptions::exact(), GameType::Holdem, 91},
        EquityCase{"PloExactPreflop", {"AsAhKsKh", "JdTd9c8c"}, "", SimulationOptions::exact(), GameType::Plo, 6188},
        EquityCase{
            "HoldemExactRiver", {"AsKs", "QhQd"}, "Js8s2c3d4h", SimulationOptions::exact(), GameType::Holdem, 1}),
    [](const testing::TestParamInfo<EquityCase>& info) { return info.param.name; });

// One range call. units is the expected total and the final done, the same for every thread count
// the test tries.
struct RangeCase {
    const char* name;
    const char* hero;
    const char* villain;
    const char* board;
    SimulationOptions options;
    RangeEquityMode mode;
    std::uint64_t units;
};

// "all" for every Hold'em combo.
Range range_of(const std::string& text) {
    // Any other text is parsed as a Hold'em range, so every case here is Hold'em.
    return text == "all" ? Range::all(GameType::Holdem) : Range::from_string(text, GameType::Holdem);
}

class ObserverRangeProgress : public testing::TestWithParam<RangeCase> {};

TEST_P(ObserverRangeProgress, ReachesTheTotalWithTheUnwatchedResult) {
    const RangeCase& c = GetParam();
    const Range hero = range_of(c.hero);
    const Range villain = range_of(c.villain);
    // Each case runs at 1, 2 and 8 threads, each with a fresh Observer; the thread count streamed
    // into each failure message shows which run broke.
    for (const std::int32_t threads : {1, 2, 8}) {
        const SimulationOptions options = with_threads(c.options, threads);
        const RangeEquityResult plain = calculate_range_equity(hero, villain, mask_of(c.board), options, c.mode);
        Observer observer;
        const RangeEquityResult watched =
            calculate_range_equity(hero, villain, mask_of(c.board), options, c.mode, 0.0, &observer);
        expect_same(plain, watched);
        EXPECT_EQ(observer.total(), c.units) << threads;
        EXPECT_EQ(observer.done(), c.units) << threads;
    }
}

// Per combo: cache cells (distinct combos times boards), then hero/villain
// pairs times boards. A turn leaves 48 boards and 1128 combos.
INSTANTIATE_TEST_SUITE_P(
    Calls, ObserverRangeProgress,
    testing::Values(RangeCase{"SweepOfEveryCompletion", "all", "all", "2c7d9hTs", SimulationOptions::exact(),
                              RangeEquityMode::PerCombo, 1128 * 48 + 1128ULL * 1128 * 48},
                    // The same on a board whose clubs, diamonds and hearts are alike: one
                    // board per class, each counted with the completions it stands for.
                    RangeCase{"SymmetricSweep", "all", "all", "2c2d2h3s", SimulationOptions::exact(),
                              RangeEquityMode::PerCombo, 1128 * 48 + 1128ULL * 1128 * 48},
                    RangeCase{"SymmetricPairTallies", "AA", "KK", "2c2d2h3s", SimulationOptions::exact(),
                              RangeEquityMode::PerCombo, 12 * 48 + 6 * 6 * 48},
                    // Dealt pair by pair preflop, in the same units: 12 distinct combos
                    // and 36 pairs on C(52, 5) boards.
                    RangeCase{"DealtPairs", "AA", "KK", "", SimulationOptions::exact(), RangeEquityMode::PerCombo,
                              (12 + 36) * 2598960ULL},
                    // QQ+ (18 combos) against AKs and 76s (8), no mask shared: 26 distinct.
                    RangeCase{"PairsOnSampledBoards", "QQ+", "AKs, 76s", "", SimulationOptions::mc_seeded(500, 3),
                              RangeEquityMode::PerCombo, 26 * 500 + 18 * 8 * 500},
                    RangeCase{"AggregateSampler", "QQ+", "AKs, 76s", "", SimulationOptions::mc_seeded(200000, 3),
                              RangeEquityMode::AggregateOnly, 200000}),
    [](const testing::TestParamInfo<RangeCase>& info) { return info.param.name; });

// The watched and unwatched calls share their arguments and must list the same situations in the
// same order, compared by hero and board mask. ASSERT stops at the first mismatch and reports its
// index.
TEST(ObserverCanonicalProgress, CountsEverySituationWithTheUnwatchedList) {
    const std::vector<CanonicalSituation> plain = generate_canonical_situations(3, 2, 4, launch_thread);
    Observer observer;
    const std::vector<CanonicalSituation> watched = generate_canonical_situations(3, 2, 4, launch_thread, &observer);
    ASSERT_EQ(plain.size(), watched.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        ASSERT_EQ(plain[i].hero_mask, watched[i].hero_mask) << i;
        ASSERT_EQ(plain[i].board_mask, watched[i].board_mask) << i;
    }
    // The progress total is a fixed count for these arguments, and done must reach it.
    EXPECT_EQ(observer.total(), 1286792U);
    EXPECT_EQ(observer.done(), 1286792U);
}

// ---- Target precision -------------------------------------------------------

struct TargetCase {
    // A sampled calculation behind one signature, so one test can drive fixed-hand and aggregate
    // runs alike. iterations is the cap given to watched runs, and target is the standard error at
    // which they may stop.
    const char* name;
    // A sampled run of these many iterations, watched with the target and threads given.
    std::function<std::pair<double, std::uint64_t>(std::int32_t iterations, double target, std::int32_t threads,
                                                   Observer* observer)>
        run;  // largest standard error and trials
    std::int32_t iterations;
    double target;
};

// The largest standard error over the seats, so comparing it with the target asks that every
// seat's error be at or below it. A result with no seats gives 0.0.
double largest_error(const EquityResult& result) {
    double largest = 0.0;
    for (const PlayerEquity& player : result.players) largest = std::max(largest, player.std_error);
    return largest;
}

class ObserverTargetPrecision : public testing::TestWithParam<TargetCase> {};

// The run stops after the first whole chunk at which the error reaches the
// target, so it equals a plain run of that many chunks: found here by
// growing plain runs chunk by chunk.
TEST_P(ObserverTargetPrecision, StopsAtTheFirstChunkReachingTheTargetForAnyThreadCount) {
    // Finds the expected stopping point from plain runs (no target, one thread, no observer) of 1,
    // 2, 3… whole chunks, stopping at the first whose largest error is at or below the target.
    // Each plain run must report exactly its trial count, so a plain run never stops early.
    const TargetCase& c = GetParam();
    std::uint64_t chunks = 1;
    for (;; ++chunks) {
        const auto [error, trials] = c.run(static_cast<std::int32_t>(chunks * CHUNK_TRIALS), 0.0, 1, nullptr);
        ASSERT_EQ(trials, chunks * CHUNK_TRIALS);
        if (error <= c.target) break;
    }
    // Fewer than three chunks fails the case, so each target must make the runs go past their
    // first chunks.
    ASSERT_GT(chunks, 2U) << "the target should take a few chunks";
    // The plain run at the found chunk count, as an (error, trials) pair, is what every watched
    // run must return exactly.
    const auto expected = c.run(static_cast<std::int32_t>(chunks * CHUNK_TRIALS), 0.0, 1, nullptr);
    // Watched runs get the full iteration cap and the target. They must match the one-thread plain
    // result at 1, 2 and 8 threads, and the observer must end with done equal to total equal to
    // the cap, even when the run stops short of it.
    for (const std::int32_t threads : {1, 2, 8}) {
        Observer observer;
        EXPECT_EQ(c.run(c.iterations, c.target, threads, &observer), expected) << threads;
        EXPECT_EQ(observer.done(), observer.total()) << threads;
        EXPECT_EQ(observer.total(), static_cast<std::uint64_t>(c.iterations)) << threads;
    }
}

TEST_P(ObserverTargetPrecision, UnreachedTargetRunsEveryIteration) {
    const TargetCase& c = GetParam();
    // Three whole chunks and 100 trials more, with a 1e-9 target the test expects to stay
    // unreached. The targeted run must therefore match the untargeted one over every iteration.
    const std::int32_t iterations = 3 * CHUNK_TRIALS + 100;
    EXPECT_EQ(c.run(iterations, 1e-9, 2, nullptr), c.run(iterations, 0.0, 2, nullptr));
}

// Fixed hands preflop (board mask 0) with seed 21, so runs that differ only in target, threads or
// observer can be compared for equality. Returns the largest seat error and the trials.
std::pair<double, std::uint64_t> fixed_hands(const std::vector<std::string>& hands, std::int32_t iterations,
                                             double target, std::int32_t threads, Observer* observer) {
    const EquityResult result =
        calculate_equity(holes_of(hands), 0, with_threads(SimulationOptions::mc_seeded(iterations, 21), threads),
                         GameType::Holdem, target, observer);
    return {largest_error(result), result.trials};
}

// QQ+, AKs against a wider range preflop in aggregate-only mode, the mode that reports
// aggregate_std_error and the only one taking a target (see the per-combo check below). It uses
// the same seed as fixed_hands.
std::pair<double, std::uint64_t> aggregate(std::int32_t iterations, double target, std::int32_t threads,
                                           Observer* observer) {
    const RangeEquityResult result =
        calculate_range_equity(Range::from_string("QQ+, AKs", GameType::Holdem),
                               Range::from_string("22+, A2s+, KTo+", GameType::Holdem), 0,
                               with_threads(SimulationOptions::mc_seeded(iterations, 21), threads),
                               RangeEquityMode::AggregateOnly, target, observer);
    return {result.aggregate_std_error, result.trials};
}

// HeadsUp and Multiway wrap fixed_hands with their hands, while aggregate already has the run
// signature and is passed as is. Each cap must exceed the chunks its target needs; otherwise the
// watched run ends at the cap and differs from the expected pair.
INSTANTIATE_TEST_SUITE_P(Runs, ObserverTargetPrecision,
                         testing::Values(TargetCase{"HeadsUp",
                                                    [](std::int32_t n, double t, std::int32_t th, Observer* o) {
                                                        return fixed_hands({"AsKs", "QhQd"}, n, t, th, o);
                                                    },
                                                    1700000, 0.0011},
                                         TargetCase{"Multiway",
                                                    [](std::int32_t n, double t, std::int32_t th, Observer* o) {
                                                        return fixed_hands({"AsKs", "QhQd", "7c6c"}, n, t, th, o);
                                                    },
                                                    1300000, 0.0009},
                                         TargetCase{"AggregateSampler", aggregate, 20000000, 0.0008}),
                         [](const testing::TestParamInfo<TargetCase>& info) { return info.param.name; });

// A 2-thread run with target 0.002 must stop before its 1300000 cap. A 1-thread plain run of
// exactly the trials it used, with the same seed 4, must then give the same winrates, equities,
// errors, chop rate, trials and exact flag.
TEST(ObserverTargetPrecision, EqualsThePlainRunFieldByField) {
    const std::vector<CardMask> holes = holes_of({"AsKs", "QhQd", "7c6c"});
    const SimulationOptions options = with_threads(SimulationOptions::mc_seeded(1300000, 4), 2);
    const EquityResult target = calculate_equity(holes, 0, options, GameType::Holdem, 0.002, nullptr);
    ASSERT_LT(target.trials, 1300000U);
    const EquityResult plain =
        calculate_equity(holes, 0,
                         with_threads(SimulationOptions::mc_seeded(static_cast<std::int32_t>(target.trials), 4), 1),
                         GameType::Holdem);
    expect_same(target, plain);
}

TEST(ObserverTargetPrecision, BadTargetsInCheckOrder) {
    const std::vector<CardMask> holes = holes_of({"AsKs", "QhQd"});
    const Range qq = Range::from_string("QQ+", GameType::Holdem);
    const Range aks = Range::from_string("AKs", GameType::Holdem);
    // Returns the exception text, or an empty string when nothing is thrown, so a missing error
    // shows as a mismatch against the expected text.
    auto equity_message = [&](const SimulationOptions& options, double target) -> std::string {
        try {
            calculate_equity(holes, 0, options, GameType::Holdem, target, nullptr);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    };
    // A negative target is refused before any run.
    EXPECT_EQ(equity_message(SimulationOptions::mc_seeded(1000, 1), -0.1),
              "calculate_equity: target_std_error must be a number >= 0");
    // NaN is refused with the same message as a negative target.
    EXPECT_EQ(equity_message(SimulationOptions::mc_seeded(1000, 1), std::numeric_limits<double>::quiet_NaN()),
              "calculate_equity: target_std_error must be a number >= 0");
    // A positive target with exact enumeration, which has no iterations, is refused.
    EXPECT_EQ(equity_message(SimulationOptions::exact(), 0.01),
              "calculate_equity: target_std_error needs Monte Carlo iterations (iterations > 0)");
    // With both the iterations and the target invalid, the iteration error is the one reported, so
    // iterations are checked first.
    EXPECT_EQ(equity_message(SimulationOptions::mc_seeded(-1, 1), -0.1), "calculate_equity: iterations must be >= 0");
    // The exact-with-target refusal is a std::invalid_argument.
    EXPECT_THROW(calculate_equity(holes, 0, SimulationOptions::exact(), GameType::Holdem, 0.01, nullptr),
                 std::invalid_argument);
    // Per-combo mode refuses any target. A throw of another type escapes this catch and fails the
    // test, and no throw at all reaches ADD_FAILURE.
    try {
        calculate_range_equity(qq, aks, 0, SimulationOptions::mc_seeded(1000, 1), RangeEquityMode::PerCombo, 0.01,
                               nullptr);
        ADD_FAILURE() << "per-combo mode took a target";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(),
                     "calculate_range_equity: target_std_error needs the aggregate-only mode, the one that reports "
                     "a standard error");
    }
}

}  // namespace
