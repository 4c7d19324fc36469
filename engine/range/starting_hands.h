#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/cards/game.h"
#include "engine/range/range.h"

namespace ruvok {

// The 169 Hold'em starting-hand classes, strongest first, by all-in equity
// against one random hand.
extern const std::array<std::string_view, 169> STARTING_HAND_RANKING;

// The names of the best top_percent * 169 classes (truncated), strongest
// first. Throws invalid_argument for PLO and for top_percent outside (0, 1].
std::vector<std::string_view> rank_starting_hands(double top_percent, GameType game);

// Every combo of those classes with weight 1.0, in ascending mask order.
Range generate_top_percent_range(double top_percent, GameType game);

}  // namespace ruvok
