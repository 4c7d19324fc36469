#include "engine/canonical/situation_plan.h"

#include <bit>

namespace ruvok {

SituationPlan plan_canonical_situations(int board_size) {
    SituationPlan plan;
    int unit_top = -1;
    // Every board of board_size cards in ascending mask order: the next
    // larger mask with as many bits, until the bits pass the last card.
    for (CardMask board = (CardMask{1} << board_size) - 1; board <= FULL_DECK_MASK;) {
        if (is_strict_board(board)) {
            const int top = 63 - std::countl_zero(board);
            if (top != unit_top) {
                if (!plan.units.empty()) plan.units.back().end_board = plan.boards.size();
                plan.units.push_back({plan.boards.size(), 0});
                unit_top = top;
            }
            const StrictBoard strict = strict_board(board);
            plan.boards.push_back({strict, plan.total});
            plan.total += strict_hero_count(strict);
        }
        const CardMask lowest = board & -board;
        const CardMask carried = board + lowest;
        board = carried | ((board ^ carried) >> 2) / lowest;
    }
    plan.units.back().end_board = plan.boards.size();
    return plan;
}

}  // namespace ruvok
