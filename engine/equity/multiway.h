#pragma once

// Equity of fixed hands: how often each player wins, the share of the pot
// each takes on average and how often the pot is split, over every
// completion of the board or over sampled ones.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/cards/game.h"
#include "engine/cards/mask.h"
#include "engine/equity/options.h"

namespace ruvok {

inline constexpr std::size_t MAX_EQUITY_PLAYERS_HOLDEM = 10;
inline constexpr std::size_t MAX_EQUITY_PLAYERS_PLO = 32;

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

// Equity of every seat's hole cards (2 for Hold'em, 4 for PLO) on a board of
// 0, 3, 4 or 5 cards; bits above 51 are ignored. Exact when iterations is 0
// or reaches the number of completions, else that many sampled boards.
// Throws on negative iterations, a bad board, too many players, a wrong
// hole-card count or a card held twice, in that order.
EquityResult calculate_equity(std::span<const CardMask> holes, CardMask board, const SimulationOptions& options,
                              GameType game);

}  // namespace ruvok
