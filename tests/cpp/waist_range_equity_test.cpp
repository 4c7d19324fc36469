/*
 * Drives the range-equity calls of the waist with ranges built from card masks and weights. A
 * calculation writes an opaque result handle, which the summary and the hero and villain line
 * accessors then read. Waist argument checks fail with -1 and name the waist function, while
 * engine failures come back as -4 or -1 with the engine's message. Every failing case tested
 * leaves the result out-pointer NULL. The line accessors share one protocol: out_total reports how
 * many lines exist, and each non-NULL buffer receives at most capacity entries.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/cpp/range_equity_handles.h"
#include "waist/ruvok.h"

namespace {

// Builds a range from one mask per combo, each with its weight; game 0 is the Hold'em default. A
// nonzero status is reported, but the handle is wrapped either way.
RangeHandle make_range(std::vector<uint64_t> masks, std::vector<double> weights, int32_t game = 0) {
    ruvok_range_t range = nullptr;
    EXPECT_EQ(ruvok_range_create_from_combos(&range, static_cast<int32_t>(masks.size()), masks.data(), game,
                                             weights.data()),
              0);
    return RangeHandle(range);
}

// A mask holding only the bit for card id.
uint64_t bit(int id) { return uint64_t{1} << id; }

// Card ids: suit * 13 + rank - 2 (clubs, diamonds, hearts, spades).
const uint64_t ACE_KING_SPADES = bit(51) | bit(50);
// By the id rule above, 10 is the queen of clubs and 23 the queen of diamonds.
const uint64_t QUEENS = bit(10) | bit(23);
// 35 and 34 are the jack and ten of hearts: 2 * 13 + 11 - 2 and 2 * 13 + 10 - 2.
const uint64_t JACK_TEN_HEARTS = bit(35) | bit(34);
const uint64_t FLOP = bit(0) | bit(18) | bit(33);  // 2c 7d 9h

}  // namespace

TEST(WaistRangeEquity, ArgumentChecksInOrderLeaveNullResult) {
    const RangeHandle hero = make_range({ACE_KING_SPADES, QUEENS}, {1.0, 0.5});
    const ruvok_sim_options_t options{0, 0, 0, 0};
    // A non-NULL placeholder: seeing NULL after a failed call proves the failure overwrites the
    // out-pointer rather than leaving it alone.
    auto* const sentinel = reinterpret_cast<ruvok_range_equity_result_t>(uintptr_t{0x10});
    struct Case {
        ruvok_range_t hero;
        ruvok_range_t villain;
        const ruvok_sim_options_t* options;
        int32_t mode;
        std::string message;
    };
    // The cases pin the order of checks. A NULL villain with NULL options reports the ranges, and
    // NULL options with bad mode 7 report the options. So ranges are checked before options, and
    // options before the mode.
    const std::vector<Case> cases = {
        {nullptr, hero.get(), &options, 0, "ruvok_calculate_range_equity: ranges must not be NULL"},
        {hero.get(), nullptr, nullptr, 0, "ruvok_calculate_range_equity: ranges must not be NULL"},
        {hero.get(), hero.get(), nullptr, 7, "ruvok_calculate_range_equity: options must not be NULL"},
        {hero.get(), hero.get(), &options, 5, "ruvok_calculate_range_equity: unknown mode"},
        {hero.get(), hero.get(), &options, -1, "ruvok_calculate_range_equity: unknown mode"},
    };
    for (const Case& c : cases) {
        ruvok_range_equity_result_t out = sentinel;
        EXPECT_EQ(ruvok_calculate_range_equity(&out, c.hero, c.villain, c.options, c.mode, FLOP), -1);
        EXPECT_EQ(std::string(ruvok_last_error()), c.message);
        EXPECT_EQ(out, nullptr);
    }
    // A NULL out_result is its own -1 failure.
    EXPECT_EQ(ruvok_calculate_range_equity(nullptr, hero.get(), hero.get(), &options, 0, FLOP), -1);
    EXPECT_STREQ(ruvok_last_error(), "ruvok_calculate_range_equity: out_result must not be NULL");
}

TEST(WaistRangeEquity, EngineFailuresMapToStatuses) {
    const RangeHandle holdem = make_range({ACE_KING_SPADES}, {1.0});
    const RangeHandle plo = make_range({ACE_KING_SPADES | QUEENS}, {1.0}, 1);
    const ruvok_sim_options_t negative{0, -3, 1, 0};
    const ruvok_sim_options_t sampled{1, 100, 1, 0};
    struct Case {
        ruvok_range_t hero;
        ruvok_range_t villain;
        const ruvok_sim_options_t* options;
        int32_t mode;
        uint64_t board;
        int32_t status;
        std::string message;
    };
    const std::vector<Case> cases = {
        {plo.get(), holdem.get(), &negative, 0, bit(3), -1,
         "calculate_range_equity: hero range is PLO but villain range is Hold'em; both ranges must be the same game"},
        {holdem.get(), holdem.get(), &negative, 0, bit(3), -4, "calculate_range_equity: iterations must be >= 0"},
        {holdem.get(), holdem.get(), &sampled, 1, bit(3) | bit(4), -4,
         "calculate_range_equity: board must have 0 (preflop) or 3-5 (flop/turn/river) cards"},
        {holdem.get(), holdem.get(), &sampled, 1, FLOP, -4,
         "calculate_range_equity: no card-compatible hero/villain combo pair found after 10000 draws; the two ranges "
         "appear to block each other"},
    };
    for (const Case& c : cases) {
        ruvok_range_equity_result_t out = nullptr;
        EXPECT_EQ(ruvok_calculate_range_equity(&out, c.hero, c.villain, c.options, c.mode, c.board), c.status);
        EXPECT_EQ(std::string(ruvok_last_error()), c.message);
        EXPECT_EQ(out, nullptr);
    }
}

TEST(WaistRangeEquity, SummaryAndLineListProtocol) {
    const RangeHandle hero = make_range({ACE_KING_SPADES, QUEENS}, {1.0, 0.5});
    const RangeHandle villain = make_range({QUEENS, JACK_TEN_HEARTS, ACE_KING_SPADES}, {0.25, 1.0, 0.75});
    const ruvok_sim_options_t options{0, 0, 0, 1};
    ruvok_range_equity_result_t raw = nullptr;
    ASSERT_EQ(ruvok_calculate_range_equity(&raw, hero.get(), villain.get(), &options, 0, FLOP), 0);
    const ResultHandle result(raw);

    ruvok_range_equity_summary_t summary{};
    ASSERT_EQ(ruvok_range_equity_summary(result.get(), &summary), 0);
    EXPECT_EQ(summary.trials, 1176u);
    EXPECT_EQ(summary.exact, 1);
    // An exact run reports no sampling error.
    EXPECT_EQ(summary.aggregate_std_error, 0.0);
    EXPECT_GT(summary.hero_aggregate_equity, 0.0);
    // Compared with ==, so the villain share must be exactly 1 minus the hero share.
    EXPECT_EQ(summary.villain_aggregate_equity, 1.0 - summary.hero_aggregate_equity);

    // AsKs meets QQ and JhTh; QQ meets JhTh and AsKs: two hero lines, three villain lines.
    int32_t total = -1;
    // NULL buffers with capacity 0 report only the line count.
    ASSERT_EQ(ruvok_range_equity_hero(result.get(), &total, nullptr, nullptr, nullptr, 0), 0);
    EXPECT_EQ(total, 2);
    // A capacity with NULL buffers writes nothing and still reports the total.
    ASSERT_EQ(ruvok_range_equity_villain(result.get(), &total, nullptr, nullptr, nullptr, 5), 0);
    EXPECT_EQ(total, 3);

    std::vector<uint64_t> masks(3, 99);
    std::vector<double> equity(3, -1.0);
    std::vector<double> weights(3, -1.0);
    // Capacity 0 writes nothing even into real buffers, so the 99 fill survives.
    ASSERT_EQ(ruvok_range_equity_villain(result.get(), &total, masks.data(), equity.data(), weights.data(), 0), 0);
    EXPECT_EQ(masks, std::vector<uint64_t>(3, 99));

    // Capacity 2 copies the first two villain lines in the order the combos were given. The NULL
    // equity buffer is skipped while masks and weights are filled, and the third slot keeps its
    // fill.
    ASSERT_EQ(ruvok_range_equity_villain(result.get(), &total, masks.data(), nullptr, weights.data(), 2), 0);
    EXPECT_EQ(total, 3);
    EXPECT_EQ(masks, (std::vector<uint64_t>{QUEENS, JACK_TEN_HEARTS, 99}));
    EXPECT_EQ(weights, (std::vector<double>{0.25, 1.0, -1.0}));
    EXPECT_EQ(equity, std::vector<double>(3, -1.0));

    ASSERT_EQ(ruvok_range_equity_hero(result.get(), &total, masks.data(), equity.data(), weights.data(), 3), 0);
    EXPECT_EQ(masks[0], ACE_KING_SPADES);
    EXPECT_EQ(masks[1], QUEENS);
    // Line weights are the range weights as given: QQ was added at 0.5.
    EXPECT_EQ(weights[1], 0.5);
    EXPECT_GT(equity[0], 0.0);
    EXPECT_LT(equity[0], 1.0);
}

// The accessors' NULL checks, run on a result computed in mode 1.
TEST(WaistRangeEquity, AccessorArgumentChecks) {
    const RangeHandle range = make_range({ACE_KING_SPADES}, {1.0});
    const RangeHandle other = make_range({QUEENS}, {1.0});
    const ruvok_sim_options_t options{0, 0, 0, 0};
    ruvok_range_equity_result_t raw = nullptr;
    ASSERT_EQ(ruvok_calculate_range_equity(&raw, range.get(), other.get(), &options, 1, FLOP), 0);
    const ResultHandle result(raw);
    ruvok_range_equity_summary_t summary{};
    int32_t total = 0;
    struct Case {
        std::function<int32_t()> call;
        std::string message;
    };
    // Each accessor checks result before out_total.
    const std::vector<Case> cases = {
        {[&] { return ruvok_range_equity_summary(nullptr, &summary); },
         "ruvok_range_equity_summary: result must not be NULL"},
        {[&] { return ruvok_range_equity_summary(result.get(), nullptr); },
         "ruvok_range_equity_summary: out_summary must not be NULL"},
        {[&] { return ruvok_range_equity_hero(nullptr, nullptr, nullptr, nullptr, nullptr, 0); },
         "ruvok_range_equity_hero: result must not be NULL"},
        {[&] { return ruvok_range_equity_hero(result.get(), nullptr, nullptr, nullptr, nullptr, 0); },
         "ruvok_range_equity_hero: out_total must not be NULL"},
        {[&] { return ruvok_range_equity_villain(nullptr, &total, nullptr, nullptr, nullptr, 0); },
         "ruvok_range_equity_villain: result must not be NULL"},
        {[&] { return ruvok_range_equity_villain(result.get(), nullptr, nullptr, nullptr, nullptr, 0); },
         "ruvok_range_equity_villain: out_total must not be NULL"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), -1);
        EXPECT_EQ(std::string(ruvok_last_error()), c.message);
    }
    EXPECT_EQ(ruvok_range_equity_hero(result.get(), &total, nullptr, nullptr, nullptr, 0), 0);
    EXPECT_EQ(total, 0);  // aggregate-only results carry no lines
    // Destroying a NULL result is expected to return without effect.
    ruvok_range_equity_destroy(nullptr);
}
