// Stopping long calculations from another thread: every worker joined, a
// Cancelled error naming the calculation, no partial figures.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/canonical/situations.h"
#include "engine/equity/hands/fixed_hands.h"
#include "engine/equity/matchups/evaluation_cache.h"
#include "engine/equity/range_equity/range_equity.h"
#include "engine/observe/observer.h"
#include "engine/workers/chunks.h"
#include "engine/workers/chunks_until.h"
#include "tests/cpp/card_text.h"
#include "tests/cpp/observer_support.h"

using namespace ruvok;
using observer_support::stop_when_done;

namespace {

// Passed as the second argument of the canonical calls. It equals the 2 the progress test uses,
// and the 1286792 bound below matches that test's total.
constexpr std::int32_t STRICT = 2;

// Sampled options with a fixed seed of 11 and the given thread count.
SimulationOptions seeded(std::int32_t iterations, std::int32_t threads) {
    SimulationOptions options = SimulationOptions::mc_seeded(iterations, 11);
    options.threads = threads;
    return options;
}

// Exact enumeration with the given thread count.
SimulationOptions exact_on(std::int32_t threads) {
    SimulationOptions options = SimulationOptions::exact();
    options.threads = threads;
    return options;
}

// Parses the hands and the board text with mask_of and forwards the target and observer, so each
// case reads as one line of card text.
EquityResult equity_of(const std::vector<std::string>& hands, const char* board, const SimulationOptions& options,
                       GameType game, double target, Observer* observer) {
    std::vector<CardMask> holes;
    for (const std::string& hand : hands) holes.push_back(mask_of(hand));
    return calculate_equity(holes, mask_of(board), options, game, target, observer);
}

// Hold'em combos avoiding the board, as many as a 47-card deck allows on a flop.
constexpr std::uint64_t FLOP_COMBOS = 1176;
// The turn-river pairs left after a flop: 49 cards, and 49 * 48 / 2 = 1176.
constexpr std::uint64_t FLOP_BOARDS = 1176;
// Every two-card Hold'em combo: 52 * 51 / 2 = 1326. The preflop boards below are C(52, 5).
constexpr std::uint64_t PREFLOP_COMBOS = 1326;
constexpr std::uint64_t PREFLOP_BOARDS = 2598960;
// Used as the iteration count of PairMatchups.
constexpr std::uint64_t SAMPLED_BOARDS = 600;

// One stage to interrupt. The test requires done in [threshold, stop_before) and stop_before no
// larger than the total, so the stop must land inside that stage.
struct StopCase {
    const char* name;
    std::function<void(Observer*)> run;
    std::uint64_t threshold;    // units done before the stop is requested
    std::uint64_t stop_before;  // the stage stopped ends by this many units
    const char* message;
};

std::string case_name(const testing::TestParamInfo<StopCase>& info) { return info.param.name; }

class ObserverStop : public testing::TestWithParam<StopCase> {};

TEST_P(ObserverStop, StopsMidRunWithCancelled) {
    const StopCase& c = GetParam();
    // stop_when_done repeats the run, up to 20 attempts, until a stop lands before stop_before;
    // the last outcome is checked either way.
    const observer_support::StopOutcome outcome = stop_when_done(c.run, c.threshold, c.stop_before);
    ASSERT_TRUE(outcome.cancelled) << "every attempt finished before the stop";
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_GE(outcome.done, c.threshold);
    EXPECT_LT(outcome.done, c.stop_before);
    // Keeps stop_before within the total the run reports, so the bound for the stage does not lie
    // past the end.
    EXPECT_LE(c.stop_before, outcome.total);
}

// Every Hold'em combo, built once and shared by the cases below.
const Range all_holdem = Range::all(GameType::Holdem);

INSTANTIATE_TEST_SUITE_P(
    Stages, ObserverStop,
    testing::Values(
        StopCase{"HeadsUpChunks",
                 [](Observer* o) {
                     // Two threads. The stop waits for one whole chunk, and any point before the
                     // 1700000 cap counts.
                     equity_of({"AsKs", "QhQd"}, "", seeded(1700000, 2), GameType::Holdem, 0.0, o);
                 },
                 CHUNK_TRIALS, 1700000, "calculate_equity: cancelled"},
        StopCase{"MultiwayChunksOnOneThread",
                 [](Observer* o) {
                     // The same on one thread, with three seats.
                     equity_of({"AsKs", "QhQd", "7c6c"}, "", seeded(1300000, 1), GameType::Holdem, 0.0, o);
                 },
                 CHUNK_TRIALS, 1300000, "calculate_equity: cancelled"},
        StopCase{"TargetPrecisionRounds",
                 [](Observer* o) {
                     // A 1e-9 target keeps the target-precision rounds going, so the stop lands
                     // between rounds.
                     equity_of({"AsKs", "QhQd"}, "", seeded(1700000, 2), GameType::Holdem, 1e-9, o);
                 },
                 CHUNK_TRIALS, 1700000, "calculate_equity: cancelled"},
        StopCase{"ExactEnumeration",
                 [](Observer* o) {
                     // Exact PLO preflop. The bound 6188 is the preflop unit count the progress
                     // test gives, and one unit done is enough to request the stop.
                     equity_of({"AsAhKsKh", "JdTd9c8c", "7h6h5d4d"}, "", exact_on(0), GameType::Plo, 0.0, o);
                 },
                 1, 6188, "calculate_equity: cancelled"},
        StopCase{"AggregateSampler",
                 [](Observer* o) {
                     // 500000000 iterations leave a long window after the first chunk.
                     calculate_range_equity(Range::from_string("QQ+, AKs", GameType::Holdem), all_holdem, 0,
                                            seeded(500000000, 2), RangeEquityMode::AggregateOnly, 0.0, o);
                 },
                 CHUNK_TRIALS, 500000000, "calculate_range_equity: cancelled"},
        // The cache fill comes first and is all the progress until it ends.
        StopCase{"EvaluationCacheFill",
                 [](Observer* o) {
                     // A threshold of 1, with the bound at the end of the fill (1176 * 1176 =
                     // 1382976 units), puts the stop in the fill.
                     calculate_range_equity(all_holdem, all_holdem, mask_of("2c7d9h"), exact_on(2),
                                            RangeEquityMode::PerCombo, 0.0, o);
                 },
                 1, FLOP_COMBOS* FLOP_BOARDS, "calculate_range_equity: cancelled"},
        StopCase{"SweepMatchups",
                 [](Observer* o) {
                     // One unit past the fill, bounded by the fill plus 1176 * 1176 * 1176 pair
                     // units, which is FLOP_COMBOS * FLOP_BOARDS * (FLOP_COMBOS + 1).
                     calculate_range_equity(all_holdem, all_holdem, mask_of("2c7d9h"), exact_on(2),
                                            RangeEquityMode::PerCombo, 0.0, o);
                 },
                 FLOP_COMBOS* FLOP_BOARDS + 1, FLOP_COMBOS* FLOP_BOARDS*(FLOP_COMBOS + 1),
                 "calculate_range_equity: cancelled"},
        StopCase{"PairMatchups",
                 [](Observer* o) {
                     // Preflop on 600 sampled boards, the fill is 1326 * 600 = 795600 units, so
                     // the threshold of 795601 puts the stop among the pairs.
                     calculate_range_equity(all_holdem, all_holdem, 0, seeded(SAMPLED_BOARDS, 2),
                                            RangeEquityMode::PerCombo, 0.0, o);
                 },
                 PREFLOP_COMBOS* SAMPLED_BOARDS + 1, PREFLOP_COMBOS* SAMPLED_BOARDS*(PREFLOP_COMBOS + 1),
                 "calculate_range_equity: cancelled"},
        // Preflop, a range against every hand is dealt pair by pair.
        StopCase{"DealtPairs",
                 [](Observer* o) {
                     // QQ+ and AKs make 22 combos (18 + 4), so the bound is 1326 combos plus 22 *
                     // 1326 pairs, times the 2598960 boards.
                     calculate_range_equity(Range::from_string("QQ+, AKs", GameType::Holdem), all_holdem, 0,
                                            exact_on(2), RangeEquityMode::PerCombo, 0.0, o, CacheLimit::AnySize);
                 },
                 1, PREFLOP_BOARDS*(PREFLOP_COMBOS + 22 * PREFLOP_COMBOS), "calculate_range_equity: cancelled"},
        StopCase{"CanonicalWorkers", [](Observer* o) { generate_canonical_situations(3, STRICT, 2, launch_thread, o); },
                 1, 1286792, "generate_canonical_situations: cancelled"}),
    case_name);

// A stop asked for before the call: nothing is done and nothing is returned.
TEST(ObserverStop, StopRequestedBeforeTheCallEndsItAtTheFirstLook) {
    // Each call is paired with its Cancelled message; write_canonical_situations fills a vector
    // already sized to 1286792 entries.
    const std::vector<std::pair<std::function<void(Observer*)>, const char*>> calls = {
        {[](Observer* o) {
             equity_of({"AsKs", "QhQd"}, "", seeded(200000, 1), GameType::Holdem, 0.0, o);
         },
         "calculate_equity: cancelled"},
        {[](Observer* o) {
             equity_of({"AsKs", "QhQd"}, "Js8s2c", exact_on(0), GameType::Holdem, 0.0, o);
         },
         "calculate_equity: cancelled"},
        {[](Observer* o) {
             calculate_range_equity(all_holdem, all_holdem, mask_of("2c7d9hTs"), exact_on(1), RangeEquityMode::PerCombo,
                                    0.0, o);
         },
         "calculate_range_equity: cancelled"},
        {[](Observer* o) {
             std::vector<CanonicalSituation> out(1286792);
             write_canonical_situations(3, STRICT, out, 1, launch_thread, o);
         },
         "write_canonical_situations: cancelled"},
    };
    for (const auto& [call, message] : calls) {
        Observer observer;
        // The stop is set before the call, so the call must throw at its first check and leave
        // done at 0.
        observer.request_stop();
        try {
            call(&observer);
            ADD_FAILURE() << "no Cancelled for " << message;
        } catch (const Cancelled& e) {
            EXPECT_STREQ(e.what(), message);
        }
        EXPECT_EQ(observer.done(), 0U) << message;
    }
}

TEST(ObserverScheduler, StopFromAChunkLeavesTheRestUnclaimed) {
    for (const std::size_t workers : {1U, 2U, 4U}) {
        Observer observer;
        std::atomic<int> calls{0};
        // Workers call body concurrently, so the call count is atomic. Chunk 3 requests the stop,
        // and run_chunks throws StopRequested rather than Cancelled.
        auto body = [&](std::size_t chunk) {
            ++calls;
            if (chunk == 3) observer.request_stop();
            return chunk;
        };
        EXPECT_THROW(run_chunks(400, workers, body, &observer), StopRequested) << workers;
        // Each worker finishes at most the chunk it holds when the stop comes.
        EXPECT_LE(calls.load(), static_cast<int>(4 + workers)) << workers;
    }
}

TEST(ObserverScheduler, RunUntilAddsInChunkOrderAndStopsAtTheSameChunkForAnyWorkerCount) {
    for (const std::size_t workers : {1U, 2U, 3U, 8U}) {
        std::vector<std::size_t> added;
        // Whatever the worker count, add sees chunks 0 to 9 in order and the run returns 10 used
        // chunks, since add returns true at chunk 9.
        const std::size_t used = run_chunks_until(
            100, workers, [](std::size_t chunk) { return chunk; },
            [&](std::size_t chunk) {
                added.push_back(chunk);
                return chunk == 9;
            },
            nullptr);
        EXPECT_EQ(used, 10U) << workers;
        std::vector<std::size_t> expected(10);
        for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = i;
        EXPECT_EQ(added, expected) << workers;
    }
    // When add never returns true, all 7 chunks are used.
    EXPECT_EQ(run_chunks_until(
                  7, 2, [](std::size_t chunk) { return chunk; }, [](std::size_t) { return false; }, nullptr),
              7U);
}

}  // namespace
