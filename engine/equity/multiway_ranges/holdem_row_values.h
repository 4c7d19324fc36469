#pragma once

// Hold'em values of many hole-card combos on one board at once. Without a
// flush a hand's value depends on its ranks alone, so the board's ranks are
// met once with each of the 91 rank pairs and a combo reads its pair's value;
// only the combos that can make a flush with the board are evaluated whole.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/cards/mask.h"
#include "engine/eval/hand_value.h"
#include "engine/eval/partial_hand.h"

namespace ruvok {

class HoldemRowValues {
public:
    explicit HoldemRowValues(const std::vector<CardMask>& rows);

    // values[row] for every row sharing no card with board (five cards);
    // the others get some value.
    void evaluate(CardMask board, PackedHandValue* values) const noexcept;

private:
    std::vector<PartialHand> hands_;
    std::vector<std::uint8_t> pair_;   // 13 * high rank + low rank
    std::vector<std::uint8_t> suits_;  // cards of each suit, two bits a suit
    std::vector<std::uint8_t> pairs_;  // the rank pairs some row holds, each once
};

}  // namespace ruvok
