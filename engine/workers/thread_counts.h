#pragma once

// How many workers each kind of parallel work starts. An explicit request
// wins (within max_workers() where the call caps it); automatic threading
// starts only for enough work, and the environment settings
// RUVOK_NUM_THREADS and RVK_NUM_THREADS steer the Monte Carlo runs alone.

#include <cstddef>
#include <cstdint>

namespace ruvok {

// The platform's hardware thread count, or 1 when it reports none.
std::size_t hardware_threads() noexcept;

// Workers never exceed this many per hardware thread, whatever was asked:
// more only add start-up cost and can exhaust the system's threads.
inline constexpr std::size_t MAX_WORKERS_PER_HARDWARE_THREAD = 8;

// The most workers a run starts: MAX_WORKERS_PER_HARDWARE_THREAD times hardware_threads().
std::size_t max_workers() noexcept;

// Runs of at least this many trials may spread over several threads by default.
inline constexpr std::int64_t AUTO_THREADS_MIN_TRIALS = 200000;

// Workers for a Monte Carlo run: 1 for at most one chunk; else the request,
// one thread for a negative request, and for 0 either one thread (short
// runs) or RUVOK_NUM_THREADS, RVK_NUM_THREADS or the hardware count, read
// now; never more than chunks or max_workers() and never below 1.
std::size_t resolve_thread_count(std::int32_t requested, std::int64_t iterations, std::size_t chunks);

// Work units (evaluations or comparisons) from which a stage of per-combo
// range equity (the evaluation-cache fill, the matchups) uses every hardware
// thread by default.
inline constexpr std::uint64_t STAGE_AUTO_THREADS_MIN_WORK = 10000000;

// Workers for such a stage: 1 for a negative request, the request up to
// max_workers() when positive, and for 0 the hardware thread count (1 if
// unknown) when work reaches the threshold, else 1.
std::size_t stage_thread_count(std::int32_t requested, std::uint64_t work) noexcept;

// Workers for items split into one contiguous block per worker: a positive
// request as it is; for 0 one worker per items_per_worker items (at least
// one), up to the hardware thread count.
std::size_t block_thread_count(std::size_t items, std::size_t items_per_worker, int requested) noexcept;

// The canonical enumeration's workers: its units are few and short, so more
// than this many only wait on each other.
inline constexpr unsigned MAX_ENUMERATION_WORKERS = 4;

// Workers for the canonical enumeration on that many hardware threads: one
// per hardware thread up to MAX_ENUMERATION_WORKERS, 1 when there are none.
unsigned enumeration_thread_count(unsigned hardware_threads) noexcept;

}  // namespace ruvok
