#pragma once

// The answer to an equity question of fixed hands, and the most seats a
// question may have: what calculate_equity, its engines and its split form
// all report.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/cards/game.h"

namespace ruvok {

inline constexpr std::size_t MAX_EQUITY_PLAYERS_HOLDEM = max_players(GameType::Holdem);
inline constexpr std::size_t MAX_EQUITY_PLAYERS_PLO = max_players(GameType::Plo);

struct PlayerEquity {
    double winrate = 0.0;    // share of counted boards won alone
    double equity = 0.0;     // average share of the pot
    double std_error = 0.0;  // standard error of equity; 0 for exact runs
};

struct EquityResult {
    std::vector<PlayerEquity> players;  // in seat order
    double chop_rate = 0.0;             // share of counted boards with a split pot
    std::uint64_t trials = 0;           // counted boards
    bool exact = false;                 // every completion was visited
};

}  // namespace ruvok
