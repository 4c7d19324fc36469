#pragma once

// Calculations watched by an Observer in tests: a stop requested from another
// thread once some progress is made, and results compared field by field.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "engine/equity/hands/fixed_hands.h"
#include "engine/equity/range_equity/range_equity.h"
#include "engine/observe/observer.h"

namespace observer_support {

struct StopOutcome {
    bool cancelled = false;
    std::string message;
    std::uint64_t done = 0;
    std::uint64_t total = 0;
};

// Runs run(observer) on this thread while another thread requests a stop as
// soon as at least threshold units are done. Waiting for the other thread
// is a race the calculation may win; a run whose stop lands at or past
// stop_before units (a later stage, or the end) is repeated, up to a few
// times, so that the outcome tells whether the stop ever landed in the stage
// under test.
inline StopOutcome stop_when_done(const std::function<void(ruvok::Observer*)>& run, std::uint64_t threshold,
                                  std::uint64_t stop_before) {
    StopOutcome outcome;
    for (int attempt = 0; attempt < 20; ++attempt) {
        ruvok::Observer observer;
        std::atomic<bool> finished{false};
        std::thread watcher([&] {
            while (!finished.load() && (observer.total() == 0 || observer.done() < threshold)) {
                std::this_thread::yield();
            }
            observer.request_stop();
        });
        try {
            run(&observer);
        } catch (const ruvok::Cancelled& e) {
            outcome.cancelled = true;
            outcome.message = e.what();
        }
        finished.store(true);
        watcher.join();
        outcome.done = observer.done();
        outcome.total = observer.total();
        if (outcome.cancelled && outcome.done < std::min(outcome.total, stop_before)) return outcome;
    }
    return outcome;
}

inline void expect_same(const ruvok::EquityResult& a, const ruvok::EquityResult& b) {
    ASSERT_EQ(a.players.size(), b.players.size());
    for (std::size_t i = 0; i < a.players.size(); ++i) {
        EXPECT_EQ(a.players[i].winrate, b.players[i].winrate) << "seat " << i;
        EXPECT_EQ(a.players[i].equity, b.players[i].equity) << "seat " << i;
        EXPECT_EQ(a.players[i].std_error, b.players[i].std_error) << "seat " << i;
    }
    EXPECT_EQ(a.chop_rate, b.chop_rate);
    EXPECT_EQ(a.trials, b.trials);
    EXPECT_EQ(a.exact, b.exact);
}

inline void expect_same(const ruvok::RangeEquityResult& a, const ruvok::RangeEquityResult& b) {
    auto same_lines = [](const std::vector<ruvok::RangeEquityEntry>& x, const std::vector<ruvok::RangeEquityEntry>& y) {
        ASSERT_EQ(x.size(), y.size());
        for (std::size_t i = 0; i < x.size(); ++i) {
            EXPECT_EQ(x[i].combo_mask, y[i].combo_mask);
            EXPECT_EQ(x[i].equity, y[i].equity);
            EXPECT_EQ(x[i].weight, y[i].weight);
        }
    };
    same_lines(a.hero, b.hero);
    same_lines(a.villain, b.villain);
    EXPECT_EQ(a.hero_aggregate_equity, b.hero_aggregate_equity);
    EXPECT_EQ(a.villain_aggregate_equity, b.villain_aggregate_equity);
    EXPECT_EQ(a.aggregate_std_error, b.aggregate_std_error);
    EXPECT_EQ(a.trials, b.trials);
    EXPECT_EQ(a.exact, b.exact);
}

}  // namespace observer_support
