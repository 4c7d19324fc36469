#pragma once

// The matchup stage of the per-combo engine: from the values of every
// combo on every board, evaluated a block of boards at a time as the stage
// plays them, to each combo's summed share against the opposing range. Two
// ways, one meaning: a sweep per board for complete board lists, where every
// compatible pair meets on the same number of boards, and pair tallies for
// sampled lists, where each pair has its own count of boards.
//
// Terms. A combo is one hand of a side (combo_list.h); its row is its place
// among the question's distinct masks, whose values on a board are a cell.
// A pair is a hero combo and a villain combo sharing no card; its tally is
// the boards it met on and twice the hero's pot share over them. A block is
// the run of boards whose values are filled and played together
// (block_boards.h); a tile is the part of a block the pair tallies compare
// as 16-bit codes (code_tiles.h). Under a suit symmetry (suit_symmetry.h)
// a board class is the boards a relabelling of suits maps onto each other,
// played as one board counted as often; an orbit is the pairs the same
// relabellings map onto each other. A board group is boards with the same
// ranks, swept side by side in vector lanes (board_groups.h, lane_sweep.h).
//
// Route, from the per-combo entrance to the kernels:
//   per_combo_equity (range_equity/per_combo.cpp): plan, play, result.
//   plan_per_combo (range_equity/per_combo_plan.cpp) decides once:
//     plan_matchups here (matchups_plan.cpp): the sweep or pair tallies,
//       and the suit symmetry; choose_deals (range_equity/pair_deals.cpp):
//       for exact pair tallies, whether one deal per pair class is cheaper;
//       range_equity_boards (range_equity/board_list.cpp): the board list.
//   play_per_combo plays the plan:
//     dealt_pair_matchups (range_equity/pair_deals.cpp): the rank-by-rank
//       deal of hands/exact_tally.h per class, into pair_tally_totals;
//     planned_matchups (matchups_plan.cpp), one of:
//       sweep_matchups, symmetric_sweep_matchups (matchups_sweep.cpp):
//         fill_block_values (block_boards.h, evaluation_cache.h), then per
//         board group the lane sweep (lane_sweep.h) or per board the
//         showdown sweep (showdown_sweep.h), on sort keys (sweep_keys.h) and
//         running sums per card subset (card_subsets.h, subset_sums.h);
//       pair_matchups (matchups_pairs.cpp): fill_block_values, then per
//         tile hero_tile, villain_tile and add_tile_scores (code_tiles.h,
//         value_codes.h), added up as pair_tally_totals adds;
//       symmetric_pair_matchups (matchups_symmetric_pairs.cpp): one board
//         per class, pairs by orbit in vector lanes, into pair_tally_totals.
//   per_combo_result (range_equity/per_combo.cpp): lines and aggregate.
// The split run (range_equity/split_per_combo.cpp) plays blocks of combos
// through sweep_matchups or pair_matchups directly.
//
// The folder matchups/ holds this stage and what it reads: the combo lists,
// the evaluation cache, the sweeps and their keys, board groups, pair
// tallies and their value codes, and suit symmetry. It uses the shared core
// of engine/equity/, cards, the evaluator and the observer, never
// range_equity/ or hands/.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/cards/game.h"
#include "engine/cards/mask.h"
#include "engine/equity/matchups/combo_list.h"
#include "engine/equity/matchups/combo_values.h"
#include "engine/equity/matchups/evaluation_cache.h"
#include "engine/equity/matchups/lane_sweep.h"
#include "engine/equity/matchups/suit_symmetry.h"
#include "engine/observe/observer.h"

namespace ruvok {

struct MatchupInputs {
    const ComboList& hero;
    const ComboList& villain;
    std::span<const std::size_t> hero_rows;     // row of each hero combo in values
    std::span<const std::size_t> villain_rows;  // the same for villain combos
    ComboValues values;
    std::span<const CardMask> boards;  // the board list, values' columns
    CardMask board = 0;                // the fixed cards
    GameType game = GameType::Holdem;
    std::int32_t threads = 0;
    // When these combos are a block of a larger question, its combo counts
    // per side (0: the inputs are the whole question). The stage, its hero
    // sum blocks and its board blocks follow them, so that each combo's
    // figures come out as in the whole run.
    std::size_t whole_heroes = 0;
    std::size_t whole_villains = 0;
    // The whole question's smallest weight per side (0: the inputs' own).
    // The sweep counts weights in whole multiples of it where it can, so
    // that a block adds up the way the whole run does.
    double whole_hero_unit = 0.0;
    double whole_villain_unit = 0.0;
    // Progress in pair-board units (heroes * villains * boards in all),
    // plus the evaluation of the values' rows on every board of the list in
    // evaluation_cache_work units; a requested stop throws StopRequested.
    Observer* observer = nullptr;
    // Boards per block of pair_matchups (0: as many as fit the processor's
    // cache); any split gives the same figures.
    std::size_t block_boards = 0;
    // Cards out of the deck: on no board of the list and in no combo.
    CardMask dead = 0;
};

inline std::size_t whole_heroes(const MatchupInputs& inputs) noexcept {
    return inputs.whole_heroes != 0 ? inputs.whole_heroes : inputs.hero.size();
}
inline std::size_t whole_villains(const MatchupInputs& inputs) noexcept {
    return inputs.whole_villains != 0 ? inputs.whole_villains : inputs.villain.size();
}

// The smallest weight of the list (0 for none).
double smallest_weight(const ComboList& list) noexcept;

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

// Every completion of inputs.board is in inputs.boards exactly once. The
// boards with the same ranks play together, in vectors of the width given
// (the same figures either way).
MatchupTotals sweep_matchups(const MatchupInputs& inputs, LaneWidth width = widest_lanes());

// The range totals of the sweep from its hero lines, hero by hero.
void add_sweep_aggregate(std::span<const double> hero_weights, MatchupTotals& totals) noexcept;

// The same on one board per class of boards that symmetry relabels into
// each other; the classes come from board_classes.
MatchupTotals symmetric_sweep_matchups(const MatchupInputs& inputs, const SuitSymmetry& symmetry);

// How cheaper_matchups plays a whole question: the sweep or pair tallies,
// on every board or, where symmetry is not trivial, on one board per class.
struct MatchupPlan {
    bool sweep = false;
    SuitSymmetry symmetry;
};
// The symmetry is looked for with observer (null for none) as in suit_symmetry.
MatchupPlan plan_matchups(const ComboList& hero, const ComboList& villain, CardMask board, GameType game,
                          bool every_completion, CardMask dead = 0, const Observer* observer = nullptr);

// The cheaper of the two on the board list: the sweep where every
// completion is listed once, both ranges are wide enough that its fixed
// cost per combo and board (sorting, card removal) beats one vector lane
// per pair and board, and the weights keep its running sums exact (whole
// multiples of a small power of two, as equal weights are); pair tallies
// otherwise. Either plays one board per class where the ranges and the
// board are suit-symmetric. The inputs are a whole question (plan_matchups).
MatchupTotals cheaper_matchups(const MatchupInputs& inputs, bool every_completion);
// The same with the plan already made.
MatchupTotals planned_matchups(const MatchupInputs& inputs, const MatchupPlan& plan);

// Any board list, repeats allowed.
MatchupTotals pair_matchups(const MatchupInputs& inputs);

// Of one pair: boards neither hand touches, and twice the hero's pot
// share over them (two per win, one per tie). Integers, so the order in
// which tiles and threads add them up does not matter.
struct PairTally {
    std::uint32_t counted = 0;
    std::uint32_t score = 0;
};

// The totals of a whole question's pair tallies (pair h * villains + v),
// added up in the order every pair-tally stage adds them, so that the same
// tallies give the same bits however they were counted.
MatchupTotals pair_tally_totals(const MatchupInputs& inputs, std::span<const PairTally> tallies);

// Pair tallies on one board per class of boards that symmetry relabels into
// each other, every completion listed once; the same figures as pair_matchups.
MatchupTotals symmetric_pair_matchups(const MatchupInputs& inputs, const SuitSymmetry& symmetry);

}  // namespace ruvok
