/*
 * Checks the flop and turn lists of canonical situations: their size, that every entry is
 * disjoint, canonical and unique, and that they hold the strict form of random deals. The tests
 * ignore list order by sorting on hero mask and then board mask. They also cover the refusal of
 * bad board sizes and versions, how the worker-thread helper behaves when a thread start fails,
 * and the key encoding and probing key set used by the reference. One launcher that fails at a
 * chosen start attempt simulates the platform's thread limit for both the generator and the
 * helper.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/canonical/situations.h"
#include "engine/random/generator.h"
#include "tests/cpp/canonical_support.h"
#include "tests/cpp/sanitized_build.h"
#include "tests/cpp/situations_reference.h"

namespace ruvok {
namespace {

using test::decode_situation_key;
using test::situation_key;
using test::SituationKeySet;

constexpr std::int32_t STRICT = 2;
constexpr std::size_t FLOP_SITUATIONS = 1'286'792;
constexpr std::size_t TURN_SITUATIONS = 13'960'050;

// Hero first, then board, which differs from the enumeration's documented order; it is used only
// to compare lists as sets and to search them.
bool by_masks(const CanonicalSituation& a, const CanonicalSituation& b) {
    return a.hero_mask != b.hero_mask ? a.hero_mask < b.hero_mask : a.board_mask < b.board_mask;
}

std::vector<CanonicalSituation> sorted(std::vector<CanonicalSituation> situations) {
    std::sort(situations.begin(), situations.end(), by_masks);
    return situations;
}

// The flop list, sorted, computed once for the tests that read it.
const std::vector<CanonicalSituation>& sorted_flop() {
    // The language initializes a function-local static on first use, thread-safely, and then
    // shares it with every test that reads it, so the flop list is generated once per run.
    static const std::vector<CanonicalSituation> flop = sorted(generate_canonical_situations(3, STRICT));
    return flop;
}

struct BadArguments {
    int board_size;
    std::int32_t version;
    const char* message;
};

class CanonicalSituationsRefuse : public ::testing::TestWithParam<BadArguments> {};

TEST_P(CanonicalSituationsRefuse, WithInvalidArgument) {
    try {
        generate_canonical_situations(GetParam().board_size, GetParam().version);
        FAIL() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

constexpr const char* BOARD_SIZE_MESSAGE =
    "generate_canonical_situations: board_size must be 3 (flop), 4 (turn), or 5 (river)";

INSTANTIATE_TEST_SUITE_P(
    Canonical, CanonicalSituationsRefuse,
    ::testing::Values(
        // The board size is checked before the version.
        BadArguments{2, STRICT, BOARD_SIZE_MESSAGE}, BadArguments{6, 7, BOARD_SIZE_MESSAGE},
        BadArguments{-3, 1, BOARD_SIZE_MESSAGE}, BadArguments{0, STRICT, BOARD_SIZE_MESSAGE},
        BadArguments{3, 1,
                     "canonicalization version 1 (legacy) was removed: this build cannot reproduce its keys, so "
                     "every lookup against a legacy-keyed artefact would miss. Rebuild the artefact with the strict "
                     "(canon=2) form, or read it with a build from before the removal."},
        BadArguments{3, 3, "unknown canonicalization version 3 (this build understands 2=strict)"},
        BadArguments{5, -1, "unknown canonicalization version 4294967295 (this build understands 2=strict)"}));

TEST(CanonicalSituations, FlopListsEachCanonicalSituationOnce) {
    const std::vector<CanonicalSituation>& flop = sorted_flop();
    ASSERT_EQ(flop.size(), FLOP_SITUATIONS);
    for (const CanonicalSituation& s : flop) {
        ASSERT_EQ(std::popcount(s.hero_mask), 2);
        ASSERT_EQ(std::popcount(s.board_mask), 3);
        ASSERT_EQ(s.hero_mask & s.board_mask, 0u);
        // No card lies outside the 52-card deck.
        ASSERT_EQ((s.hero_mask | s.board_mask) & ~FULL_DECK_MASK, 0u);
        ASSERT_EQ(canonicalize_strict(s.hero_mask, s.board_mask), s);
    }
    // In a sorted list any repeated situation would sit next to its twin.
    EXPECT_EQ(std::adjacent_find(flop.begin(), flop.end()), flop.end());
}

TEST(CanonicalSituations, FlopHoldsTheCanonicalFormOfRandomDeals) {
    const std::vector<CanonicalSituation>& flop = sorted_flop();
    Xoshiro256PlusPlus rng(7);
    for (int deal = 0; deal < 20000; ++deal) {
        CardMask cards[2] = {0, 0};
        // Any card already dealt is drawn again, so the five cards are distinct; the first two
        // form the hero and the last three the board.
        for (int k = 0; k < 5;) {
            const CardMask card = CardMask{1} << rng.bounded(52);
            if (((cards[0] | cards[1]) & card) != 0) continue;
            cards[k < 2 ? 0 : 1] |= card;
            ++k;
        }
        const CanonicalSituation want = canonicalize_strict(cards[0], cards[1]);
        ASSERT_TRUE(std::binary_search(flop.begin(), flop.end(), want, by_masks));
    }
}

TEST(CanonicalSituations, SameSituationsForAnyHardwareThreadCount) {
    // Both lists are sorted before the comparison, so only the set must match across thread counts
    // here; order is checked separately for one fixed count.
    for (const unsigned threads : {0u, 8u})
        EXPECT_EQ(sorted(generate_canonical_situations(3, STRICT, threads, launch_thread)), sorted_flop())
            << threads << " hardware threads";
}

TEST(CanonicalSituations, OrderIsReproducibleForOneThreadCount) {
    // Two runs with the same thread count must produce the same order.
    EXPECT_EQ(generate_canonical_situations(3, STRICT, 2, launch_thread),
              generate_canonical_situations(3, STRICT, 2, launch_thread));
}

TEST(CanonicalSituations, TurnCount) {
    if (test::sanitized_build()) GTEST_SKIP() << "about 300 million canonicalizations; checked in the release build";
    EXPECT_EQ(generate_canonical_situations(4, STRICT).size(), TURN_SITUATIONS);
}

// Starts threads normally until start number fail_at, which fails as the
// platform reports it.
ThreadLauncher failing_launcher(int fail_at) {
    // Each launcher copy has its own counter starting at 0, so fail_at 0 fails the very first
    // start attempt.
    return [fail_at, started = 0](std::function<void()> task) mutable {
        if (started++ == fail_at) throw std::system_error(EAGAIN, std::generic_category(), "thread limit");
        return std::thread(std::move(task));
    };
}

TEST(CanonicalSituations, ThreadStartFailureIsARuntimeError) {
    // Failures at the first, second and fourth start attempt must all surface as a runtime_error
    // with the same prefix.
    for (const int fail_at : {0, 1, 3}) {
        try {
            generate_canonical_situations(3, STRICT, 4, failing_launcher(fail_at));
            ADD_FAILURE() << "no error when start " << fail_at << " fails";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("generate_canonical_situations: could not start worker thread: ", 0),
                      0u)
                << e.what();
        }
    }
}

TEST(WorkerThreads, StartedWorkersFinishAndAreJoinedWhenALaterStartFails) {
    for (const int fail_at : {0, 1, 2, 3}) {
        std::array<std::atomic<int>, 4> done{};
        // The sleep keeps started tasks running when the later start fails, so a missing join
        // would show up as a flag still unset.
        const auto task = [&](int t) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            done[t] = 1;
        };
        EXPECT_THROW(run_worker_threads("op", 4, task, failing_launcher(fail_at)), std::runtime_error);
        // Joined before the error left the call: every started task has finished.
        for (int t = 0; t < 4; ++t) EXPECT_EQ(done[t].load(), t < fail_at ? 1 : 0) << "task " << t;
    }
}

TEST(WorkerThreads, RunsEveryTask) {
    std::array<int, 3> seen{};
    run_worker_threads(
        "op", 3, [&](int t) { seen[t] = t + 1; }, launch_thread);
    EXPECT_EQ(seen, (std::array<int, 3>{1, 2, 3}));
}

TEST(SituationKeys, EncodeAndDecode) {
    const CardMask hero = test::mask_of("2c As");
    const CardMask board = test::mask_of("Kd Qh Js");
    // Hero and board together fill the low 52 bits of the key, bits 52 to 57 are zero for this
    // pair, and the key decodes back to the same pair.
    const std::uint64_t key = situation_key(hero, board);
    EXPECT_EQ(key & FULL_DECK_MASK, hero | board);
    EXPECT_EQ(key >> 52 & 0x3F, 0u);
    EXPECT_EQ(key >> 58, 51u);
    EXPECT_EQ(decode_situation_key(key), (HeroBoard{hero, board}));
    // The smallest hero still gives a non-zero key.
    EXPECT_NE(situation_key(test::mask_of("2c 3c"), 0), 0u);
}

TEST(SituationKeys, SetCapacityAndDeduplication) {
    // Capacity is a power of two and at least 16, and it grows with the expected count: 8 still
    // fits in 16, while 9 needs 32.
    for (const auto& [expected, capacity] : std::vector<std::pair<std::size_t, std::size_t>>{
             {0, 16}, {8, 16}, {9, 32}, {1'350'000, 4'194'304}, {14'500'000, 33'554'432}}) {
        EXPECT_EQ(SituationKeySet(expected).capacity(), capacity) << expected;
    }
    // Keys that all hash to one slot of a 16-slot set, each inserted twice:
    // they must probe past each other and be stored once each.
    std::vector<std::uint64_t> same_slot;
    // Scans keys upward from 1 and keeps the first five whose hash lands in slot 7 of a 16-slot
    // table.
    for (std::uint64_t key = 1; same_slot.size() < 5; ++key)
        if ((SituationKeySet::hash(key) & 15) == 7) same_slot.push_back(key);
    SituationKeySet set(8);
    ASSERT_EQ(set.capacity(), 16u);
    for (int round = 0; round < 2; ++round)
        for (const std::uint64_t key : same_slot) set.insert(key);
    EXPECT_EQ(set.size(), same_slot.size());
    const std::span<const std::uint64_t> slots = set.slots();
    // Probing places the five keys in slots 7 to 11 in insertion order, and the second round finds
    // each key already present.
    EXPECT_EQ(std::vector<std::uint64_t>(slots.begin() + 7, slots.begin() + 12), same_slot);
    EXPECT_EQ(SituationKeySet::hash(0), 0u);
    // A fixed expected value for key 1 ties the hash to this exact function, so slot placement
    // stays the same between builds.
    EXPECT_EQ(SituationKeySet::hash(1), 0xb456bcfc34c2cb2cull);
}

}  // namespace
}  // namespace ruvok
