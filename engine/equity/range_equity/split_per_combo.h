#pragma once

// A per-combo range-equity run cut into blocks of combos - hero blocks, then
// villain blocks - which other processes may run, and the merge that puts
// their figures together and finishes exactly as calculate_range_equity
// does. Every part plays the same board list; a block's combos get the
// figures they get in the whole run, and the range totals are added in the
// whole run's order.

#include <cstddef>
#include <span>
#include <vector>

#include "engine/cards/mask.h"
#include "engine/equity/options.h"
#include "engine/equity/range_equity/range_equity.h"
#include "engine/range/range.h"

namespace ruvok {

// The figures of one block of combos.
struct ComboBlock {
    std::vector<double> sum;     // per combo: summed opponent weight times pot share
    std::vector<double> weight;  // per combo: summed weight of the opponents met
    double equity_sum = 0.0;     // hero blocks of the pair tallies: the block's share of the range totals
    double weight_sum = 0.0;
};

// Blocks of the per-combo run calculate_range_equity makes in mode; 0 when
// it is not split this way: aggregate-only sampling (split by chunks), or a
// side without usable combos. Throws calculate_range_equity's checks in its
// order, then invalid_argument when boards are sampled without a seed.
// Dead cards, in each of these, as calculate_range_equity takes them.
std::size_t per_combo_split_blocks(const Range& hero, const Range& villain, CardMask board,
                                   const SimulationOptions& options, RangeEquityMode mode, CardMask dead = 0);

// The figures of blocks [first, last) in block order. Throws what
// per_combo_split_blocks throws, out_of_range unless first < last <= blocks,
// and, unless limit is AnySize, the evaluation-cache limit error.
std::vector<ComboBlock> per_combo_block_figures(const Range& hero, const Range& villain, CardMask board,
                                                const SimulationOptions& options, std::size_t first, std::size_t last,
                                                CacheLimit limit = CacheLimit::Refuse, CardMask dead = 0);

// The result of the whole run from the figures of all its blocks in block
// order. Throws what per_combo_split_blocks throws, and invalid_argument
// when the blocks do not fit the question.
RangeEquityResult merge_per_combo_blocks(const Range& hero, const Range& villain, CardMask board,
                                         const SimulationOptions& options, RangeEquityMode mode,
                                         std::span<const ComboBlock> blocks, CardMask dead = 0);

}  // namespace ruvok
