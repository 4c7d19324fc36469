/*
 * Picks a stage's worker count: negative asks for one, positive is capped at max_workers(), and
 * zero uses every hardware thread unless work is small.
 */
#include "engine/equity/stage_threads.h"

#include <algorithm>

#include "engine/equity/chunks.h"

namespace ruvok {

std::size_t stage_thread_count(std::int32_t requested, std::uint64_t work) noexcept {
    if (requested < 0) return 1;
    if (requested > 0) return std::min(static_cast<std::size_t>(requested), max_workers());
    if (work < STAGE_AUTO_THREADS_MIN_WORK) return 1;
    return hardware_threads();
}

}  // namespace ruvok
