#pragma once

// Every deal of one combo per seat on one complete board: each distinct
// combo is evaluated once for the board, then the seats are walked combo by
// combo, narrowest seat first, skipping combos that share a card with the
// board or an earlier seat.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/cards/game.h"
#include "engine/cards/mask.h"
#include "engine/equity/multiway_ranges/multiway_question.h"
#include "engine/equity/multiway_ranges/multiway_tally.h"
#include "engine/eval/hand_value.h"
#include "engine/eval/partial_hand.h"
#include "engine/eval/plo.h"

namespace ruvok {

class DealWalker {
public:
    explicit DealWalker(const MultiwayQuestion& question);

    // Seat i of the walk is seat order()[i] of the question.
    const std::vector<std::size_t>& order() const noexcept { return order_; }

    // What one thread's boards write: each row's value on the board being played.
    std::vector<PackedHandValue> scratch() const { return std::vector<PackedHandValue>(rows_.size()); }

    // Counts every deal on board (complete), members times, into tally (in
    // walk order), with values from scratch().
    void play(CardMask board, std::uint32_t members, std::vector<PackedHandValue>& values,
              MultiwayTally& tally) const noexcept;

private:
    struct SeatCombo {
        CardMask mask = 0;
        std::uint32_t row = 0;  // place among the distinct masks
        double weight = 0.0;
    };

    // The board being played.
    struct Walk {
        const PackedHandValue* values;
        MultiwayTally& tally;
        std::uint64_t members;
    };

    void evaluate(CardMask board, PackedHandValue* values) const noexcept;
    void walk(const Walk& board, std::size_t depth, CardMask used, double weight, PackedHandValue best,
              WinnerMask winners) const noexcept;

    GameType game_;
    std::vector<std::size_t> order_;
    std::vector<std::vector<SeatCombo>> seats_;
    std::vector<CardMask> rows_;
    std::vector<PartialHand> holdem_rows_;
    std::vector<PloHole> plo_rows_;
};

}  // namespace ruvok
