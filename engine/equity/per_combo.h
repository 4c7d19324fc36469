#pragma once

// The per-combo range-equity engine: one board list, every distinct combo
// evaluated once per board, then every compatible hero/villain pair played
// over all boards.

#include <cstdint>

#include "engine/cards/game.h"
#include "engine/equity/combo_list.h"
#include "engine/equity/options.h"
#include "engine/equity/range_equity.h"
#include "engine/observe/observer.h"

namespace ruvok {

// Lines and aggregate of two non-empty combo lists on a checked board;
// seed drives the board sample when options ask for fewer boards than
// there are completions. Throws the evaluation-cache limit error. Progress
// goes to observer (null for none): the cache fill's units, then the
// matchups'; a requested stop throws StopRequested.
RangeEquityResult per_combo_equity(const ComboList& hero, const ComboList& villain, CardMask board,
                                   const SimulationOptions& options, std::uint64_t seed, GameType game,
                                   Observer* observer = nullptr);

}  // namespace ruvok
