#include "engine/random/device.h"

#include <random>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace ruvok {

std::uint32_t random_device_draw() {
#if defined(__linux__)
    // The kernel's entropy call is the same source std::random_device reads,
    // without the CPU-feature probe that its constructor runs on every
    // construction (tens of microseconds under virtualisation).
    std::uint32_t value = 0;
    if (getentropy(&value, sizeof value) == 0) return value;
#endif
    std::random_device device;
    return static_cast<std::uint32_t>(device());
}

}  // namespace ruvok
