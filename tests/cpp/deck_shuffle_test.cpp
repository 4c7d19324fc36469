// The shuffle's draws: the bounded draw's rejection rule, the swap order and
// the two generators, checked against the reference in random_reference.h.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <span>
#include <vector>

#include "engine/cards/shuffle.h"
#include "engine/random/generator.h"
#include "tests/cpp/random_reference.h"

namespace {

using ruvok::bounded64;

// Hands out a fixed list of outputs and counts what was taken.
struct Script {
    std::vector<std::uint64_t> outputs;
    std::size_t taken = 0;
    std::uint64_t operator()() { return outputs.at(taken++); }
};

struct BoundedCase {
    std::uint64_t b;
    std::vector<std::uint64_t> outputs;
    std::uint64_t expected;
    std::size_t consumed;
};

TEST(DeckShuffle, Bounded64AppliesTheRejectionRule) {
    constexpr std::uint64_t half = 1ULL << 63;
    constexpr std::uint64_t inverse_of_3 = 0xAAAAAAAAAAAAAAABULL;  // 3 * it = 2^65 + 1
    const std::vector<BoundedCase> cases = {
        // b = 2: the threshold is 0, so a zero low half is still accepted.
        {2, {0}, 0, 1},
        {2, {half}, 1, 1},
        {2, {UINT64_MAX}, 1, 1},
        // b = 3: threshold (2^64 - 3) mod 3 = 1, so only a low half of 0 is redrawn.
        {3, {0, half}, 1, 2},
        {3, {0, 0, UINT64_MAX}, 2, 3},
        {3, {inverse_of_3}, 2, 1},
        // b = 6: threshold 4; low halves 0 and 2 are redrawn, 4 is kept.
        {6, {half, 0x2AAAAAAAAAAAAAABULL, 0x5555555555555556ULL}, 2, 3},
        // b = 1 never rejects and always gives 0.
        {1, {0}, 0, 1},
        {1, {UINT64_MAX}, 0, 1},
    };
    for (const BoundedCase& c : cases) {
        Script script{c.outputs};
        EXPECT_EQ(bounded64(script, c.b), c.expected) << "b=" << c.b << " first=" << c.outputs.front();
        EXPECT_EQ(script.taken, c.consumed) << "b=" << c.b << " first=" << c.outputs.front();
    }
}

TEST(DeckShuffle, Bounded64MatchesTheReferenceOnLargeBounds) {
    for (const std::uint64_t b :
         {std::uint64_t{52}, std::uint64_t{1} << 40, (std::uint64_t{1} << 63) + 12345, UINT64_MAX}) {
        ruvok::Xoshiro256PlusPlus engine_source(b);
        random_reference::Xoshiro reference_source(b);
        auto next = [&] { return engine_source.next(); };
        for (int draw = 0; draw < 2000; ++draw) {
            const std::uint64_t got = bounded64(next, b);
            ASSERT_LT(got, b);
            ASSERT_EQ(got, random_reference::bounded(reference_source, b)) << "b=" << b << " draw " << draw;
        }
    }
}

TEST(DeckShuffle, SwapOrderAndDrawCount) {
    // t = 1 draws from [0, 2), t = 2 from [0, 3); a draw equal to t swaps nothing.
    struct SwapCase {
        std::vector<std::uint64_t> outputs;
        std::vector<std::uint8_t> expected;
    };
    constexpr std::uint64_t half = 1ULL << 63;
    const std::uint64_t two_of_three = 0xAAAAAAAAAAAAAAABULL;  // gives 2 for b = 3
    const std::vector<SwapCase> cases = {
        {{0, 1}, {2, 0, 1}},                // swap(1, 0) then swap(2, 0)
        {{half, two_of_three}, {0, 1, 2}},  // both draws equal t
        {{half, 1}, {2, 1, 0}},             // keep, then swap(2, 0)
        {{0, two_of_three}, {1, 0, 2}},     // swap(1, 0), then keep
    };
    for (const SwapCase& c : cases) {
        Script script{c.outputs};
        std::vector<std::uint8_t> pile = {0, 1, 2};
        ruvok::shuffle_ids(std::span<std::uint8_t>(pile), script);
        EXPECT_EQ(pile, c.expected);
        EXPECT_EQ(script.taken, 2u);
    }
    for (const std::size_t size : {0u, 1u, 2u}) {
        Script script{{half}};
        std::vector<std::uint8_t> pile(size, 7);
        ruvok::shuffle_ids(std::span<std::uint8_t>(pile), script);
        EXPECT_EQ(script.taken, size == 2 ? 1u : 0u) << "size " << size;
    }
}

TEST(DeckShuffle, ReferenceGeneratorsMatchPublishedValues) {
    // Published checkpoints that pin the references themselves.
    random_reference::SplitMix64 mixer{0};
    EXPECT_EQ(mixer.next(), 0xE220A8397B1DCDAFULL);
    random_reference::Mt64 mt(5489);
    std::uint64_t value = 0;
    for (int i = 0; i < 10000; ++i) value = mt();
    EXPECT_EQ(value, 9981545732273789042ULL);
}

std::vector<int> iota_pile(int n) {
    std::vector<int> pile(static_cast<std::size_t>(n));
    std::iota(pile.begin(), pile.end(), 0);
    return pile;
}

std::vector<int> as_ints(const std::vector<std::uint8_t>& ids) { return {ids.begin(), ids.end()}; }

TEST(DeckShuffle, SeededShuffleMatchesTheReference) {
    for (const std::uint64_t seed :
         {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{42}, std::uint64_t{0x0123456789ABCDEF}, UINT64_MAX}) {
        for (const int n : {2, 3, 7, 52}) {
            std::vector<std::uint8_t> pile(static_cast<std::size_t>(n));
            std::iota(pile.begin(), pile.end(), std::uint8_t{0});
            ruvok::shuffle_ids_seeded(pile, seed);
            EXPECT_EQ(as_ints(pile), random_reference::shuffled(iota_pile(n), random_reference::Xoshiro(seed)))
                << "seed " << seed << " size " << n;
        }
    }
}

TEST(DeckShuffle, RandomShuffleDrawsFromMt19937With32BitSeed) {
    for (const std::uint32_t seed : {0u, 1u, 5489u, 0xDEADBEEFu, UINT32_MAX}) {
        std::vector<std::uint8_t> pile(52);
        std::iota(pile.begin(), pile.end(), std::uint8_t{0});
        ruvok::shuffle_ids_mt19937_64(pile, seed);
        EXPECT_EQ(as_ints(pile), random_reference::shuffled(iota_pile(52), random_reference::Mt64(seed)))
            << "seed " << seed;
    }
}

}  // namespace
