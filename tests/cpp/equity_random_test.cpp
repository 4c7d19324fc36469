// The generator against a plain transcription of the published algorithms.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/random/generator.h"
#include "tests/cpp/random_reference.h"

namespace {

TEST(EquityRandom, SplitMixMatchesPublishedOutputsForSeedZero) {
    // First two outputs of a SplitMix64 stream started at 0.
    EXPECT_EQ(ruvok::splitmix_mix(0x9E3779B97F4A7C15ULL), 0xE220A8397B1DCDAFULL);
    EXPECT_EQ(ruvok::splitmix_mix(2 * 0x9E3779B97F4A7C15ULL), 0x6E789E6AA1B965F4ULL);
}

TEST(EquityRandom, NextMatchesReferenceStream) {
    for (const std::uint64_t seed : {0ULL, 1ULL, 42ULL, 0xFFFFFFFFFFFFFFFFULL, 0x0123456789ABCDEFULL}) {
        ruvok::Xoshiro256PlusPlus rng(seed);
        random_reference::Xoshiro reference(seed);
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(rng.next(), reference()) << "seed " << seed << " draw " << i;
    }
}

TEST(EquityRandom, BoundedByPowerOfTwoTakesTopBitsOfLowWord) {
    // With n = 2^k nothing is rejected: the draw is the top k bits of the low 32.
    for (const int k : {0, 1, 5, 16, 31}) {
        ruvok::Xoshiro256PlusPlus rng(7);
        random_reference::Xoshiro reference(7);
        const std::uint32_t n = std::uint32_t{1} << k;
        for (int i = 0; i < 200; ++i) {
            const auto low = static_cast<std::uint32_t>(reference());
            const std::uint32_t expected = k == 0 ? 0 : low >> (32 - k);
            ASSERT_EQ(rng.bounded(n), expected) << "n " << n;
        }
    }
}

TEST(EquityRandom, BoundedRejectsOnlyTheBiasedProducts) {
    // n = 3 * 2^30 + 1 rejects about a quarter of the draws, so rejections
    // certainly happen here; the reference redraws exactly when
    // low(x * n) < 2^32 mod n.
    const std::uint32_t n = 3u * (1u << 30) + 1u;
    const std::uint64_t threshold = (std::uint64_t{1} << 32) % n;
    ruvok::Xoshiro256PlusPlus rng(99);
    random_reference::Xoshiro reference(99);
    int rejected = 0;
    for (int i = 0; i < 1000; ++i) {
        std::uint64_t product = 0;
        for (;;) {
            product = (reference() & 0xFFFFFFFFULL) * n;
            if ((product & 0xFFFFFFFFULL) >= threshold) break;
            ++rejected;
        }
        ASSERT_EQ(rng.bounded(n), product >> 32);
    }
    EXPECT_GT(rejected, 100);
}

TEST(EquityRandom, BoundedStaysBelowSmallBoundsAndReachesEveryValue) {
    ruvok::Xoshiro256PlusPlus rng(5);
    for (const std::uint32_t n : {1u, 2u, 3u, 47u, 52u}) {
        std::uint32_t seen[52] = {};
        for (int i = 0; i < 20000; ++i) {
            const std::uint32_t value = rng.bounded(n);
            ASSERT_LT(value, n);
            ++seen[value];
        }
        for (std::uint32_t v = 0; v < n; ++v) EXPECT_GT(seen[v], 20000 / n / 2) << "n " << n << " value " << v;
    }
}

TEST(EquityRandom, UnitIsTopFiftyThreeBitsScaled) {
    ruvok::Xoshiro256PlusPlus rng(11);
    random_reference::Xoshiro reference(11);
    for (int i = 0; i < 1000; ++i) {
        const double expected = static_cast<double>(reference() >> 11) / 9007199254740992.0;
        const double u = rng.unit();
        ASSERT_EQ(u, expected);
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
}

}  // namespace
