#include "engine/equity/options.h"

#include <stdexcept>
#include <string>

#include "engine/random/device.h"

namespace ruvok {

std::uint64_t resolve_seed(const SimulationOptions& options) {
    if (options.deterministic) return options.seed;
    // Sequenced explicitly: the first draw is the high half.
    const std::uint64_t high = random_device_draw();
    const std::uint64_t low = random_device_draw();
    return high << 32 | low;
}

void check_target_std_error(double target_std_error, const SimulationOptions& options, std::string_view operation) {
    // Written so that a NaN fails too.
    if (!(target_std_error >= 0.0)) {
        throw std::invalid_argument(std::string(operation) + ": target_std_error must be a number >= 0");
    }
    if (target_std_error > 0.0 && options.iterations == 0) {
        throw std::invalid_argument(std::string(operation) +
                                    ": target_std_error needs Monte Carlo iterations (iterations > 0)");
    }
}

}  // namespace ruvok
