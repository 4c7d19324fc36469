#pragma once

// The matchup stage of the per-combo engine: from the cached values of every
// combo on every board to each combo's summed share against the opposing
// range. Two ways, one meaning: a sweep per board for complete board lists,
// where every compatible pair meets on the same number of boards, and pair
// tallies for sampled lists, where each pair has its own count of boards.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/cards/game.h"
#include "engine/cards/mask.h"
#include "engine/equity/combo_list.h"
#include "engine/equity/evaluation_cache.h"
#include "engine/observe/observer.h"

namespace ruvok {

struct MatchupInputs {
    const ComboList& hero;
    const ComboList& villain;
    std::span<const std::size_t> hero_rows;     // evaluation-cache row of each hero combo
    std::span<const std::size_t> villain_rows;  // the same for villain combos
    const EvaluationCache& cache;
    std::span<const CardMask> boards;           // the cache's columns
    CardMask board = 0;                         // the fixed cards
    GameType game = GameType::Holdem;
    std::int32_t threads = 0;
    // Progress in pair-board units (heroes * villains * boards in all); a
    // requested stop throws StopRequested.
    Observer* observer = nullptr;
};

// Per combo: sum of (opponent weight × pot share) and sum of opponent
// weights over the compatible opponents that met it on some board; for the
// whole range: sums of (pair weight × hero share) and of pair weights.
struct MatchupTotals {
    std::vector<double> hero_sum;
    std::vector<double> hero_weight;
    std::vector<double> villain_sum;
    std::vector<double> villain_weight;
    double equity_sum = 0.0;
    double weight_sum = 0.0;
};

// Every completion of inputs.board is in inputs.boards exactly once.
MatchupTotals sweep_matchups(const MatchupInputs& inputs);

// The cheaper of the two on the board list: the sweep where every
// completion is listed once and both ranges are wide enough that its fixed
// cost per combo and board (sorting, card removal) beats one vector lane
// per pair and board; pair tallies otherwise.
MatchupTotals cheaper_matchups(const MatchupInputs& inputs, bool every_completion);

// Any board list, repeats allowed.
MatchupTotals pair_matchups(const MatchupInputs& inputs);

}  // namespace ruvok
