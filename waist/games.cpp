// Per-game limits, so that callers above the waist never restate them.

#include "engine/cards/game.h"
#include "waist/conventions.h"

using namespace ruvok;
using namespace ruvok::waist;

extern "C" {

// Both outputs and the game are checked before anything is written, so on an error status neither
// output is touched.
int32_t ruvok_game_limits(int32_t* out_max_players, int32_t* out_hole_cards, int32_t game) {
    constexpr std::string_view fn = "ruvok_game_limits";
    if (out_max_players == nullptr) return null_argument(fn, "out_max_players");
    if (out_hole_cards == nullptr) return null_argument(fn, "out_hole_cards");
    if (game != 0 && game != 1) return argument_error(fn, "unknown game");
    const auto kind = static_cast<GameType>(game);
    *out_max_players = static_cast<int32_t>(max_players(kind));
    *out_hole_cards = hole_card_count(kind);
    return RUVOK_OK;
}

}  // extern "C"
