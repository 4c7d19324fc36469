#include "engine/equity/options.h"

#include "engine/random/device.h"

namespace ruvok {

std::uint64_t resolve_seed(const SimulationOptions& options) {
    if (options.deterministic) return options.seed;
    // Sequenced explicitly: the first draw is the high half.
    const std::uint64_t high = random_device_draw();
    const std::uint64_t low = random_device_draw();
    return high << 32 | low;
}

}  // namespace ruvok
