#include "engine/equity/matchups/block_boards.h"

namespace ruvok {

void fill_block_values(const MatchupInputs& inputs, std::span<const CardMask> masks,
                       std::span<const std::uint32_t> columns, std::uint64_t members, EvaluationCache& values,
                       Observer* observer) {
    inputs.values.fill(values, masks, columns, observer);
    // The fill counted one board per class; the rest of each class's members count now.
    add_done(observer, inputs.values.fill_work(members) - inputs.values.fill_work(masks.size()));
    stop_if_requested(observer);
}

}  // namespace ruvok
