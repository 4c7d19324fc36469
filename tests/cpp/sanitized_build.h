#pragma once

// Whether the engine linked into this binary is instrumented by
// AddressSanitizer. The test files are compiled once for both engines, so
// this is asked of the loaded runtime, not of the file's own flags.

extern "C" void __asan_init() __attribute__((weak));

namespace ruvok::test {

inline bool sanitized_build() noexcept { return &__asan_init != nullptr; }

}  // namespace ruvok::test
