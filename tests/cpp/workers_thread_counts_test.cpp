// The worker counts of the batch evaluation and the canonical enumeration.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

#include "engine/workers/thread_counts.h"

using namespace ruvok;

TEST(WorkerCounts, BlocksTakeTheRequestOrOneWorkerPerBlockUpToTheHardware) {
    constexpr std::size_t PER = 1000;
    const std::size_t hardware = hardware_threads();
    const struct {
        std::size_t items;
        int requested;
        std::size_t workers;
    } cases[] = {
        // A request stands as it is.
        {0, 3, 3},
        {5 * PER, 64, 64},
        // Automatic: one worker per whole block, never below one.
        {0, 0, 1},
        {PER - 1, 0, 1},
        {2 * PER + 1, 0, std::min<std::size_t>(2, hardware)},
        {std::size_t{1} << 40, 0, std::min<std::size_t>(1024, hardware)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(block_thread_count(c.items, PER, c.requested), c.workers) << c.items << " items, " << c.requested;
    }
}

TEST(WorkerCounts, EnumerationUsesOneWorkerPerHardwareThreadUpToFour) {
    const struct {
        unsigned hardware;
        unsigned workers;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 4}, {256, 4}};
    for (const auto& c : cases) EXPECT_EQ(enumeration_thread_count(c.hardware), c.workers) << c.hardware;
}
