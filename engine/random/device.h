#pragma once

#include <cstdint>

namespace ruvok {

// One non-deterministic 32-bit value from the platform's random source.
std::uint32_t random_device_draw();

}  // namespace ruvok
