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

// What a board's ranks and suits tell every combo played on it.
struct BoardRanks {
    std::uint32_t hash = 0;  // sum of the rank hashes of its cards
    int flush_suit = -1;     // a suit it holds three or more of, or -1
    int needed = 0;          // cards of that suit a combo needs for a flush
};

BoardRanks board_ranks(CardMask board) noexcept;

// The value without a flush of the board with a rank pair (13 * high + low).
PackedHandValue pair_value(const BoardRanks& board, std::uint8_t pair) noexcept;

// The rank pair (13 * high + low) and the suit counts (two bits a suit) of a two-card combo.
std::uint8_t rank_pair(CardMask combo) noexcept;
std::uint8_t suit_counts(CardMask combo) noexcept;

// Whether a combo of those suit counts can make a flush on the board.
inline bool can_flush(const BoardRanks& board, std::uint8_t suits) noexcept {
    return board.flush_suit >= 0 && static_cast<int>(suits >> (2 * board.flush_suit) & 3u) >= board.needed;
}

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
