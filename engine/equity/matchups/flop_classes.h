#pragma once

// The flops of a question up to its suit symmetry: the flop report plays one
// flop of each class and weights it by the flops the class holds.

#include <cstdint>
#include <vector>

#include "engine/cards/mask.h"
#include "engine/equity/matchups/suit_symmetry.h"

namespace ruvok {

// One class of flops: its least mask and how many flops it holds.
struct FlopClass {
    CardMask flop;
    std::uint32_t members;
};

// Every three-card flop without a dead card up to the symmetry's
// permutations, each class once at its least mask, ascending by that mask;
// the members add up to C(52 - dead cards, 3). The symmetry must keep the
// dead cards (suit_symmetry given them does).
std::vector<FlopClass> flop_classes(const SuitSymmetry& symmetry, CardMask dead = 0);

}  // namespace ruvok
