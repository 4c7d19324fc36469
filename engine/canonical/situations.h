#pragma once

// engine/canonical/: suit canonicalization of hands and boards, the starting
// hand classes and the enumeration of canonical situations. It uses cards/,
// observe/ and workers/ (the enumeration's threads).

#include <cstdint>
#include <span>
#include <vector>

#include "engine/canonical/relabel.h"
#include "engine/observe/observer.h"
#include "engine/workers/worker_threads.h"

namespace ruvok {

// A hero's two hole cards and a board, in strict canonical form.
using CanonicalSituation = HeroBoard;

// Every (two-card hero, board of board_size cards) situation up to suit
// renaming, each once, in strict canonical form, sorted by board mask and then
// by hero mask (both ascending). The order is the same on every machine,
// whatever the thread count. board_size is 3, 4 or 5 and version must be the
// strict one; both are checked before any allocation. Progress, in
// situations, goes to observer (null for none); a requested stop ends the
// call with Cancelled "generate_canonical_situations: cancelled" (for the
// write functions below "write_canonical_situations: cancelled").
std::vector<CanonicalSituation> generate_canonical_situations(int board_size, std::int32_t version,
                                                              Observer* observer = nullptr);

// The same with the hardware thread count and the way threads are started
// given by the caller, so tests can vary both.
std::vector<CanonicalSituation> generate_canonical_situations(int board_size, std::int32_t version,
                                                              unsigned hardware_threads, const ThreadLauncher& launch,
                                                              Observer* observer = nullptr);

// How many situations generate_canonical_situations lists, with its checks.
std::uint64_t count_canonical_situations(int board_size, std::int32_t version);

// Writes the situations of generate_canonical_situations, in its order, to the
// front of out, which must hold at least count_canonical_situations of them
// (invalid_argument otherwise, after the board-size and version checks).
void write_canonical_situations(int board_size, std::int32_t version, std::span<CanonicalSituation> out,
                                Observer* observer = nullptr);
void write_canonical_situations(int board_size, std::int32_t version, std::span<CanonicalSituation> out,
                                unsigned hardware_threads, const ThreadLauncher& launch, Observer* observer = nullptr);

}  // namespace ruvok
