#pragma once

// Equity of fixed hands: how often each player wins, the share of the pot
// each takes on average and how often the pot is split, over every
// completion of the board or over sampled ones.
//
// The folder hands/ holds these calculations: the general and heads-up
// engines, the exact rank-by-rank deal and the split-and-merge form. It uses
// the shared core of engine/equity/, cards, the evaluator and the observer,
// never range_equity/ or matchups/.

#include <span>

#include "engine/cards/game.h"
#include "engine/cards/mask.h"
#include "engine/equity/hands/equity_result.h"
#include "engine/equity/options.h"
#include "engine/observe/observer.h"

namespace ruvok {

// Equity of every seat's hole cards (2 for Hold'em, 4 for PLO) on a board of
// 0, 3, 4 or 5 cards; bits above 51 are ignored. Exact when iterations is 0
// or reaches the number of completions, else that many sampled boards.
// Throws on negative iterations, a bad board, too many players, a wrong
// hole-card count or a card held twice, in that order.
EquityResult calculate_equity(std::span<const CardMask> holes, CardMask board, const SimulationOptions& options,
                              GameType game);

// The same, reporting progress to observer (null for none) and ending with
// Cancelled "calculate_equity: cancelled" when its stop is requested. A
// sampled run with target_std_error > 0 stops after the first chunk, in
// chunk order, at which every seat's standard error is at or below it (or
// at iterations); trials tells how many were run. target_std_error is
// checked after iterations: invalid_argument when it is negative or not a
// number, or positive with iterations 0. Dead cards are out of the deck:
// no completion draws them; one on the board or in a hole is
// invalid_argument "calculate_equity: dead card Jc is on the board" or
// "...: dead card Ah is in hand 2", checked after every other input.
EquityResult calculate_equity(std::span<const CardMask> holes, CardMask board, const SimulationOptions& options,
                              GameType game, double target_std_error, Observer* observer, CardMask dead = 0);

}  // namespace ruvok
