// Simulation options, their modes, seeds and chunk arithmetic.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/equity/options.h"
#include "engine/workers/chunks.h"

namespace {

using ruvok::SimulationMode;
using ruvok::SimulationOptions;

// Checks the three fields a factory sets, and that `threads` stays 0 for every factory checked
// here.
void expect_fields(const SimulationOptions& o, std::int32_t iterations, std::uint64_t seed, bool deterministic) {
    EXPECT_EQ(o.iterations, iterations);
    EXPECT_EQ(o.seed, seed);
    EXPECT_EQ(o.deterministic, deterministic);
    EXPECT_EQ(o.threads, 0);
}

// Only `mc_seeded` turns `deterministic` on; the default, `exact()` and `mc_random` all leave the
// seed at 0.
TEST(EquityOptions, FactoriesFillTheirFields) {
    expect_fields(SimulationOptions{}, 0, 0, false);
    expect_fields(SimulationOptions::exact(), 0, 0, false);
    expect_fields(SimulationOptions::mc_random(1000), 1000, 0, false);
    expect_fields(SimulationOptions::mc_seeded(1000, 42), 1000, 42, true);
    // No checks: a negative count is kept for the calculation to reject.
    expect_fields(SimulationOptions::mc_seeded(-5, 7), -5, 7, true);
}

// Iterations decide first: any count of 0 or below gives Exact whatever `deterministic` says, and
// only a positive count lets `deterministic` choose between the seeded and the random Monte Carlo
// modes.
TEST(EquityOptions, EffectiveModeFollowsIterationsThenDeterministic) {
    struct Case {
        std::int32_t iterations;
        bool deterministic;
        SimulationMode mode;
    };
    const Case cases[] = {
        {0, false, SimulationMode::Exact},
        {0, true, SimulationMode::Exact},
        {-5, true, SimulationMode::Exact},
        {-1, false, SimulationMode::Exact},
        {1, false, SimulationMode::MonteCarloRandom},
        {1, true, SimulationMode::MonteCarloSeeded},
        {1000000, true, SimulationMode::MonteCarloSeeded},
    };
    for (const Case& c : cases) {
        SimulationOptions options;
        options.iterations = c.iterations;
        options.deterministic = c.deterministic;
        // A nonzero seed shows that the seed plays no part in choosing the mode.
        options.seed = 99;
        EXPECT_EQ(options.effective_mode(), c.mode) << c.iterations << " " << c.deterministic;
    }
    // The factory name does not fix the mode: `mc_random(0)` still resolves to Exact.
    EXPECT_EQ(SimulationOptions::mc_random(0).effective_mode(), SimulationMode::Exact);
}

TEST(EquityOptions, ResolveSeedKeepsDeterministicSeed) {
    // A deterministic request returns its seed unchanged, and that includes 0, so a zero seed is
    // not read as a request for a fresh one.
    EXPECT_EQ(ruvok::resolve_seed(SimulationOptions::mc_seeded(10, 0xDEADBEEFCAFEF00DULL)), 0xDEADBEEFCAFEF00DULL);
    EXPECT_EQ(ruvok::resolve_seed(SimulationOptions::mc_seeded(10, 0)), 0u);
}

TEST(EquityOptions, ResolveSeedDrawsFreshSeedsUsingBothHalves) {
    const SimulationOptions options = SimulationOptions::mc_random(10);
    std::uint64_t high_bits = 0;
    std::uint64_t low_bits = 0;
    // Seventeen draws in all: at least one must differ from the first, and across them each 32-bit
    // half must have some bit set, which fails if only one half is ever filled.
    std::uint64_t first = ruvok::resolve_seed(options);
    bool changed = false;
    for (int i = 0; i < 16; ++i) {
        const std::uint64_t seed = ruvok::resolve_seed(options);
        changed = changed || seed != first;
        high_bits |= seed >> 32;
        low_bits |= seed & 0xFFFFFFFFULL;
    }
    EXPECT_TRUE(changed);
    EXPECT_NE(high_bits, 0u);
    EXPECT_NE(low_bits, 0u);
}

TEST(EquityOptions, ChunkCutAndTrials) {
    struct Case {
        std::uint64_t trials;
        std::size_t chunks;
        std::uint64_t last;
    };
    // These cases fit chunks of 65536 trials, with the remainder in the last chunk: 250000 = 3 *
    // 65536 + 53392 gives 4 chunks, and 1000000 = 15 * 65536 + 16960 gives 16.
    const Case cases[] = {{1, 1, 1},          {65536, 1, 65536},  {65537, 2, 1},
                          {131072, 2, 65536}, {250000, 4, 53392}, {1000000, 16, 16960}};
    for (const Case& c : cases) {
        ASSERT_EQ(ruvok::chunk_count(c.trials), c.chunks) << c.trials;
        std::uint64_t sum = 0;
        // Summing every chunk shows that no trial is lost or counted twice.
        for (std::size_t i = 0; i < c.chunks; ++i) sum += ruvok::chunk_trials(c.trials, i);
        EXPECT_EQ(sum, c.trials);
        EXPECT_EQ(ruvok::chunk_trials(c.trials, c.chunks - 1), c.last);
        if (c.chunks > 1) {
            EXPECT_EQ(ruvok::chunk_trials(c.trials, 0), ruvok::CHUNK_TRIALS);
        }
    }
    // Zero trials make no chunks at all, so `chunks - 1` is never formed for this case.
    EXPECT_EQ(ruvok::chunk_count(0), 0u);
}

TEST(EquityOptions, ChunkSeedsAreBaseThenSplitMixStream) {
    for (const std::uint64_t base : {0ULL, 42ULL, 0xFFFFFFFFFFFFFFFFULL}) {
        // Chunk 0 reuses the base seed exactly.
        EXPECT_EQ(ruvok::chunk_seed(base, 0), base);
        // Chunk i >= 1 takes output i + 1 of a SplitMix64 stream started at base.
        std::uint64_t state = base;
        for (std::size_t i = 0; i < 20; ++i) {
            state += 0x9E3779B97F4A7C15ULL;
            std::uint64_t z = state;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            z ^= z >> 31;
            // At i = 0 the output is computed only to advance the state; no chunk takes it.
            if (i >= 1) {
                EXPECT_EQ(ruvok::chunk_seed(base, i), z) << "base " << base << " chunk " << i;
            }
        }
    }
}

}  // namespace
