// The direct enumeration of canonical situations against the hash-set
// reference, its documented order, its plan and its writing into a caller's
// buffer.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/canonical/situation_plan.h"
#include "engine/canonical/situations.h"
#include "engine/random/generator.h"
#include "tests/cpp/canonical_support.h"
#include "tests/cpp/sanitized_build.h"
#include "tests/cpp/situations_reference.h"

namespace ruvok {
namespace {

// Version number for the strict canonical form; the refusal messages below name 2 as the only
// version this build understands.
constexpr std::int32_t STRICT = 2;

// The documented order: board mask, then hero mask, both ascending.
bool board_then_hero(const CanonicalSituation& a, const CanonicalSituation& b) {
    // Board masks decide first and hero masks only break ties between equal boards, so board 0x7
    // with any hero sorts before board 0xB.
    return a.board_mask != b.board_mask ? a.board_mask < b.board_mask : a.hero_mask < b.hero_mask;
}

// Takes the list by value so the caller's copy is untouched; it puts the unordered reference list
// into the order the enumeration is meant to produce.
std::vector<CanonicalSituation> in_order(std::vector<CanonicalSituation> situations) {
    std::sort(situations.begin(), situations.end(), board_then_hero);
    return situations;
}

// Strictly ascending in the documented order, so also free of repeats.
bool strictly_ascending(const std::vector<CanonicalSituation>& situations) {
    // adjacent_find stops at the first neighbouring pair that is not strictly less. Equal
    // neighbours also fail board_then_hero, so finding no such pair proves both the order and the
    // absence of repeats.
    return std::adjacent_find(situations.begin(), situations.end(),
                              [](const auto& a, const auto& b) { return !board_then_hero(a, b); }) == situations.end();
}

// The enumeration must match the reference built by canonicalizing and deduplicating every deal
// element for element, once that reference is sorted into the documented order.
TEST(CanonicalEnumeration, FlopEqualsTheReferenceInTheDocumentedOrder) {
    const std::vector<CanonicalSituation> flop = generate_canonical_situations(3, STRICT);
    EXPECT_TRUE(strictly_ascending(flop));
    EXPECT_EQ(flop, in_order(test::situations_by_deduplication(3, 2)));
}

TEST(CanonicalEnumeration, TurnEqualsTheReferenceInTheDocumentedOrder) {
    // Skipped under sanitizers because building the turn reference is too slow there.
    if (test::sanitized_build())
        GTEST_SKIP() << "the reference canonicalizes 305 million pairs; checked in the release build";
    const std::vector<CanonicalSituation> turn = generate_canonical_situations(4, STRICT);
    EXPECT_TRUE(strictly_ascending(turn));
    EXPECT_EQ(turn, in_order(test::situations_by_deduplication(4, 2)));
}

TEST(CanonicalEnumeration, RiverHoldsEachRandomDealOnceInStrictForm) {
    if (test::sanitized_build()) GTEST_SKIP() << "2 GB of output; checked in the release build";
    const std::vector<CanonicalSituation> river = generate_canonical_situations(5, STRICT);
    // The exact river count, which CountsBySize also asserts, so the two must change together.
    ASSERT_EQ(river.size(), 123'156'254u);
    ASSERT_TRUE(strictly_ascending(river));
    // Each entry must be a disjoint pair of a two-card hero and a five-card board that the strict
    // form maps to itself, which means it is already canonical.
    for (const CanonicalSituation& s : river) {
        ASSERT_EQ(std::popcount(s.hero_mask), 2);
        ASSERT_EQ(std::popcount(s.board_mask), 5);
        ASSERT_EQ(s.hero_mask & s.board_mask, 0u);
        ASSERT_EQ(canonicalize_strict(s.hero_mask, s.board_mask), s);
    }
    // A fixed seed makes the million sampled deals reproducible. Each deal's strict form is found
    // by binary search, which relies on the ascending order asserted just above.
    Xoshiro256PlusPlus rng(2024);
    for (int deal = 0; deal < 1'000'000; ++deal) {
        const HeroBoard d = test::random_deal(rng, 5);
        const CanonicalSituation want = canonicalize_strict(d.hero_mask, d.board_mask);
        ASSERT_TRUE(std::binary_search(river.begin(), river.end(), want, board_then_hero))
            << std::hex << d.hero_mask << " " << d.board_mask;
    }
}

TEST(CanonicalEnumeration, SameOrderForAnyHardwareThreadCount) {
    // The single-thread output is the baseline. Every other count, including 0 and 64, must give
    // the identical order and not merely the same set.
    const std::vector<CanonicalSituation> one = generate_canonical_situations(3, STRICT, 1, launch_thread);
    for (const unsigned threads : {0u, 2u, 3u, 4u, 8u, 64u})
        EXPECT_EQ(generate_canonical_situations(3, STRICT, threads, launch_thread), one)
            << threads << " hardware threads";
}

TEST(CanonicalEnumeration, CountsBySize) {
    // The expected totals agree with the sizes asserted on the generated flop, turn and river
    // lists in the other tests.
    for (const auto& [board_size, count] :
         std::vector<std::pair<int, std::uint64_t>>{{3, 1'286'792}, {4, 13'960'050}, {5, 123'156'254}})
        EXPECT_EQ(count_canonical_situations(board_size, STRICT), count) << board_size;
}

// Every way to call the count or the writer with bad arguments, and the
// message it must give.
struct RefusedCall {
    // Becomes the test-name suffix through the name generator at the end of the instantiation.
    const char* name;
    // A captureless lambda converts to this plain function pointer, so each case is a constant
    // with no state.
    void (*call)();
    const char* message;
};

class CanonicalEnumerationRefuses : public ::testing::TestWithParam<RefusedCall> {};

// The call must throw std::invalid_argument with exactly the listed text. Any other exception
// escapes the try and fails the test, and a normal return reaches FAIL.
TEST_P(CanonicalEnumerationRefuses, WithInvalidArgument) {
    try {
        GetParam().call();
        FAIL() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Canonical, CanonicalEnumerationRefuses,
    ::testing::Values(
        RefusedCall{"count_board_size", [] { count_canonical_situations(6, 9); },
                    "generate_canonical_situations: board_size must be 3 (flop), 4 (turn), or 5 (river)"},
        RefusedCall{"count_version", [] { count_canonical_situations(3, 3); },
                    "unknown canonicalization version 3 (this build understands 2=strict)"},
        // The board size and version are checked before the output's size.
        RefusedCall{"write_board_size", [] { write_canonical_situations(2, STRICT, {}); },
                    "generate_canonical_situations: board_size must be 3 (flop), 4 (turn), or 5 (river)"},
        RefusedCall{"write_version", [] { write_canonical_situations(4, 0, {}); },
                    "unknown canonicalization version 0 (this build understands 2=strict)"},
        RefusedCall{"write_short",
                    [] {
                        // One element fewer than the flop count, so the writer must refuse; the
                        // message reports both the size held and the size needed.
                        std::vector<CanonicalSituation> one_short(1'286'791);
                        write_canonical_situations(3, STRICT, one_short);
                    },
                    "write_canonical_situations: the output holds 1286791 situations, 1286792 are needed"}),
    [](const auto& info) { return std::string(info.param.name); });

// The buffer is three entries longer than the list and pre-filled with an all-ones marker that a
// two-card hero cannot equal. The test therefore sees both that the list lands at the front and
// that the tail stays unchanged.
TEST(CanonicalEnumeration, WritesTheListToTheFrontOfALargerBuffer) {
    const std::vector<CanonicalSituation> flop = generate_canonical_situations(3, STRICT);
    const CanonicalSituation marker{~CardMask{0}, ~CardMask{0}};
    std::vector<CanonicalSituation> buffer(flop.size() + 3, marker);
    // The same buffer serves both thread counts, so the second pass overwrites the first one's
    // output and must still leave the marker tail alone.
    for (const unsigned threads : {1u, 4u}) {
        write_canonical_situations(3, STRICT, buffer, threads, launch_thread);
        EXPECT_TRUE(std::equal(flop.begin(), flop.end(), buffer.begin())) << threads << " hardware threads";
        EXPECT_EQ(std::vector(buffer.end() - 3, buffer.end()), std::vector(3, marker));
    }
}

TEST(CanonicalEnumeration, WriterReportsAThreadStartFailure) {
    std::vector<CanonicalSituation> buffer(1'286'792);
    // The mutable counter counts start attempts: attempt 0 starts a thread, and attempt 1 throws
    // the error a platform reports at its thread limit.
    const ThreadLauncher fail_second = [started = 0](std::function<void()> task) mutable {
        if (started++ == 1) throw std::system_error(EAGAIN, std::generic_category(), "thread limit");
        return std::thread(std::move(task));
    };
    try {
        // With two threads requested, the writer must turn the launcher's system_error into a
        // runtime_error. rfind at position 0 checks only that the message starts with the fixed
        // prefix.
        write_canonical_situations(3, STRICT, buffer, 2, fail_second);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("generate_canonical_situations: could not start worker thread: ", 0), 0u)
            << e.what();
    }
}

// The plan's boards are the strict boards, each once, in ascending order, cut
// into units of boards sharing their highest card; each board's situations
// start where the previous board's end.
TEST(SituationPlan, BoardsUnitsAndOffsets) {
    // The plan is checked against an exhaustive reference for sizes 1 to 4, so the small sizes
    // exercise the same rules cheaply.
    for (const int board_size : {1, 2, 3, 4}) {
        const SituationPlan plan = plan_canonical_situations(board_size);
        std::set<CardMask> strict_boards;
        // All boards of board_size cards, through their board-only canonical form.
        const auto add_all = [&](auto&& self, int from, int left, CardMask board) -> void {
            if (left == 0) {
                strict_boards.insert(canonicalize_board(board));
                return;
            }
            for (int id = from; id <= CARD_COUNT - left; ++id) self(self, id + 1, left - 1, board | CardMask{1} << id);
        };
        add_all(add_all, 0, board_size, 0);
        ASSERT_EQ(plan.boards.size(), strict_boards.size()) << board_size;
        // A running total of situations. Each planned board's first_situation must equal the sum
        // of strict_hero_count over all earlier boards, and the final sum must equal plan.total.
        std::uint64_t next = 0;
        // std::set iterates in ascending order, so walking it alongside the plan checks both which
        // boards appear and their order.
        auto want = strict_boards.begin();
        for (const PlannedBoard& b : plan.boards) {
            EXPECT_EQ(b.board.board, *want++);
            EXPECT_EQ(b.first_situation, next);
            next += strict_hero_count(b.board);
        }
        EXPECT_EQ(plan.total, next);

        // Units must tile the board list with no gap or overlap: the first starts at 0, the last
        // ends at the list's end, and each starts where the previous one ended.
        ASSERT_FALSE(plan.units.empty());
        EXPECT_EQ(plan.units.front().first_board, 0u);
        EXPECT_EQ(plan.units.back().end_board, plan.boards.size());
        int previous_top = -1;
        for (std::size_t u = 0; u < plan.units.size(); ++u) {
            const SituationUnit& unit = plan.units[u];
            if (u > 0) {
                EXPECT_EQ(unit.first_board, plan.units[u - 1].end_board);
            }
            ASSERT_LT(unit.first_board, unit.end_board);
            // bit_width minus one gives the index of the highest set bit, which is the board's top
            // card; for a board holding cards 4, 9 and 17 it is 17.
            const int top = std::bit_width(plan.boards[unit.first_board].board.board) - 1;
            // Tops rise strictly from one unit to the next, so no two units share a top card, and
            // every board inside a unit has the unit's top card.
            EXPECT_GT(top, previous_top);
            for (std::size_t b = unit.first_board; b < unit.end_board; ++b)
                EXPECT_EQ(std::bit_width(plan.boards[b].board.board) - 1, top);
            previous_top = top;
        }
    }
}

// For every strict flop board, the listed heroes are exactly the hands that
// leave the pair unchanged under the strict form, in ascending order.
TEST(StrictBoard, HeroesAreThoseKeepingThePairStrict) {
    // The brute-force reference keeps every two-card hand that is disjoint from the board and that
    // leaves both masks unchanged under the strict form.
    for (const PlannedBoard& planned : plan_canonical_situations(3).boards) {
        const CardMask board = planned.board.board;
        std::vector<CardMask> want;
        // High in the outer loop and low in the inner loop yields masks in ascending numeric
        // order: ids (0,1) give 0x3, then (0,2) give 0x5, then (1,2) give 0x6.
        for (int high = 1; high < CARD_COUNT; ++high)
            for (int low = 0; low < high; ++low) {
                const CardMask hero = CardMask{1} << low | CardMask{1} << high;
                if ((hero & board) == 0 && canonicalize_strict(hero, board) == HeroBoard{hero, board})
                    want.push_back(hero);
            }
        std::vector<CardMask> got;
        // The callback order is compared as well, so for_each_strict_hero must yield heroes in
        // ascending order, and strict_hero_count must match how many it yields.
        for_each_strict_hero(planned.board, [&](CardMask hero) { got.push_back(hero); });
        ASSERT_EQ(got, want) << std::hex << board;
        EXPECT_EQ(strict_hero_count(planned.board), want.size());
    }
}

}  // namespace
}  // namespace ruvok
