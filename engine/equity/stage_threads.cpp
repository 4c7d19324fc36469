#include "engine/equity/stage_threads.h"

#include <thread>

namespace ruvok {

std::size_t stage_thread_count(std::int32_t requested, std::uint64_t work) noexcept {
    if (requested < 0) return 1;
    if (requested > 0) return static_cast<std::size_t>(requested);
    if (work < STAGE_AUTO_THREADS_MIN_WORK) return 1;
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware == 0 ? 1 : hardware;
}

}  // namespace ruvok
