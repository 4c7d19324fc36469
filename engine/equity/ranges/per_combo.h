#pragma once

// The per-combo range-equity engine: one board list, every distinct combo
// evaluated once per board, then every compatible hero/villain pair played
// over all boards.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/cards/game.h"
#include "engine/equity/matchups/combo_list.h"
#include "engine/equity/matchups/evaluation_cache.h"
#include "engine/equity/matchups/matchups.h"
#include "engine/equity/options.h"
#include "engine/equity/ranges/board_list.h"
#include "engine/equity/ranges/range_equity.h"
#include "engine/observe/observer.h"

namespace ruvok {

// The evaluation cache of two combo lists on a board list and each combo's
// row in it. Throws the evaluation-cache limit error.
struct CachedCombos {
    CachedCombos(const ComboList& hero, const ComboList& villain, std::span<const CardMask> boards, GameType game,
                 std::int32_t threads);

    // The same from the sorted distinct masks of both lists, the fill watched
    // by observer (null for none).
    CachedCombos(const std::vector<CardMask>& distinct, const ComboList& hero, const ComboList& villain,
                 std::span<const CardMask> boards, GameType game, std::int32_t threads, Observer* observer);

    std::vector<std::size_t> hero_rows;
    std::vector<std::size_t> villain_rows;
    EvaluationCache cache;
};

// Lines (combos that met an opponent) and aggregate from the totals.
RangeEquityResult per_combo_result(const ComboList& hero, const ComboList& villain, const MatchupTotals& totals,
                                   const BoardList& boards);

// Lines and aggregate of two non-empty combo lists on a checked board;
// seed drives the board sample when options ask for fewer boards than
// there are completions. Throws the evaluation-cache limit error. Progress
// goes to observer (null for none): the cache fill's units, then the
// matchups'; a requested stop throws StopRequested.
RangeEquityResult per_combo_equity(const ComboList& hero, const ComboList& villain, CardMask board,
                                   const SimulationOptions& options, std::uint64_t seed, GameType game,
                                   Observer* observer = nullptr);

}  // namespace ruvok
