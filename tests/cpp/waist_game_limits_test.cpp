// The per-game limits the waist reports are the ones the engine enforces.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "waist/ruvok.h"

namespace {

// The limits one game is expected to report: its player cap and the hole cards per hand.
struct GameLimits {
    int32_t game;
    int32_t max_players;
    int32_t hole_cards;
};

// Game 0 is Hold'em and game 1 is PLO, as the refusal message below names them.
constexpr GameLimits GAMES[] = {{0, 10, 2}, {1, 32, 4}};

TEST(WaistGameLimits, ReportsEachGamesLimits) {
    for (const GameLimits& expected : GAMES) {
        int32_t players = -1;
        int32_t hole_cards = -1;
        ASSERT_EQ(ruvok_game_limits(&players, &hole_cards, expected.game), RUVOK_OK);
        EXPECT_EQ(players, expected.max_players) << "game " << expected.game;
        EXPECT_EQ(hole_cards, expected.hole_cards) << "game " << expected.game;
    }
}

// One seat above the reported limit is refused for its count; at the limit
// the count passes and only the cards (too many to deal from one deck for
// PLO) can still be refused.
TEST(WaistGameLimits, EquityRefusesOneSeatAboveTheReportedLimit) {
    const ruvok_sim_options_t options{0, 1000, 1, 1};
    for (const GameLimits& limits : GAMES) {
        int32_t players = 0;
        int32_t hole_cards = 0;
        ASSERT_EQ(ruvok_game_limits(&players, &hole_cards, limits.game), RUVOK_OK);
        std::vector<uint64_t> holes;
        // Builds players + 1 hands, one more than the reported cap.
        for (int32_t seat = 0; seat <= players; ++seat) {
            // Each hand takes the next hole_cards ids and wraps at 52. For PLO, seat 13 starts at
            // 13 * 4 % 52 = 0 again, so hands repeat once the deck runs out. Since 2 and 4 divide
            // 52, no hand runs past bit 51.
            const int first = seat * hole_cards % 52;
            // (1 << hole_cards) - 1 sets the low hole_cards bits, 0b1111 for PLO, which are then
            // shifted up to the hand's first id.
            holes.push_back(((uint64_t{1} << hole_cards) - 1) << first);
        }
        // The count is checked before the cards, so even PLO's overlapping hands are refused for
        // their count.
        EXPECT_EQ(ruvok_calculate_equity(&options, players + 1, holes.data(), limits.game, nullptr, nullptr, nullptr, 0,
                                         0, nullptr),
                  RUVOK_INVALID_ARGUMENT);
        const std::string too_many = std::string("calculate_equity: at most ") + std::to_string(players) +
                                     " players supported for " + (limits.game == 1 ? "PLO" : "Hold'em") + " (got " +
                                     std::to_string(players + 1) + ")";
        EXPECT_EQ(std::string(ruvok_last_error()), too_many);
        const int32_t at_limit = ruvok_calculate_equity(&options, players, holes.data(), limits.game, nullptr, nullptr,
                                                        nullptr, 0, 0, nullptr);
        // At the cap the count passes, so a refusal here can only be about the cards and must not
        // mention the limit.
        if (at_limit != RUVOK_OK) {
            EXPECT_EQ(std::string(ruvok_last_error()).find("at most"), std::string::npos) << ruvok_last_error();
        }
    }
}

// The arguments are checked in the order out_max_players, out_hole_cards, then game. Since every
// case fails, players and hole_cards must keep their 7.
TEST(WaistGameLimits, ChecksItsArgumentsInOrder) {
    int32_t players = 7;
    int32_t hole_cards = 7;
    const std::pair<const char*, std::function<int32_t()>> cases[] = {
        {"ruvok_game_limits: out_max_players must not be NULL", [&] { return ruvok_game_limits(nullptr, nullptr, 2); }},
        {"ruvok_game_limits: out_hole_cards must not be NULL", [&] { return ruvok_game_limits(&players, nullptr, 2); }},
        {"ruvok_game_limits: unknown game", [&] { return ruvok_game_limits(&players, &hole_cards, 2); }},
        {"ruvok_game_limits: unknown game", [&] { return ruvok_game_limits(&players, &hole_cards, -1); }},
    };
    for (const auto& [message, call] : cases) {
        EXPECT_EQ(call(), RUVOK_INVALID_ARGUMENT) << message;
        EXPECT_STREQ(ruvok_last_error(), message);
    }
    EXPECT_EQ(players, 7);
    EXPECT_EQ(hole_cards, 7);
}

}  // namespace
