#pragma once

// The exact run of multiway range equity: every complete board, one per
// suit class, and on it every deal of one combo per seat. The boards are cut
// into units (completion_units.h) counted apart and added in unit order, so
// that the figures never depend on the thread count or on a split.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/equity/multiway_ranges/multiway_question.h"
#include "engine/equity/multiway_ranges/multiway_tally.h"
#include "engine/observe/observer.h"

namespace ruvok {

// The units of the question's exact run.
std::size_t exact_unit_count(const MultiwayQuestion& question);

// The counts of units [first, last), in seat order, by unit, on that many
// threads (0 automatic). Progress in boards; a requested stop throws StopRequested.
std::vector<MultiwayTally> exact_unit_tallies(const MultiwayQuestion& question, std::size_t first, std::size_t last,
                                              std::int32_t threads, Observer* observer);

// Every unit's counts added in unit order.
MultiwayTally exact_multiway_tally(const MultiwayQuestion& question, std::int32_t threads, Observer* observer);

}  // namespace ruvok
