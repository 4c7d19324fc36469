#pragma once

// A checked equity question of fixed hands, as the engines behind
// calculate_equity and the exact rank-by-rank deal take it, and the checks
// that make one.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/cards/game.h"
#include "engine/cards/mask.h"
#include "engine/equity/completions.h"
#include "engine/equity/options.h"
#include "engine/observe/observer.h"

namespace ruvok {

struct EquityJob {
    std::span<const CardMask> holes;  // low 52 bits only, distinct cards
    CardMask board = 0;               // low 52 bits only
    CardMask dead = 0;                // low 52 bits only: out of the deck, neither held nor on the board
    LiveCards live;                   // cards neither on the board, held nor dead
    int missing = 0;                  // board cards still to come
    bool exact = true;                // visit every completion instead of sampling
    std::int32_t iterations = 0;      // sampled boards when not exact
    std::uint64_t seed = 0;           // resolved seed of a sampled run
    std::int32_t threads = 0;         // requested workers
    GameType game = GameType::Holdem;
    double target_std_error = 0.0;  // sampled runs stop at the first chunk reaching it; 0 for none
    Observer* observer = nullptr;   // progress in trials (sampled) or rank units (exact)
};

// Checks the question (and a target precision) as calculate_equity does and
// fills job, whose holes view seats; false when there are no players
// (nothing to calculate). Dead cards are checked after every other input.
bool prepare_equity_job(std::span<const CardMask> holes, CardMask board, const SimulationOptions& options,
                        GameType game, std::vector<CardMask>& seats, EquityJob& job, double target_std_error = 0.0,
                        CardMask dead = 0);

}  // namespace ruvok
