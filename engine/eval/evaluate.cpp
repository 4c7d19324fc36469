/*
 * Checked entry points to the unchecked evaluator. Each validates card counts, and where relevant
 * duplicates or overlaps, then delegates to evaluate_mask_unchecked, or to best_plo_value for
 * PLO's two-plus-three rule.
 */
#include "engine/eval/evaluate.h"

#include <bit>
#include <stdexcept>

#include "engine/eval/evaluator.h"
#include "engine/eval/plo.h"

namespace ruvok {
namespace {

bool five_to_seven(std::size_t n) noexcept { return n >= 5 && n <= 7; }

}  // namespace

PackedHandValue evaluate_mask(CardMask mask) {
    // High bits are dropped before counting, so they neither count as cards nor reach the
    // evaluator.
    mask &= FULL_DECK_MASK;
    if (!five_to_seven(static_cast<std::size_t>(std::popcount(mask)))) {
        throw std::runtime_error("evaluate_mask requires 5 to 7 cards");
    }
    return evaluate_mask_unchecked(mask);
}

PackedHandValue evaluate_cards(std::span<const std::uint8_t> ids) {
    if (!five_to_seven(ids.size())) throw std::runtime_error("evaluate_cards requires 5 to 7 cards");
    const CardMask mask = cards_to_mask(ids);
    // A repeated id sets the same bit twice, so the mask holds fewer cards than ids. For example,
    // ids {0, 0, 1, 2, 3} give 4 bits.
    if (static_cast<std::size_t>(std::popcount(mask)) != ids.size()) {
        throw std::invalid_argument("evaluate_cards: duplicate cards in input");
    }
    return evaluate_mask_unchecked(mask);
}

UnpackedHandValue evaluate_hand(CardMask board, CardMask hole, GameType game) {
    const int board_count = std::popcount(board & FULL_DECK_MASK);
    if (board_count < 3 || board_count > 5) throw std::runtime_error("evaluate_hand requires 3 to 5 board cards");
    const int hole_count = std::popcount(hole & FULL_DECK_MASK);
    if (game == GameType::Plo) {
        if (hole_count != 4) throw std::runtime_error("evaluate_hand: PLO requires exactly 4 hole cards");
    } else if (hole_count != 2) {
        throw std::runtime_error("evaluate_hand: Hold'em requires exactly 2 hole cards");
    }
    if ((board & hole) != 0) throw std::runtime_error("evaluate_hand: board and hole overlap");
    // A board of 3 to 5 cards plus 2 hole cards is 5 to 7 cards, the evaluator's range.
    if (game != GameType::Plo) return unpack_hand_value(evaluate_mask_unchecked(board | hole));
    const PackedHandValue value = best_plo_value(hole & FULL_DECK_MASK, board & FULL_DECK_MASK);
    // A value of 0 from the PLO search is taken to mean no hand was found.
    if (value == 0) throw std::runtime_error("evaluate_hand: no hand evaluated");
    return unpack_hand_value(value);
}

}  // namespace ruvok
