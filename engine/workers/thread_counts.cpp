/*
 * Works out worker counts for each kind of parallel work from an explicit request, the amount of
 * work and the hardware thread count. resolve_thread_count is the only one that reads the
 * environment, and it does so on every call. The other counts depend only on their arguments and
 * the hardware. The automatic paths here fall back on hardware_threads(), which never returns 0.
 */
#include "engine/workers/thread_counts.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <thread>

namespace ruvok {

std::size_t hardware_threads() noexcept {
    const unsigned count = std::thread::hardware_concurrency();
    return count == 0 ? 1 : count;
}

std::size_t max_workers() noexcept { return MAX_WORKERS_PER_HARDWARE_THREAD * hardware_threads(); }

namespace {

// The value of an environment variable, or null when unset or empty.
const char* setting(const char* name) noexcept {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// A whole decimal count from 1 to INT_MAX; anything else means the hardware count.
std::size_t parse_thread_setting(const char* text) noexcept {
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // strtol skips leading spaces and takes a sign, so " 4" gives 4 while "4x", "0" and "-2" fall
    // back to the hardware count. errno is cleared above because strtol sets it only on a range
    // error.
    if (end == text || *end != '\0' || errno == ERANGE || value < 1 || value > INT_MAX) return hardware_threads();
    return static_cast<std::size_t>(value);
}

}  // namespace

std::size_t resolve_thread_count(std::int32_t requested, std::int64_t iterations, std::size_t chunks) {
    if (chunks <= 1) return 1;
    std::size_t wanted = 1;
    // A negative request skips both branches and keeps one thread.
    if (requested > 0) {
        wanted = static_cast<std::size_t>(requested);
    } else if (requested == 0 && iterations >= AUTO_THREADS_MIN_TRIALS) {
        // RVK_NUM_THREADS is read only when RUVOK_NUM_THREADS is unset or empty.
        if (const char* value = setting("RUVOK_NUM_THREADS")) {
            wanted = parse_thread_setting(value);
        } else if (const char* older = setting("RVK_NUM_THREADS")) {
            wanted = parse_thread_setting(older);
        } else {
            wanted = hardware_threads();
        }
    }
    // Example: 16 chunks, RUVOK_NUM_THREADS=64 and 8 hardware threads give min(64, 16, 64) = 16
    // workers.
    return std::max<std::size_t>(1, std::min({wanted, chunks, max_workers()}));
}

std::size_t stage_thread_count(std::int32_t requested, std::uint64_t work) noexcept {
    if (requested < 0) return 1;
    // Unlike block_thread_count, a positive request here is capped at max_workers().
    if (requested > 0) return std::min(static_cast<std::size_t>(requested), max_workers());
    if (work < STAGE_AUTO_THREADS_MIN_WORK) return 1;
    return hardware_threads();
}

std::size_t block_thread_count(std::size_t items, std::size_t items_per_worker, int requested) noexcept {
    if (requested > 0) return static_cast<std::size_t>(requested);
    // Size alone never asks for more than 1024 workers.
    const std::size_t by_size = std::min<std::size_t>(items / items_per_worker, 1024);
    // 10000 items at 1000 per worker give 10, clamped to 4 on four hardware threads; fewer items
    // than items_per_worker give 0, raised to 1.
    return std::clamp<std::size_t>(by_size, 1, hardware_threads());
}

unsigned enumeration_thread_count(unsigned hardware_threads) noexcept {
    // 0 or 1 hardware threads give 1 and 8 give 4.
    return hardware_threads > 1 ? std::min(hardware_threads, MAX_ENUMERATION_WORKERS) : 1;
}

}  // namespace ruvok
