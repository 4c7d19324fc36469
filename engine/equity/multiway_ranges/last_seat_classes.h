#pragma once

// A wide Hold'em last seat met by rank pairs, for walks with few tuples a
// board: a combo that cannot make a flush with the board is worth its rank
// pair's value, so the seat's weight is kept per rank pair, less the combos
// the board holds a card of, and each tuple compares 91 pair values and
// takes out only the combos holding one of its cards. The combos that can
// make a flush are evaluated alone, once a board.

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/cards/card.h"
#include "engine/cards/mask.h"
#include "engine/equity/multiway_ranges/holdem_row_values.h"
#include "engine/equity/multiway_ranges/last_seat_sums.h"
#include "engine/eval/hand_value.h"

namespace ruvok {

inline constexpr std::size_t RANK_PAIRS = RANK_COUNT * RANK_COUNT;

// One board's view of the seat (one per thread).
struct ClassBoard {
    BoardRanks ranks;
    std::array<PackedHandValue, RANK_PAIRS> pair_values{};
    std::array<double, RANK_PAIRS> weights{};  // per pair: combos off the board that cannot flush
    std::array<std::uint32_t, RANK_PAIRS> combos{};
    std::vector<std::uint32_t> flushing;  // combos off the board that can flush
    std::vector<PackedHandValue> flushing_values;
};

class LastSeatClasses {
public:
    explicit LastSeatClasses(std::span<const LastSeatCombo> combos);

    void prepare(CardMask board, ClassBoard& view) const noexcept;
    // The combos sharing no card with held (cards off the board) or the board.
    LastSeatSplit split(const ClassBoard& view, CardMask board, CardMask held, PackedHandValue best) const noexcept;

private:
    std::vector<LastSeatCombo> combos_;
    std::vector<std::uint8_t> pair_;
    std::vector<std::uint8_t> suits_;
    std::vector<PartialHand> hands_;
    std::vector<std::uint8_t> pairs_;  // the rank pairs some combo holds
    std::array<double, RANK_PAIRS> weights_{};
    std::array<std::uint32_t, RANK_PAIRS> counts_{};
    std::array<std::vector<std::uint32_t>, CARD_COUNT> holding_;
    // What the combos holding a card weigh, per rank pair.
    struct PairShare {
        std::uint8_t pair = 0;
        std::uint32_t combos = 0;
        double weight = 0.0;
    };
    std::array<std::vector<PairShare>, CARD_COUNT> shares_;
    std::vector<std::int32_t> combo_of_;  // the combo of two cards (52 * low + high), or -1

    std::int32_t combo_of(int a, int b) const noexcept {
        return combo_of_[static_cast<std::size_t>(CARD_COUNT * std::min(a, b) + std::max(a, b))];
    }
};

}  // namespace ruvok
