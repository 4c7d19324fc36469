#pragma once

// The checked question of multiway range equity, shared by the whole run and
// its split form.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/cards/game.h"
#include "engine/cards/mask.h"
#include "engine/equity/matchups/combo_list.h"
#include "engine/equity/options.h"
#include "engine/range/range.h"

namespace ruvok {

inline constexpr std::string_view MULTIWAY_OPERATION = "calculate_multiway_range_equity";

struct MultiwayQuestion {
    GameType game = GameType::Holdem;
    CardMask board = 0;  // bits 0-51
    CardMask dead = 0;   // bits 0-51, none on the board
    int missing = 0;     // board cards still to come
    // Per seat: the combos off the board and dead cards, weights scaled.
    std::vector<ComboList> seats;
    // Per seat: 1 when its combos are every hand of the live cards at one
    // weight, so that a sampled deal may give it any live cards left.
    std::vector<std::uint8_t> any_hand;

    std::size_t seat_count() const noexcept { return seats.size(); }
    // Cards neither on the board nor dead.
    CardMask live() const noexcept { return FULL_DECK_MASK & ~board & ~dead; }
};

// Checks the question in this order and makes it: the seat count, the
// games, iterations, target_std_error, the board, the dead cards, enough
// live cards for the hands and the board, each seat's usable combos, then
// whether the seats can be dealt together.
MultiwayQuestion prepare_multiway_question(std::span<const Range* const> ranges, CardMask board, CardMask dead,
                                           const SimulationOptions& options, double target_std_error);

}  // namespace ruvok
