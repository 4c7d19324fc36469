#pragma once

// The draws a combo holds on a flop or turn: what one more board card (two
// for a backdoor draw) could make of it with its hole cards. A draw to a
// hand is counted only for combos weaker than that hand.

#include <cstdint>

#include "engine/breakdown/board_facts.h"
#include "engine/breakdown/breakdown_class.h"
#include "engine/cards/mask.h"

namespace ruvok {

// One bit per draw class: bit class_index(c) - MADE_CLASS_COUNT.
using DrawBits = std::uint32_t;

constexpr DrawBits draw_bit(BreakdownClass which) noexcept {
    return DrawBits{1} << (class_index(which) - MADE_CLASS_COUNT);
}

// The draws of hole on the board of facts (3 or 4 cards), whose best hand
// there is in class made.
DrawBits draw_classes(CardMask hole, BreakdownClass made, const BoardFacts& facts) noexcept;

}  // namespace ruvok
