#pragma once

#include <cstdint>
#include <string_view>

namespace ruvok {

// The two games; the value is what crosses the flat interface.
enum class GameType : std::uint8_t { Holdem = 0, Plo = 1 };

// Hole cards a player holds in each game.
constexpr int hole_card_count(GameType game) noexcept { return game == GameType::Plo ? 4 : 2; }

// Display name used in messages: "PLO" for PLO, "Hold'em" otherwise.
constexpr std::string_view game_name(GameType game) noexcept {
    return game == GameType::Plo ? "PLO" : "Hold'em";
}

}  // namespace ruvok
