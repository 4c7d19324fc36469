#pragma once

// The packed value of every distinct combo on every board of a per-combo
// range-equity run, so that matchups only compare integers.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/cards/game.h"
#include "engine/cards/mask.h"
#include "engine/eval/hand_value.h"
#include "engine/observe/observer.h"

namespace ruvok {

// The largest cache a request may ask for: 512 MB.
inline constexpr std::uint64_t EVALUATION_CACHE_LIMIT_BYTES = 536870912;

// Throws runtime_error with the size asked for and advice for the game when
// cells values of four bytes would exceed the limit.
void check_evaluation_cache_size(std::uint64_t cells, GameType game);

// The work of filling cells cells, in the units the cache reports as progress.
std::uint64_t evaluation_cache_work(std::uint64_t cells, GameType game) noexcept;

// One row per combo, one column per board; a cell is 0 when the combo
// touches the board.
class EvaluationCache {
public:
    // Checks the size, then fills every cell, on worker threads when
    // requested_threads (or the amount of work, for 0) asks for them,
    // reporting to observer (null for none); a requested stop throws
    // StopRequested.
    EvaluationCache(std::span<const CardMask> combos, std::span<const CardMask> boards, GameType game,
                    std::int32_t requested_threads, Observer* observer = nullptr);

    // The values of one combo on every board, in board order.
    std::span<const PackedHandValue> row(std::size_t combo) const noexcept {
        return {cells_.data() + combo * boards_, boards_};
    }

private:
    std::vector<PackedHandValue> cells_;
    std::size_t boards_;
};

}  // namespace ruvok
