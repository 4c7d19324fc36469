#include "engine/equity/board_checks.h"

#include <bit>
#include <stdexcept>
#include <string>

namespace ruvok {
namespace {

[[noreturn]] void fail(std::string_view operation, std::string_view detail) {
    std::string message(operation);
    message += detail;
    throw std::runtime_error(message);
}

}  // namespace

void check_board(CardMask board, std::string_view operation) {
    const int cards = std::popcount(board & FULL_DECK_MASK);
    if (cards != 0 && (cards < 3 || cards > 5)) {
        fail(operation, ": board must have 0 (preflop) or 3-5 (flop/turn/river) cards");
    }
}

CardMask check_hole_masks(std::span<const CardMask> holes, CardMask board, std::string_view operation, int hole_cards) {
    CardMask dead = board & FULL_DECK_MASK;
    for (const CardMask hole : holes) {
        const CardMask cards = hole & FULL_DECK_MASK;
        if (std::popcount(cards) != hole_cards) fail(operation, ": invalid hole mask card count");
        if ((cards & dead) != 0) fail(operation, ": overlapping cards between players or board");
        dead |= cards;
    }
    return dead;
}

}  // namespace ruvok
