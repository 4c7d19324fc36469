#pragma once

// Where the matchup stage reads the values of the combos on the boards it
// plays: evaluated block by block as it plays them, so that memory follows
// the block and not the board list, or copied from a cache of every board
// (the tests' reference).

#include <cstdint>
#include <span>

#include "engine/cards/game.h"
#include "engine/cards/mask.h"
#include "engine/equity/matchups/evaluation_cache.h"
#include "engine/observe/observer.h"

namespace ruvok {

class ComboValues {
public:
    // Row i is the value of combos[i], evaluated as blocks are filled; the
    // combos must outlive this.
    ComboValues(std::span<const CardMask> combos, GameType game) noexcept : combos_(combos), game_(game) {}

    // Rows and columns of a filled cache of every board of the stage's list.
    ComboValues(const EvaluationCache& every_board) noexcept : every_board_(&every_board) {}  // NOLINT: implicit

    // Makes block the values of every row on the boards masks; masks[k] is
    // column columns[k] of the stage's board list. Evaluation reports to
    // observer as EvaluationCache::fill_block does.
    void fill(EvaluationCache& block, std::span<const CardMask> masks, std::span<const std::uint32_t> columns,
              Observer* observer) const;

    // The work of one fill of boards boards, in progress units (0 when copied).
    std::uint64_t fill_work(std::uint64_t boards) const noexcept {
        return every_board_ != nullptr ? 0 : evaluation_cache_work(combos_.size() * boards, game_);
    }

private:
    std::span<const CardMask> combos_;
    GameType game_ = GameType::Holdem;
    const EvaluationCache* every_board_ = nullptr;
};

}  // namespace ruvok
