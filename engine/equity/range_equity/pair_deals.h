#pragma once

// Exact pair tallies dealt pair by pair. A pair's wins and ties over every
// completion of the board are whole numbers, the same whichever way they
// are counted, and a relabelling of suits that keeps the board keeps them.
// So the exact rank-by-rank deal of one pair per class of such relabellings
// gives every pair's tally, and the totals come out bit for bit as the pair
// tallies' own. Narrow ranges meet in few classes preflop (AA against KK in
// three), where dealing them costs far less than evaluating every combo on
// every board.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/cards/game.h"
#include "engine/cards/mask.h"
#include "engine/equity/matchups/matchups.h"

namespace ruvok {

// The compatible pairs of a question grouped into classes by the suit
// relabellings that keep the board and the dead cards: class c is dealt as the pair
// (hero[c], villain[c]), and pair h * villains + v belongs to class
// class_of[h * villains + v] (NONE when the hands share a card).
struct PairClasses {
    static constexpr std::uint32_t NONE = UINT32_MAX;
    std::vector<std::uint32_t> hero;
    std::vector<std::uint32_t> villain;
    std::vector<std::uint32_t> class_of;

    std::size_t count() const noexcept { return hero.size(); }
};

PairClasses pair_classes(const ComboList& hero, const ComboList& villain, CardMask board, CardMask dead = 0);

// Whether dealing one pair per class costs less than the pair tallies,
// which evaluate distinct_combos combos on one board per class of the
// question's symmetries (its suit permutations, 1 for none) and play every
// pair there: an estimate from costs measured per unit of work.
struct DealChoice {
    bool deal = false;
    PairClasses classes;  // filled when deal
};
DealChoice choose_deals(const ComboList& hero, const ComboList& villain, std::size_t distinct_combos, CardMask board,
                        GameType game, std::size_t symmetries, CardMask dead = 0);

// The totals of an exact whole question from one deal per class, classes
// dealt side by side on inputs.threads; progress_units (what the question
// started its progress with) are reported as the classes are done, and a
// requested stop throws StopRequested.
MatchupTotals dealt_pair_matchups(const MatchupInputs& inputs, const PairClasses& classes,
                                  std::uint64_t progress_units);

}  // namespace ruvok
