// The evaluation-cache limit as a choice at the waist: refused as before by
// default and with cache_limit 0, answered with 1, and the answer's lines
// equal to those of smaller questions under the limit.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/cpp/range_equity_handles.h"
#include "waist/ruvok.h"

namespace {

RangeHandle range_of(const char* text) {
    ruvok_range_t range = nullptr;
    EXPECT_EQ(ruvok_range_create_from_string(&range, text, 0), 0);
    return RangeHandle(range);
}

// Each hero line's equity by its mask.
using Lines = std::map<uint64_t, double>;

Lines hero_lines(ruvok_range_equity_result_t result) {
    int32_t total = 0;
    EXPECT_EQ(ruvok_range_equity_hero(result, &total, nullptr, nullptr, nullptr, 0), 0);
    std::vector<uint64_t> masks(static_cast<std::size_t>(total));
    std::vector<double> equity(static_cast<std::size_t>(total));
    EXPECT_EQ(ruvok_range_equity_hero(result, &total, masks.data(), equity.data(), nullptr, total), 0);
    Lines lines;
    for (std::size_t i = 0; i < masks.size(); ++i) lines[masks[i]] = equity[i];
    return lines;
}

Lines preflop_lines(const char* hero, const char* villain, int32_t cache_limit) {
    const ruvok_sim_options_t options{0, 0, 0, 2};
    ruvok_range_equity_result_t raw = nullptr;
    EXPECT_EQ(ruvok_calculate_range_equity_with_limit(&raw, range_of(hero).get(), range_of(villain).get(), &options, 0,
                                                      0, 0.0, nullptr, cache_limit),
              0)
        << ruvok_last_error();
    const ResultHandle result(raw);
    return hero_lines(result.get());
}

// 54 + 4 distinct combos on every preflop board: 58 * 2598960 four-byte cells.
constexpr const char* WIDE_HERO = "66+";
constexpr const char* VILLAIN = "AKs";
const std::string REFUSAL =
    "calculate_range_equity: would allocate ~575 MB of evaluation cache (limit 512 MB). Reduce "
    "SimulationOptions::iterations or narrow the range / fix more board cards.";

}  // namespace

TEST(WaistCacheLimit, DefaultAndLimitZeroRefuseWithTheSameText) {
    const RangeHandle hero = range_of(WIDE_HERO);
    const RangeHandle villain = range_of(VILLAIN);
    const ruvok_sim_options_t options{0, 0, 0, 1};
    ruvok_range_equity_result_t raw = nullptr;
    EXPECT_EQ(ruvok_calculate_range_equity(&raw, hero.get(), villain.get(), &options, 0, 0), -4);
    EXPECT_EQ(raw, nullptr);
    EXPECT_EQ(std::string(ruvok_last_error()), REFUSAL);
    EXPECT_EQ(ruvok_calculate_range_equity_with_limit(&raw, hero.get(), villain.get(), &options, 0, 0, 0.0, nullptr, 0),
              -4);
    EXPECT_EQ(raw, nullptr);
    EXPECT_EQ(std::string(ruvok_last_error()), REFUSAL);
}

TEST(WaistCacheLimit, UnknownLimitIsCheckedFirst) {
    auto* const sentinel = reinterpret_cast<ruvok_range_equity_result_t>(uintptr_t{0x10});
    for (const int32_t limit : {-1, 2}) {
        ruvok_range_equity_result_t raw = sentinel;
        EXPECT_EQ(ruvok_calculate_range_equity_with_limit(&raw, nullptr, nullptr, nullptr, 9, 0, -1.0, nullptr, limit),
                  -1);
        EXPECT_EQ(raw, nullptr);
        EXPECT_STREQ(ruvok_last_error(), "ruvok_calculate_range_equity_with_limit: unknown cache_limit");
    }
}

// A combo's line depends on the opposing range alone, and the pair tallies
// count whole boards: the wide question's lines are those of its two halves.
TEST(WaistCacheLimit, LimitOneAnswersWithTheLinesOfSmallerQuestions) {
    const Lines whole = preflop_lines(WIDE_HERO, VILLAIN, 1);
    const Lines low = preflop_lines("66-99", VILLAIN, 0);
    const Lines high = preflop_lines("TT+", VILLAIN, 0);
    Lines halves = low;
    halves.insert(high.begin(), high.end());
    ASSERT_EQ(whole.size(), 54u);
    EXPECT_EQ(whole, halves);
}

// AsKd and QhJc break every swap of suits, so that the run is cut into
// blocks; the last block, every hero against one villain combo, would need
// 56 + 1 rows.
TEST(WaistCacheLimit, BlockFiguresTakeTheLimitAsAChoice) {
    const RangeHandle hero = range_of("66+, AsKd, QhJc");
    const RangeHandle villain = range_of(VILLAIN);
    const ruvok_sim_options_t options{0, 0, 0, 2};
    int64_t blocks = 0;
    ASSERT_EQ(ruvok_range_equity_split_blocks(hero.get(), villain.get(), &options, 0, 0, &blocks), 0);
    ASSERT_EQ(blocks, 56 + 4);
    ruvok_combo_blocks_t raw = nullptr;
    EXPECT_EQ(ruvok_range_equity_block_figures_with_limit(&raw, hero.get(), villain.get(), &options, 0, blocks - 1,
                                                          blocks, 0),
              -4);
    EXPECT_EQ(std::string(ruvok_last_error()),
              "calculate_range_equity: would allocate ~565 MB of evaluation cache (limit 512 MB). Reduce "
              "SimulationOptions::iterations or narrow the range / fix more board cards.");
    EXPECT_EQ(ruvok_range_equity_block_figures_with_limit(&raw, hero.get(), villain.get(), &options, 0, 0, 1, 2), -1);
    EXPECT_STREQ(ruvok_last_error(), "ruvok_range_equity_block_figures_with_limit: unknown cache_limit");

    ASSERT_EQ(ruvok_range_equity_block_figures_with_limit(&raw, hero.get(), villain.get(), &options, 0, blocks - 1,
                                                          blocks, 1),
              0)
        << ruvok_last_error();
    int32_t total = 0;
    double sum = 0.0;
    double weight = 0.0;
    double equity_sum = 0.0;
    double weight_sum = 0.0;
    ASSERT_EQ(ruvok_combo_block_lines(raw, 0, &total, &sum, &weight, 1, &equity_sum, &weight_sum), 0);
    ruvok_combo_blocks_destroy(raw);
    ASSERT_EQ(total, 1);

    // The block's villain gets the line it gets in the whole run.
    ruvok_range_equity_result_t whole = nullptr;
    ASSERT_EQ(ruvok_calculate_range_equity_with_limit(&whole, hero.get(), villain.get(), &options, 0, 0, 0.0, nullptr,
                                                      1),
              0);
    const ResultHandle result(whole);
    std::vector<uint64_t> masks(4);
    std::vector<double> equity(4);
    ASSERT_EQ(ruvok_range_equity_villain(result.get(), &total, masks.data(), equity.data(), nullptr, 4), 0);
    ASSERT_EQ(total, 4);
    EXPECT_EQ(sum / weight, equity[3]);
}
