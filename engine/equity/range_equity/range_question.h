#pragma once

// The steps calculate_range_equity shares with its split form: the checked
// question and the finishing of a sampled aggregate.

#include <cstdint>

#include "engine/cards/game.h"
#include "engine/cards/mask.h"
#include "engine/equity/matchups/combo_list.h"
#include "engine/equity/options.h"
#include "engine/equity/range_equity/aggregate_sampler.h"
#include "engine/equity/range_equity/range_equity.h"
#include "engine/range/range.h"

namespace ruvok {

// The board and the dead cards (bits 0-51) and the usable combos of both
// sides, as given and with their weights scaled for the engines.
struct RangeQuestion {
    CardMask board = 0;
    CardMask dead = 0;
    GameType game = GameType::Holdem;
    ComboList hero_given;
    ComboList villain_given;
    ComboList hero;
    ComboList villain;
};

// Checks the question in calculate_range_equity's order and with its
// messages, a target precision (0 for none) for mode included. Combos
// holding a dead card are dropped like those the board blocks.
RangeQuestion prepare_range_question(const Range& hero, const Range& villain, CardMask board,
                                     const SimulationOptions& options, RangeEquityMode mode = RangeEquityMode::PerCombo,
                                     double target_std_error = 0.0, CardMask dead = 0);

// A per-combo engine result as calculate_range_equity reports it: checked
// for pair weights that all vanished, lines with the caller's weights, and
// no lines in aggregate-only mode.
void finish_per_combo(RangeEquityResult& result, const RangeQuestion& question, RangeEquityMode mode);

// The result of an aggregate-only run of sampled triples.
RangeEquityResult sampled_aggregate_result(const AggregateEstimate& estimate);

}  // namespace ruvok
