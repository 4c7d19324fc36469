#pragma once

// The last seat of a walk met all at once: for a tuple of the other seats'
// combos with the best value so far, the weight (and number) of the last
// seat's combos sharing no card with the tuple or the board that stand
// below, level with or above that value. Few tuples a board read the seat's
// combos straight through; many sort them by value once a board and answer
// each tuple from running sums, taking out by inclusion-exclusion the combos
// that hold one of the tuple's cards (Hold'em: a combo holds at most two).

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/cards/mask.h"
#include "engine/eval/hand_value.h"

namespace ruvok {

struct LastSeatCombo {
    CardMask mask = 0;
    std::uint32_t row = 0;
    double weight = 0.0;
};

// The last seat's combos split by the tuple's best value.
struct LastSeatSplit {
    double below = 0.0;
    double level = 0.0;
    double above = 0.0;
    std::uint64_t combos = 0;  // combos sharing no card
};

// Adds weight to the part of split a combo of that value falls in against best.
inline void add_by_value(LastSeatSplit& split, PackedHandValue value, PackedHandValue best, double weight) noexcept {
    split.below += value < best ? weight : 0.0;
    split.level += value == best ? weight : 0.0;
    split.above += value > best ? weight : 0.0;
}

// The running sums of one board (one per thread).
struct SortedBoard {
    std::vector<std::uint64_t> keys;      // value << 32 | combo, of the combos off the board
    std::vector<PackedHandValue> values;  // in sorted order
    std::vector<double> running;          // weight of the first k sorted combos
};

class LastSeatSums {
public:
    // combos of the last seat, each of two cards when sorted is wanted.
    LastSeatSums(std::vector<LastSeatCombo> combos, bool sorted);

    bool sorted() const noexcept { return sorted_; }
    std::span<const LastSeatCombo> combos() const noexcept { return combos_; }

    // Straight through: the combos sharing no card with used.
    LastSeatSplit split(const PackedHandValue* values, CardMask used, PackedHandValue best) const noexcept;

    // Sorts the combos off board by their values.
    void sort_board(const PackedHandValue* values, CardMask board, SortedBoard& sorted) const noexcept;
    // From the sorted board: the combos sharing no card with held (cards off the board).
    LastSeatSplit split(const PackedHandValue* values, const SortedBoard& sorted, CardMask board, CardMask held,
                        PackedHandValue best) const noexcept;

private:
    std::vector<LastSeatCombo> combos_;
    bool sorted_ = false;
    bool equal_weights_ = false;
    std::array<std::vector<std::uint32_t>, 52> holding_;  // combos holding each card
    std::vector<std::int32_t> pair_;                      // combo of two cards (52 * a + b), or -1
};

}  // namespace ruvok
