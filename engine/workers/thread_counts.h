#pragma once

// The worker rule of the two parallel stages of per-combo range equity (the
// evaluation-cache fill and the matchups): an explicit request wins, and
// automatic threading starts only for large amounts of work.

#include <cstddef>
#include <cstdint>

namespace ruvok {

// Work units (evaluations or comparisons) from which a stage uses every hardware thread by default.
inline constexpr std::uint64_t STAGE_AUTO_THREADS_MIN_WORK = 10000000;

// 1 for a negative request, the request up to max_workers() when positive,
// and for 0 the hardware thread count (1 if unknown) when work reaches the
// threshold, else 1.
std::size_t stage_thread_count(std::int32_t requested, std::uint64_t work) noexcept;

}  // namespace ruvok
