#pragma once

// Multiway range equity cut into pieces that may run in other processes:
// a seeded run into ranges of its chunks, an exact run into ranges of its
// units of boards. Merging every piece's counts in order gives the figures
// of the whole run, bit for bit.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/cards/mask.h"
#include "engine/equity/multiway_ranges/multiway_ranges.h"
#include "engine/equity/multiway_ranges/multiway_tally.h"
#include "engine/equity/options.h"
#include "engine/range/range.h"

namespace ruvok {

// The pieces of the run: units of an exact run, chunks of a seeded one.
// Checks the question as calculate_multiway_range_equity does; a sampled
// run without a fixed seed is invalid_argument.
std::size_t multiway_split_pieces(std::span<const Range* const> ranges, CardMask board, CardMask dead,
                                  const SimulationOptions& options);

// The counts of pieces [first, last), by piece, in seat order: out_of_range
// when last passes the run's pieces, invalid_argument unless first < last.
std::vector<MultiwayTally> multiway_piece_tallies(std::span<const Range* const> ranges, CardMask board, CardMask dead,
                                                  const SimulationOptions& options, std::size_t first,
                                                  std::size_t last);

// Every piece of a run added in piece order; exact tells the kind of run.
// The pieces must have one seat count (invalid_argument otherwise).
MultiwayRangeResult merge_multiway_pieces(std::span<const MultiwayTally> pieces, bool exact);

}  // namespace ruvok
