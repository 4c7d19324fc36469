#pragma once

// Showdown judging. The *_mask functions are the unchecked ones the equity
// loops call; judge_holdem and judge_plo check the whole showdown first.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/cards/game.h"
#include "engine/cards/mask.h"
#include "engine/eval/hand_value.h"

namespace ruvok {

// Bit i stands for the player at index i.
using WinnerMask = std::uint32_t;

// Every index holding the largest value; nobody when that value is 0.
// At most 32 values, one bit each.
WinnerMask best_value_winners(std::span<const PackedHandValue> values) noexcept;

// Indices of the set bits, ascending.
std::vector<int> winner_indices(WinnerMask winners);

// Winners of a Hold'em showdown without checks; throws runtime_error
// "judge_holdem_mask: too many players" above 10 players.
WinnerMask judge_holdem_mask(std::span<const CardMask> players, CardMask board);
// Winners of a PLO showdown without checks; throws runtime_error
// "judge_plo_mask: too many players" above 32 players.
WinnerMask judge_plo_mask(std::span<const CardMask> players, CardMask board);

// Winner lists with light checks on the board size and each player's cards.
std::vector<int> judge_holdem_masks(std::span<const CardMask> players, CardMask board);
std::vector<int> judge_plo_masks(std::span<const CardMask> players, CardMask board);

// Throws runtime_error unless the board holds 3 to 5 cards and every player
// holds exactly hole_cards cards that no one else holds.
void check_showdown(std::span<const CardMask> players, CardMask board, int hole_cards, std::string_view name);

// Checked winner lists.
std::vector<int> judge_holdem(std::span<const CardMask> players, CardMask board);
std::vector<int> judge_plo(std::span<const CardMask> players, CardMask board);

}  // namespace ruvok
