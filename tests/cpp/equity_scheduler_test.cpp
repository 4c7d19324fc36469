// The worker-count rule and the chunk scheduler.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/workers/chunks.h"
#include "engine/workers/thread_counts.h"
#include "tests/cpp/thread_environment.h"

namespace {

// hardware_concurrency may return 0 when the count is unknown. Mapping that to 1 keeps the
// expected count in ThreadCountRule from ever being 0.
std::size_t hardware() {
    const unsigned count = std::thread::hardware_concurrency();
    return count == 0 ? 1 : count;
}

struct ThreadCase {
    const char* current;  // RUVOK_NUM_THREADS, nullptr = unset
    const char* older;    // RVK_NUM_THREADS
    std::int32_t requested;
    std::int64_t iterations;
    std::size_t chunks;
    std::size_t expected;  // 0 = the hardware count capped at chunks; always capped at max_workers()
};

// Each case sets both environment variables and checks resolve_thread_count for a requested count,
// a trial count and a chunk count.
TEST(EquityScheduler, ThreadCountRule) {
    const ThreadCase cases[] = {
        // At most one chunk: always the calling thread.
        {"8", nullptr, 16, 65536, 1, 1},
        {"8", nullptr, 0, 500000, 0, 1},
        // An explicit request, capped at the chunks; negative means one.
        {"8", nullptr, 64, 100000, 2, 2},
        {"8", nullptr, 3, 1000000, 16, 3},
        {"8", nullptr, -1, 1000000, 16, 1},
        // Automatic below 200,000 trials: one thread whatever the environment says.
        {"8", "8", 0, 199999, 4, 1},
        // Automatic from 200,000 trials: the environment, capped at the chunks.
        {"3", nullptr, 0, 200000, 4, 3},
        {"8", nullptr, 0, 250000, 4, 4},
        {"2", "3", 0, 250000, 4, 2},
        {" 3", nullptr, 0, 250000, 4, 3},
        {"+3", nullptr, 0, 250000, 4, 3},
        {"2147483647", nullptr, 0, 1000000, 16, 16},
        // Malformed or out of range: the hardware count, never the older name.
        {"0", "3", 0, 250000, 4, 0},
        {"-3", "3", 0, 250000, 4, 0},
        {"4x", "3", 0, 250000, 4, 0},
        {"3 ", "3", 0, 250000, 4, 0},
        {"x", "3", 0, 250000, 4, 0},
        {" ", "3", 0, 250000, 4, 0},
        {"2147483648", "3", 0, 250000, 4, 0},
        {"99999999999999999999999", "3", 0, 250000, 4, 0},
        // Unset or empty falls through to the older name.
        {"", "3", 0, 250000, 4, 3},
        {nullptr, "3", 0, 250000, 4, 3},
        {nullptr, "junk", 0, 250000, 4, 0},
        {"", "", 0, 250000, 4, 0},
        {nullptr, nullptr, 0, 250000, 4, 0},
    };
    for (const ThreadCase& c : cases) {
        // Sets the two variables as the case gives them for this iteration only.
        ThreadEnvironment environment(c.current, c.older);
        // A zero expected means the hardware count capped at the chunks. On an 8-thread machine
        // the case {"0", "3", 0, 250000, 4, 0} expects min(8, 4) = 4, then at most max_workers().
        // A fixed expectation such as 2 is capped the same way.
        const std::size_t expected =
            std::min(c.expected != 0 ? c.expected : std::min(hardware(), c.chunks), ruvok::max_workers());
        EXPECT_EQ(ruvok::resolve_thread_count(c.requested, c.iterations, c.chunks), expected)
            << "RUVOK_NUM_THREADS=" << (c.current ? c.current : "<unset>")
            << " RVK_NUM_THREADS=" << (c.older ? c.older : "<unset>") << " requested " << c.requested << " iterations "
            << c.iterations << " chunks " << c.chunks;
    }
}

// The variable is changed with setenv inside the same ThreadEnvironment scope. The second call
// seeing 5 shows that no earlier reading is cached.
TEST(EquityScheduler, EnvironmentIsReadOnEveryCall) {
    ThreadEnvironment environment("2", nullptr);
    EXPECT_EQ(ruvok::resolve_thread_count(0, 1000000, 16), 2u);
    setenv("RUVOK_NUM_THREADS", "5", 1);
    EXPECT_EQ(ruvok::resolve_thread_count(0, 1000000, 16), 5u);
}

TEST(EquityScheduler, EveryChunkRunsOnceAndResultsComeInChunkOrder) {
    // 37 chunks split unevenly over 2, 3 and 8 workers, so some workers take more chunks than
    // others.
    for (const std::size_t workers : {1u, 2u, 3u, 8u}) {
        constexpr std::size_t chunks = 37;
        // Atomic counters, since chunks may run on different threads at once. Any value other than
        // 1 afterwards means a chunk ran twice or never.
        std::vector<std::atomic<int>> calls(chunks);
        // Returning i * i makes each slot's value distinct, so a result stored in the wrong slot
        // is caught.
        const auto slots = ruvok::run_chunks(chunks, workers, [&](std::size_t i) {
            calls[i].fetch_add(1);
            return i * i;
        });
        ASSERT_EQ(slots.size(), chunks);
        for (std::size_t i = 0; i < chunks; ++i) {
            EXPECT_EQ(calls[i].load(), 1) << "workers " << workers << " chunk " << i;
            ASSERT_TRUE(slots[i].has_value());
            EXPECT_EQ(*slots[i], i * i);
        }
    }
}

// With one worker every chunk runs on the caller's thread; with two, none does.
TEST(EquityScheduler, OneWorkerRunsOnTheCallingThreadAndManyDoNot) {
    const std::thread::id caller = std::this_thread::get_id();
    const auto inline_ids = ruvok::run_chunks(5, 1, [](std::size_t) { return std::this_thread::get_id(); });
    for (const auto& id : inline_ids) EXPECT_EQ(*id, caller);
    const auto worker_ids = ruvok::run_chunks(5, 2, [](std::size_t) { return std::this_thread::get_id(); });
    for (const auto& id : worker_ids) EXPECT_NE(*id, caller);
}

// Even with four workers, zero chunks returns an empty vector and never calls the body.
TEST(EquityScheduler, NoChunksRunsNothing) {
    int calls = 0;
    const auto slots = ruvok::run_chunks(0, 4, [&](std::size_t) { return ++calls; });
    EXPECT_TRUE(slots.empty());
    EXPECT_EQ(calls, 0);
}

// Chunk 4 throws first. Chunks 5 to 9 never run, so chunk 6's exception is never raised and ran
// holds 0 to 4.
TEST(EquityScheduler, InlineRunStopsAtTheFirstFailure) {
    std::vector<int> ran;
    try {
        ruvok::run_chunks(10, 1, [&](std::size_t i) {
            ran.push_back(static_cast<int>(i));
            if (i == 4 || i == 6) throw std::runtime_error("chunk " + std::to_string(i));
            return 0;
        });
        FAIL() << "no failure propagated";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "chunk 4");
    }
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
}

// Only std::out_of_range is caught, so a std::runtime_error from chunk 5 or 30 escaping instead
// would fail the test as uncaught. Twenty rounds vary the timing.
TEST(EquityScheduler, ThreadedRunReportsTheLowestFailingChunk) {
    for (int round = 0; round < 20; ++round) {
        for (const std::size_t workers : {2u, 4u}) {
            // A later chunk fails fast while an earlier one fails slowly.
            try {
                ruvok::run_chunks(40, workers, [&](std::size_t i) {
                    if (i == 3) {
                        // Chunk 3 sleeps before throwing, so chunks 5 and 30 usually fail first in
                        // time. Chunk 3's error must still be the one reported.
                        std::this_thread::sleep_for(std::chrono::milliseconds(2));
                        throw std::out_of_range("chunk 3");
                    }
                    if (i == 5 || i == 30) throw std::runtime_error("chunk " + std::to_string(i));
                    return 0;
                });
                FAIL() << "no failure propagated";
            } catch (const std::out_of_range& e) {
                EXPECT_STREQ(e.what(), "chunk 3");
            }
        }
    }
}

// start_thread stands in for thread creation. The first call starts a real thread; the second
// throws, so three workers were requested but only one starts.
TEST(EquityScheduler, FailedThreadStartJoinsStartedThreadsAndPropagates) {
    std::atomic<int> calls{0};
    auto body = [&](std::size_t) {
        calls.fetch_add(1);
        return 1;
    };
    int started = 0;
    auto start_thread = [&](auto& work) {
        if (started == 1) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        ++started;
        // std::ref passes the worker itself, not a copy, to the new thread.
        return std::thread(std::ref(work));
    };
    try {
        ruvok::run_chunks_with(12, 3, body, start_thread);
        FAIL() << "no failure propagated";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::resource_unavailable_try_again);
    }
    // The one started worker was joined before the failure left, so it had
    // finished every chunk by then.
    EXPECT_EQ(calls.load(), 12);
}

}  // namespace
