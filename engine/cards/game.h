#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ruvok {

// The two games; the value crosses the waist as an int32 code.
enum class GameType : std::uint8_t { Holdem = 0, Plo = 1 };

// "PLO" for PLO, "Hold'em" for every other value.
constexpr std::string_view game_name(GameType game) noexcept { return game == GameType::Plo ? "PLO" : "Hold'em"; }

// Hole cards per player: 4 for PLO, 2 for every other value.
constexpr int hole_card_count(GameType game) noexcept { return game == GameType::Plo ? 4 : 2; }

// The most players a showdown or an equity question seats, by game.
inline constexpr std::size_t MAX_HOLDEM_PLAYERS = 10;
inline constexpr std::size_t MAX_PLO_PLAYERS = 32;

// MAX_PLO_PLAYERS for PLO, MAX_HOLDEM_PLAYERS for every other value.
constexpr std::size_t max_players(GameType game) noexcept {
    return game == GameType::Plo ? MAX_PLO_PLAYERS : MAX_HOLDEM_PLAYERS;
}

}  // namespace ruvok
