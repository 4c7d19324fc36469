#pragma once

// A matchup stage's inputs for tests and benchmarks: two sides from range
// notation, the board list of a per-combo run and an evaluation cache with
// rows of its own.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/equity/matchups/combo_list.h"
#include "engine/equity/matchups/evaluation_cache.h"
#include "engine/equity/matchups/matchups.h"
#include "engine/equity/range_equity/board_list.h"
#include "engine/equity/range_equity/usable_combos.h"
#include "engine/range/range.h"
#include "engine/range/starting_hands.h"
#include "tests/cpp/card_text.h"

namespace matchup_reference {

using namespace ruvok;

struct SideRange {
    std::string text;    // range notation, or "top:<fraction>"
    std::size_t stride;  // keep every stride-th usable combo
    bool weighted;       // uneven weights instead of 1.0
    bool whole = false;  // with weighted: whole multiples of 0.75 (one to four times) instead
};

struct MatchupCase {
    std::string name;
    GameType game;
    SideRange hero;
    SideRange villain;
    std::string board;
    std::int32_t iterations;  // 0 for every completion
};

inline ComboList side_of(const SideRange& wanted, GameType game, CardMask board) {
    const Range range = wanted.text.starts_with("top:")
                            ? generate_top_percent_range(std::stod(wanted.text.substr(4)), game)
                            : Range::from_string(wanted.text, game);
    const ComboList usable = usable_combos(range, board);
    ComboList side;
    for (std::size_t i = 0; i < usable.size(); i += wanted.stride) {
        side.masks.push_back(usable.masks[i]);
        // Weights from 0.05 to 4.45, neighbours never equal.
        if (!wanted.weighted) {
            side.weights.push_back(1.0);
        } else if (wanted.whole) {
            side.weights.push_back(0.75 * static_cast<double>(1 + i * 7 % 4));
        } else {
            side.weights.push_back(0.05 + static_cast<double>(i * 37 % 23) * 0.2);
        }
    }
    return side;
}

// A stage's inputs with rows of its own: hero combos first, then villain
// combos, a mask in both sides getting two rows.
struct StageSetup {
    explicit StageSetup(const MatchupCase& c)
        : StageSetup(c.game, mask_of(c.board), side_of(c.hero, c.game, mask_of(c.board)),
                     side_of(c.villain, c.game, mask_of(c.board)), c.iterations) {}

    StageSetup(GameType game_type, CardMask fixed, ComboList hero_side, ComboList villain_side, std::int32_t iterations)
        : board(fixed),
          hero(std::move(hero_side)),
          villain(std::move(villain_side)),
          boards(range_equity_boards(board, iterations, 7)),
          row_masks(all_rows(hero, villain)),
          cache(row_masks, boards.boards, game_type, 1),
          game(game_type) {
        for (std::size_t i = 0; i < hero.size(); ++i) hero_rows.push_back(i);
        for (std::size_t i = 0; i < villain.size(); ++i) villain_rows.push_back(hero.size() + i);
    }

    static std::vector<CardMask> all_rows(const ComboList& hero, const ComboList& villain) {
        std::vector<CardMask> masks = hero.masks;
        masks.insert(masks.end(), villain.masks.begin(), villain.masks.end());
        return masks;
    }

    MatchupInputs inputs(std::int32_t threads) const {
        return {hero, villain, hero_rows, villain_rows, cache, boards.boards, board, game, threads};
    }

    // The same with the values evaluated block by block as the stage plays.
    MatchupInputs evaluated_inputs(std::int32_t threads) const {
        return {hero,          villain, hero_rows, villain_rows, ComboValues(row_masks, game),
                boards.boards, board,   game,      threads};
    }

    CardMask board;
    ComboList hero;
    ComboList villain;
    BoardList boards;
    std::vector<CardMask> row_masks;
    EvaluationCache cache;
    GameType game;
    std::vector<std::size_t> hero_rows;
    std::vector<std::size_t> villain_rows;
};

}  // namespace matchup_reference
