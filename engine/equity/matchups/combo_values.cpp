/*
 * Fills a block either by copying chosen columns from a cache of every board or by evaluating the
 * combos.
 */
#include "engine/equity/matchups/combo_values.h"

namespace ruvok {

void ComboValues::fill(EvaluationCache& block, std::span<const CardMask> masks, std::span<const std::uint32_t> columns,
                       Observer* observer) const {
    if (every_board_ != nullptr) {
        block.copy_columns(*every_board_, columns);
        return;
    }
    block.fill_block(combos_, masks, game_, observer);
}

}  // namespace ruvok
