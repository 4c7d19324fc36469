/*
 * Checks the board and dead cards, builds BoardFacts once, then walks the range. Combos touching
 * the board, the dead cards or a bit past 51 are skipped. Each live combo adds its weight to its
 * one made class and, on a flop or turn, to every draw class it holds. The game picks the
 * evaluator: PLO uses a PloBoard built once per call, Hold'em evaluates hole and board together.
 * The combo count and the total weight cover live combos only.
 */
#include "engine/breakdown/range_breakdown.h"

#include <bit>
#include <stdexcept>

#include "engine/breakdown/board_facts.h"
#include "engine/breakdown/draw_classes.h"
#include "engine/breakdown/made_class.h"
#include "engine/eval/evaluator.h"
#include "engine/eval/plo.h"

namespace ruvok {
namespace {

// Adds weight to each class of bits.
void add_draws(DrawBits bits, double weight, RangeBreakdown& out) noexcept {
    // Each pass clears the lowest set bit; bit i goes to class MADE_CLASS_COUNT + i, so 0b101 adds
    // to FlushDraw (23) and OpenEndedStraightDraw (25).
    for (; bits != 0; bits &= bits - 1)
        out.weights[MADE_CLASS_COUNT + static_cast<std::size_t>(std::countr_zero(bits))] += weight;
}

// Every live combo's best value comes from evaluate(hole).
template <class Evaluate>
void add_combos(const Range& range, CardMask blocked, const BoardFacts& facts, Evaluate evaluate, RangeBreakdown& out) {
    // Draws are read only on a flop or turn, the streets whose class lists include draw classes.
    const bool draws = facts.size < 5;
    for (const Combo& combo : range.combos()) {
        if ((combo.mask & blocked) != 0) continue;
        const BreakdownClass made = made_class(evaluate(combo.mask), facts);
        out.weights[class_index(made)] += combo.weight;
        if (draws) add_draws(draw_classes(combo.mask, made, facts), combo.weight, out);
        ++out.combos;
        out.weight += combo.weight;
    }
}

}  // namespace

RangeBreakdown range_breakdown(const Range& range, CardMask board, CardMask dead) {
    // Bits above 51 are masked away first, so they count neither toward the board size nor in the
    // dead-card check.
    board &= FULL_DECK_MASK;
    const int size = std::popcount(board);
    if (size < 3 || size > 5) throw std::invalid_argument("range_breakdown: board must have 3 to 5 cards");
    if ((dead & board) != 0) throw std::invalid_argument("range_breakdown: dead cards must not be on the board");
    const BoardFacts facts = board_facts(board, range.game());
    // A combo with a bit above 51 holds no real hand: it is left out with the blocked ones.
    const CardMask blocked = board | dead | ~FULL_DECK_MASK;
    RangeBreakdown out;
    if (range.game() == GameType::Plo) {
        const PloBoard plo_board(board);
        add_combos(
            range, blocked, facts, [&](CardMask hole) { return plo_board.best_value(hole); }, out);
    } else {
        add_combos(
            range, blocked, facts, [&](CardMask hole) { return evaluate_mask_unchecked(hole | board); }, out);
    }
    return out;
}

}  // namespace ruvok
