// How soon a long calculation ends after a stop is requested, wherever the
// stop lands: the plan before the matchups (combo lists, suit symmetry,
// card subsets), the evaluation of a block, the sweep. Callers promise an
// answer to Ctrl-C within half a second; the bound here leaves room for a
// loaded machine.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "engine/equity/range_equity/range_equity.h"
#include "engine/observe/observer.h"

using namespace ruvok;

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

constexpr Milliseconds STOP_BOUND{1500};

struct StopMoment {
    const char* name;
    Milliseconds delay;   // after the start, or after the first progress
    bool after_progress;  // the matchup stage reports progress, the plan before it none
};

std::string moment_name(const testing::TestParamInfo<StopMoment>& info) { return info.param.name; }

class StopLatency : public testing::TestWithParam<StopMoment> {};

// Every PLO hand against every PLO hand preflop, exact: the plan alone runs
// for seconds, and the whole question far longer than any test.
TEST_P(StopLatency, PloEveryHandAgainstEveryHandEndsSoonAfterTheStop) {
    const StopMoment& moment = GetParam();
    static const Range all_plo = Range::all(GameType::Plo);
    SimulationOptions options = SimulationOptions::exact();
    options.threads = 2;
    Observer observer;
    std::atomic<bool> ended{false};
    Clock::time_point requested{};
    std::thread stopper([&] {
        if (moment.after_progress) {
            while (!ended.load() && observer.done() == 0) std::this_thread::sleep_for(Milliseconds(1));
        }
        std::this_thread::sleep_for(moment.delay);
        requested = Clock::now();
        observer.request_stop();
    });
    bool cancelled = false;
    try {
        calculate_range_equity(all_plo, all_plo, 0, options, RangeEquityMode::PerCombo, 0.0, &observer,
                               CacheLimit::AnySize);
    } catch (const Cancelled& e) {
        cancelled = true;
        EXPECT_STREQ(e.what(), "calculate_range_equity: cancelled");
    }
    const Clock::time_point end = Clock::now();
    ended.store(true);
    stopper.join();
    ASSERT_TRUE(cancelled);
    const auto latency = std::chrono::duration_cast<Milliseconds>(end - requested);
    EXPECT_LT(latency.count(), STOP_BOUND.count()) << "ms from the stop to the end";
}

INSTANTIATE_TEST_SUITE_P(Moments, StopLatency,
                         testing::Values(StopMoment{"AtTheStart", Milliseconds(0), false},
                                         StopMoment{"InThePlan", Milliseconds(400), false},
                                         StopMoment{"LaterInThePlan", Milliseconds(1200), false},
                                         StopMoment{"InTheFirstBlock", Milliseconds(0), true},
                                         StopMoment{"InTheSweep", Milliseconds(1000), true}),
                         moment_name);

}  // namespace
