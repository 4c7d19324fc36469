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
#include "engine/eval/partial_hand.h"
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
// touches the board. The matchup stage keeps one per block of the boards it
// plays (fill_block); a cache of every board is the tests' reference.
class EvaluationCache {
public:
    // An empty cache, for fill_block.
    EvaluationCache() = default;

    // Checks the size, then fills every cell, on worker threads when
    // requested_threads (or the amount of work, for 0) asks for them,
    // reporting to observer (null for none); a requested stop throws
    // StopRequested.
    EvaluationCache(std::span<const CardMask> combos, std::span<const CardMask> boards, GameType game,
                    std::int32_t requested_threads, Observer* observer = nullptr);

    // Makes this the cache of combos on boards, filled on this thread with
    // no size check, its memory kept from one block to the next: each
    // board's part of a Hold'em hand is summed once and each combo adds its
    // hole cards. Reports evaluation_cache_work of the cells to observer and
    // returns early, cells unset, when a stop is requested.
    void fill_block(std::span<const CardMask> combos, std::span<const CardMask> boards, GameType game,
                    Observer* observer);

    // Makes this the columns of every_board, in the order given.
    void copy_columns(const EvaluationCache& every_board, std::span<const std::uint32_t> columns);

    std::size_t boards() const noexcept { return boards_; }

    // The values of one combo on every board, in board order.
    std::span<const PackedHandValue> row(std::size_t combo) const noexcept {
        return {cells_.data() + combo * boards_, boards_};
    }

private:
    std::vector<PackedHandValue> cells_;
    std::size_t boards_ = 0;
    std::vector<PartialHand> board_parts_;  // fill_block's boards, summed
};

}  // namespace ruvok
