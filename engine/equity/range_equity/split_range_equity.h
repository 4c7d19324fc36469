#pragma once

// An aggregate-only sampled range-equity run cut into ranges of its chunks,
// and the merge that adds their sums in chunk order and finishes exactly as
// calculate_range_equity does.

#include <cstddef>
#include <span>
#include <vector>

#include "engine/cards/mask.h"
#include "engine/equity/options.h"
#include "engine/equity/range_equity/aggregate_sampler.h"
#include "engine/equity/range_equity/range_equity.h"
#include "engine/range/range.h"

namespace ruvok {

// Chunks of the sampled run calculate_range_equity makes in mode; 0 when it
// runs whole: per-combo mode, an exact run, or a side without usable combos.
// Throws calculate_range_equity's checks in its order, then invalid_argument
// when a sampled run is not seeded. Dead cards, in each of these, as
// calculate_range_equity takes them.
std::size_t range_equity_split_chunks(const Range& hero, const Range& villain, CardMask board,
                                      const SimulationOptions& options, RangeEquityMode mode, CardMask dead = 0);

// The sums of chunks [first, last) of the aggregate-only run, one per chunk
// in chunk order. Throws what range_equity_split_chunks throws, out_of_range
// unless first < last <= chunks, and the sampler's blocked-ranges error.
std::vector<ScoreSums> range_equity_chunk_sums(const Range& hero, const Range& villain, CardMask board,
                                               const SimulationOptions& options, std::size_t first, std::size_t last,
                                               CardMask dead = 0);

// The result of the whole run from the sums of all its chunks in chunk
// order. Throws invalid_argument for no chunks or no trials.
RangeEquityResult merge_range_equity_chunks(std::span<const ScoreSums> chunks);

}  // namespace ruvok
