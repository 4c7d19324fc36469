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
#include "engine/equity/matchups/combo_values.h"
#include "engine/equity/matchups/matchups.h"
#include "engine/equity/options.h"
#include "engine/equity/range_equity/board_list.h"
#include "engine/equity/range_equity/range_equity.h"
#include "engine/observe/observer.h"

namespace ruvok {

// The rows of two combo lists among their sorted distinct masks, whose
// values the matchup stage evaluates block by block as it plays.
struct ComboRows {
    ComboRows(const ComboList& hero, const ComboList& villain, GameType game);

    // Throws the evaluation-cache limit error when a cache of every row on
    // boards boards would pass it: the limit callers may still ask for.
    void check_cache_limit(std::size_t boards) const;

    ComboValues values() const noexcept { return {distinct, game}; }

    std::vector<CardMask> distinct;
    std::vector<std::size_t> hero_rows;
    std::vector<std::size_t> villain_rows;
    GameType game;
};

// Lines (combos that met an opponent) and aggregate from the totals.
RangeEquityResult per_combo_result(const ComboList& hero, const ComboList& villain, const MatchupTotals& totals,
                                   std::uint64_t boards, bool exact);

// Lines and aggregate of two non-empty combo lists on a checked board,
// dead cards out of the deck (the lists hold none of them); seed drives the
// board sample when options ask for fewer boards than there are completions. Throws the evaluation-cache limit error unless
// limit is AnySize. Progress goes to observer (null for none): the
// evaluation's units and the matchups', as the blocks are played; a
// requested stop throws StopRequested.
RangeEquityResult per_combo_equity(const ComboList& hero, const ComboList& villain, CardMask board,
                                   const SimulationOptions& options, std::uint64_t seed, GameType game,
                                   Observer* observer = nullptr, CacheLimit limit = CacheLimit::Refuse,
                                   CardMask dead = 0);

}  // namespace ruvok
