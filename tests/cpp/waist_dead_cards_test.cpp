// The waist's dead-card variants: each passes its dead cards to the engine
// (the figures of the engine's own call), and a dead card in play is an
// argument error naming it.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/equity/hands/fixed_hands.h"
#include "engine/equity/range_equity/range_equity.h"
#include "engine/range/range.h"
#include "tests/cpp/card_text.h"
#include "tests/cpp/range_equity_handles.h"
#include "waist/ruvok.h"

namespace {

// Uses EXPECT_EQ because gtest's fatal assertions need a function returning void; a failed parse
// still hands back the handle as it stands.
RangeHandle range_of(const char* text) {
    ruvok_range_t raw = nullptr;
    EXPECT_EQ(ruvok_range_create_from_string(&raw, text, 0), RUVOK_OK);
    return RangeHandle(raw);
}

// Three Hold'em hands on a flop with two dead cards. The waist's figures must equal those of the
// engine's own calculate_equity given the same dead mask, and both runs use exact options.
TEST(WaistDeadCards, FixedHandsTakeThem) {
    const std::array<uint64_t, 3> holes{mask_of("AhKh"), mask_of("QsQd"), mask_of("7c6c")};
    const uint64_t board = mask_of("2h7h9s");
    const uint64_t dead = mask_of("3hQc");
    ruvok_sim_options_t options{};
    ASSERT_EQ(ruvok_sim_options_exact(&options), RUVOK_OK);
    std::array<double, 3> equity{};
    ruvok_equity_summary_t summary{};
    ASSERT_EQ(ruvok_calculate_equity_dead(&options, 3, holes.data(), 0, nullptr, equity.data(), nullptr, 3, board, dead,
                                          &summary, 0.0, nullptr),
              RUVOK_OK);
    const ruvok::EquityResult want = ruvok::calculate_equity(holes, board, ruvok::SimulationOptions::exact(),
                                                             ruvok::GameType::Holdem, 0.0, nullptr, dead);
    EXPECT_EQ(summary.trials, want.trials);
    // Per-seat equity is compared with ==, since identical exact inputs must give identical
    // results.
    for (std::size_t seat = 0; seat < holes.size(); ++seat) EXPECT_EQ(equity[seat], want.players[seat].equity);

    // 9s lies on the board 2h7h9s, so the call is refused with the engine's message.
    EXPECT_EQ(ruvok_calculate_equity_dead(&options, 3, holes.data(), 0, nullptr, equity.data(), nullptr, 3, board,
                                          mask_of("9s"), &summary, 0.0, nullptr),
              RUVOK_INVALID_ARGUMENT);
    EXPECT_EQ(std::string(ruvok_last_error()), "calculate_equity: dead card 9s is on the board");
    EXPECT_EQ(ruvok_calculate_equity_dead(&options, 3, holes.data(), 0, nullptr, equity.data(), nullptr, 3, board,
                                          mask_of("6c"), &summary, 0.0, nullptr),
              RUVOK_INVALID_ARGUMENT);
    // 6c belongs to 7c6c, the third hand, which the message numbers from 1 as hand 3.
    EXPECT_EQ(std::string(ruvok_last_error()), "calculate_equity: dead card 6c is in hand 3");
}

// Ranges with dead Kh and Ac on a four-card board. The engine reference runs in PerCombo mode with
// CacheLimit::Refuse, which the waist's mode 0 and cache_limit 0 must match for the figures to
// agree.
TEST(WaistDeadCards, RangesTakeThem) {
    const RangeHandle hero = range_of("AA, KQs");
    const RangeHandle villain = range_of("TT+, AK");
    const uint64_t board = mask_of("Jd7c2s4h");
    const uint64_t dead = mask_of("KhAc");
    ruvok_sim_options_t options{};
    ASSERT_EQ(ruvok_sim_options_exact(&options), RUVOK_OK);
    ruvok_range_equity_result_t raw = nullptr;
    ASSERT_EQ(ruvok_calculate_range_equity_dead(&raw, hero.get(), villain.get(), &options, 0, board, dead, 0.0, nullptr,
                                                0),
              RUVOK_OK);
    const ResultHandle result(raw);
    ruvok_range_equity_summary_t summary{};
    ASSERT_EQ(ruvok_range_equity_summary(result.get(), &summary), RUVOK_OK);
    const ruvok::RangeEquityResult want =
        ruvok::calculate_range_equity(ruvok::Range::from_string("AA, KQs", ruvok::GameType::Holdem),
                                      ruvok::Range::from_string("TT+, AK", ruvok::GameType::Holdem), board,
                                      ruvok::SimulationOptions::exact(), ruvok::RangeEquityMode::PerCombo, 0.0, nullptr,
                                      ruvok::CacheLimit::Refuse, dead);
    EXPECT_EQ(summary.hero_aggregate_equity, want.hero_aggregate_equity);
    EXPECT_EQ(summary.trials, want.trials);

    ruvok_range_equity_result_t refused = nullptr;
    EXPECT_EQ(ruvok_calculate_range_equity_dead(&refused, hero.get(), villain.get(), &options, 0, board, mask_of("Jd"),
                                                0.0, nullptr, 0),
              RUVOK_INVALID_ARGUMENT);
    EXPECT_EQ(std::string(ruvok_last_error()), "calculate_range_equity: dead card Jd is on the board");
    // A refused call leaves the result handle NULL, so there is nothing to destroy.
    EXPECT_EQ(refused, nullptr);
    // cache_limit 2 is rejected by the waist itself, so the message carries the waist function's
    // name instead of the engine's.
    EXPECT_EQ(ruvok_calculate_range_equity_dead(&refused, hero.get(), villain.get(), &options, 0, board, dead, 0.0,
                                                nullptr, 2),
              RUVOK_INVALID_ARGUMENT);
    EXPECT_EQ(std::string(ruvok_last_error()), "ruvok_calculate_range_equity_dead: unknown cache_limit");
}

// Dead Kc and Qd must stay out of every flop class, and the class members must cover every flop of
// the remaining 50 cards.
TEST(WaistDeadCards, FlopClassesLeaveThemOut) {
    const RangeHandle hero = range_of("AA");
    const RangeHandle villain = range_of("KK");
    int32_t total = 0;
    // The first call passes NULL buffers and capacity 0, so it only reports the number of classes.
    ASSERT_EQ(ruvok_flop_classes_dead(hero.get(), villain.get(), mask_of("KcQd"), &total, nullptr, nullptr, 0),
              RUVOK_OK);
    std::vector<uint64_t> flops(static_cast<std::size_t>(total));
    std::vector<int32_t> members(static_cast<std::size_t>(total));
    // The second call receives every class into buffers sized from that total.
    ASSERT_EQ(ruvok_flop_classes_dead(hero.get(), villain.get(), mask_of("KcQd"), &total, flops.data(), members.data(),
                                      total),
              RUVOK_OK);
    int64_t flops_held = 0;
    for (std::size_t i = 0; i < flops.size(); ++i) {
        EXPECT_EQ(flops[i] & mask_of("KcQd"), 0U);
        flops_held += members[i];
    }
    // 50 * 49 * 48 / 6 = 19600, the three-card flops left once the two dead cards are removed.
    EXPECT_EQ(flops_held, 50 * 49 * 48 / 6);
}

}  // namespace
