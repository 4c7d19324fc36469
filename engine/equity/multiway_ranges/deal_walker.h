#pragma once

// Every deal of one combo per seat on one complete board: each distinct
// combo is evaluated once for the board, then the seats but the last are
// walked combo by combo, narrowest seat first, skipping combos that share a
// card with the board or an earlier seat (a seat whose cards no other seat
// holds is walked by value instead), and the last (widest) seat is met
// all at once (last_seat_sums.h), for a wide Hold'em seat after few tuples by
// rank pairs (last_seat_classes.h).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/cards/game.h"
#include "engine/cards/mask.h"
#include "engine/equity/multiway_ranges/holdem_row_values.h"
#include "engine/equity/multiway_ranges/last_seat_classes.h"
#include "engine/equity/multiway_ranges/last_seat_sums.h"
#include "engine/equity/multiway_ranges/multiway_question.h"
#include "engine/equity/multiway_ranges/multiway_tally.h"
#include "engine/eval/hand_value.h"
#include "engine/eval/plo.h"

namespace ruvok {

// Combos of a seat with one value on a board, as one: their summed weight and their number.
struct ValueGroup {
    PackedHandValue value = 0;
    double weight = 0.0;
    std::uint64_t combos = 0;
};

// What one thread's boards write.
struct WalkScratch {
    std::vector<PackedHandValue> values;  // each row's value on the board being played
    SortedBoard sorted;
    ClassBoard classes;
    std::vector<std::vector<ValueGroup>> groups;  // per walked seat that shares no card with another
};

class DealWalker {
public:
    explicit DealWalker(const MultiwayQuestion& question);

    // Seat i of the walk is seat order()[i] of the question.
    const std::vector<std::size_t>& order() const noexcept { return order_; }

    WalkScratch scratch() const;

    // Counts every deal on board (complete), members times, into tally (in walk order).
    void play(CardMask board, std::uint32_t members, WalkScratch& scratch, MultiwayTally& tally) const noexcept;

private:
    struct SeatCombo {
        CardMask mask = 0;
        std::uint32_t row = 0;  // place among the distinct masks
        double weight = 0.0;
    };

    // The board being played.
    struct Walk {
        CardMask board;
        const WalkScratch& scratch;
        MultiwayTally& tally;
    };

    // A tuple of the walk so far: the cards it holds, its weight, the deals
    // it stands for (the board's members times its groups' combos), the best
    // value and who holds it.
    struct Tuple {
        CardMask used;
        double weight;
        std::uint64_t deals;
        PackedHandValue best;
        WinnerMask winners;
    };

    void evaluate(CardMask board, PackedHandValue* values) const noexcept;
    void group_values(CardMask board, WalkScratch& scratch) const noexcept;
    void walk(const Walk& board, std::size_t depth, const Tuple& tuple) const noexcept;
    void meet_last_seat(const Walk& board, const Tuple& tuple) const noexcept;

    GameType game_;
    std::vector<std::size_t> order_;
    std::vector<std::vector<SeatCombo>> seats_;  // every seat but the last
    // Per walked seat: 1 when no combo of it shares a card with a combo of
    // another seat, so that only its values count and it is walked by value.
    std::vector<std::uint8_t> apart_;
    std::unique_ptr<LastSeatSums> last_;
    std::unique_ptr<LastSeatClasses> last_classes_;  // instead of last_'s rows, for a wide seat after few tuples
    std::vector<CardMask> rows_;
    std::unique_ptr<HoldemRowValues> holdem_rows_;
    std::vector<PloHole> plo_rows_;
};

}  // namespace ruvok
