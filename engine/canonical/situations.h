#pragma once

#include <cstdint>
#include <vector>

#include "engine/canonical/relabel.h"
#include "engine/canonical/worker_threads.h"

namespace ruvok {

// A hero's two hole cards and a board, in strict canonical form.
using CanonicalSituation = HeroBoard;

// Every (two-card hero, board of board_size cards) situation up to suit
// renaming, each once, in strict canonical form. board_size is 3, 4 or 5 and
// version must be the strict one; both are checked before any allocation. The
// set of results is fixed, their order depends on the hardware thread count.
std::vector<CanonicalSituation> generate_canonical_situations(int board_size, std::int32_t version);

// The same with the hardware thread count and the way threads are started
// given by the caller, so tests can vary both.
std::vector<CanonicalSituation> generate_canonical_situations(int board_size, std::int32_t version,
                                                              unsigned hardware_threads,
                                                              const ThreadLauncher& launch);

}  // namespace ruvok
