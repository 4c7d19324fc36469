// Worker counts stay bounded whatever is asked, and a thread the system
// refuses is reported with the operation's name.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "engine/equity/hands/fixed_hands.h"
#include "engine/equity/range_equity/range_equity.h"
#include "engine/workers/chunks.h"
#include "engine/workers/thread_counts.h"
#include "tests/cpp/card_text.h"
#include "tests/cpp/thread_environment.h"

using namespace ruvok;

// max_workers is eight times hardware_concurrency, with a reported 0 counted as 1. Requests as
// large as INT_MAX, or 2000 against large second arguments, all collapse to that cap.
TEST(EquityWorkerLimits, RequestsAreCappedAtEightPerHardwareThread) {
    const std::size_t hardware = std::max(1u, std::thread::hardware_concurrency());
    EXPECT_EQ(max_workers(), 8 * hardware);
    EXPECT_EQ(resolve_thread_count(INT_MAX, INT_MAX, 1000000), max_workers());
    EXPECT_EQ(resolve_thread_count(2000, 100000000, 3000), max_workers());
    EXPECT_EQ(stage_thread_count(INT_MAX, 1), max_workers());
    EXPECT_EQ(stage_thread_count(2000, 100), max_workers());
    {
        // ThreadEnvironment lives only inside this block. While it does, a requested count of 0
        // takes the INT_MAX text it supplies, and that is capped just like a direct request.
        ThreadEnvironment environment("2147483647", nullptr);
        EXPECT_EQ(resolve_thread_count(0, INT_MAX, 1000000), max_workers());
    }
    // Below the cap the request stands.
    EXPECT_EQ(resolve_thread_count(3, 1000000, 16), 3u);
    EXPECT_EQ(stage_thread_count(3, 100), 3u);
}

// Results must match exactly between one thread and INT_MAX threads, for both range modes and for
// fixed hands. This works because the count is capped and the seeded results do not depend on how
// many workers run. PerCombo is run with 0 iterations and AggregateOnly with 300000, both seeded
// with 3.
TEST(EquityWorkerLimits, AbsurdThreadCountsGiveTheSameResults) {
    const Range hero = Range::from_string("AA, KK, AKs, QJo:0.5", GameType::Holdem);
    const Range villain = Range::from_string("TT+, AQs+:0.75, 98s", GameType::Holdem);
    const CardMask board = mask_of("Kd9h4c");
    for (const RangeEquityMode mode : {RangeEquityMode::PerCombo, RangeEquityMode::AggregateOnly}) {
        SimulationOptions options = SimulationOptions::mc_seeded(mode == RangeEquityMode::PerCombo ? 0 : 300000, 3);
        options.threads = 1;
        const RangeEquityResult single = calculate_range_equity(hero, villain, board, options, mode);
        options.threads = INT_MAX;
        const RangeEquityResult many = calculate_range_equity(hero, villain, board, options, mode);
        EXPECT_EQ(many.hero_aggregate_equity, single.hero_aggregate_equity);
        EXPECT_EQ(many.aggregate_std_error, single.aggregate_std_error);
        ASSERT_EQ(many.hero.size(), single.hero.size());
        for (std::size_t i = 0; i < many.hero.size(); ++i) EXPECT_EQ(many.hero[i].equity, single.hero[i].equity);
    }
    const CardMask holes[] = {mask_of("AsAh"), mask_of("KsKc"), mask_of("7s6s")};
    SimulationOptions options = SimulationOptions::mc_seeded(300000, 9);
    options.threads = 1;
    const EquityResult single = calculate_equity(holes, board, options, GameType::Holdem);
    options.threads = INT_MAX;
    const EquityResult many = calculate_equity(holes, board, options, GameType::Holdem);
    for (std::size_t seat = 0; seat < 3; ++seat) EXPECT_EQ(many.players[seat].equity, single.players[seat].equity);
}

// refuse stands in for thread creation and always throws the system error for an unavailable
// resource. reporting_refusals and naming_worker_failures must together turn that into a
// runtime_error. Its text is the operation's name, then "could not start worker thread: ", then
// the platform's own text for the error. That text is built from the same error code, so the test
// holds on any standard library.
TEST(EquityWorkerLimits, RefusedThreadsNameTheOperation) {
    const auto refuse = [](auto&) -> std::thread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    };
    auto body = [](std::size_t chunk) { return chunk; };
    const std::string reason =
        std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)).what();
    try {
        naming_worker_failures("calculate_range_equity",
                               [&] { return run_chunks_with(4, 2, body, reporting_refusals(refuse)); });
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "calculate_range_equity: could not start worker thread: " + reason);
    }
    // Other failures pass through unchanged.
    EXPECT_THROW(naming_worker_failures("calculate_equity", []() -> int { throw std::out_of_range("x"); }),
                 std::out_of_range);
}
