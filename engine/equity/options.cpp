#include "engine/equity/options.h"

#include <random>

namespace ruvok {

std::uint64_t resolve_seed(const SimulationOptions& options) {
    if (options.deterministic) return options.seed;
    std::random_device device;
    // Sequenced explicitly: the first draw is the high half.
    const std::uint64_t high = static_cast<std::uint32_t>(device());
    const std::uint64_t low = static_cast<std::uint32_t>(device());
    return high << 32 | low;
}

}  // namespace ruvok
