#pragma once

#include <cstdint>
#include <string_view>

namespace ruvok {

// The two games; the value crosses the waist as an int32 code.
enum class GameType : std::uint8_t { Holdem = 0, Plo = 1 };

// "PLO" for PLO, "Hold'em" for every other value.
constexpr std::string_view game_name(GameType game) noexcept {
    return game == GameType::Plo ? "PLO" : "Hold'em";
}

// Hole cards per player: 4 for PLO, 2 for every other value.
constexpr int hole_card_count(GameType game) noexcept { return game == GameType::Plo ? 4 : 2; }

}  // namespace ruvok
