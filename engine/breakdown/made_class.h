#pragma once

// The made-hand class of a combo's best hand on a board.

#include "engine/breakdown/board_facts.h"
#include "engine/breakdown/breakdown_class.h"
#include "engine/eval/hand_value.h"

namespace ruvok {

// The class of value, a best hand on the board of facts. A pair, two pair,
// trips or quads is told apart by how many of its cards the board holds
// (the rest are hole cards); a full house by its trips and pair; a straight,
// flush or straight flush is "on board" when the board's five cards alone
// are worth as much.
BreakdownClass made_class(PackedHandValue value, const BoardFacts& facts) noexcept;

}  // namespace ruvok
