/*
 * Validates inputs for the equity calculations: the board's card count, the hole masks and the
 * dead cards. Masks are cut to the deck's bits with FULL_DECK_MASK. Every failure throws, with the
 * message prefixed by the operation name.
 */
#include "engine/equity/board_checks.h"

#include <bit>
#include <stdexcept>
#include <string>

#include "engine/cards/card.h"

namespace ruvok {
namespace {

[[noreturn]] void fail(std::string_view operation, std::string_view detail) {
    std::string message(operation);
    message += detail;
    throw std::runtime_error(message);
}

[[noreturn]] void dead_card_held(std::string_view operation, CardMask shared, std::string_view where) {
    std::string message(operation);
    message += ": dead card ";
    // countr_zero selects the lowest shared card, the one the message names.
    message += card_to_string(static_cast<std::uint8_t>(std::countr_zero(shared)));
    message += where;
    throw std::invalid_argument(message);
}

}  // namespace

void check_board(CardMask board, std::string_view operation) {
    const int cards = std::popcount(board & FULL_DECK_MASK);
    // Zero cards is allowed as preflop; 1 and 2 are rejected.
    if (cards != 0 && (cards < 3 || cards > 5)) {
        fail(operation, ": board must have 0 (preflop) or 3-5 (flop/turn/river) cards");
    }
}

CardMask check_hole_masks(std::span<const CardMask> holes, CardMask board, std::string_view operation, int hole_cards) {
    // Starting from the board makes the first hole get checked against the board.
    CardMask dead = board & FULL_DECK_MASK;
    for (const CardMask hole : holes) {
        const CardMask cards = hole & FULL_DECK_MASK;
        if (std::popcount(cards) != hole_cards) fail(operation, ": invalid hole mask card count");
        // Each hole is compared with the board and the earlier holes, then joins them, so any
        // overlap is caught at the later seat.
        if ((cards & dead) != 0) fail(operation, ": overlapping cards between players or board");
        dead |= cards;
    }
    return dead;
}

void check_dead_cards(CardMask dead, CardMask board, std::span<const CardMask> holes, std::string_view operation) {
    dead &= FULL_DECK_MASK;
    // The board is checked before any seat, so its error wins.
    if ((dead & board & FULL_DECK_MASK) != 0) dead_card_held(operation, dead & board, " is on the board");
    for (std::size_t seat = 0; seat < holes.size(); ++seat) {
        const CardMask shared = dead & holes[seat] & FULL_DECK_MASK;
        if (shared != 0) dead_card_held(operation, shared, " is in hand " + std::to_string(seat + 1));
    }
}

}  // namespace ruvok
