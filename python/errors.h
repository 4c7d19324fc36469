#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <pybind11/pybind11.h>

namespace ruvok_py {

// Raises the Python exception of a non-zero waist status with the calling
// thread's last error: -1 ValueError, -2 IndexError, -3 MemoryError,
// anything else RuntimeError.
[[noreturn]] void raise_for_status(std::int32_t status);
// The same with the message given, for a status from another thread.
[[noreturn]] void raise_for_status(std::int32_t status, const char* message);

// Raises on a non-zero status, returns otherwise.
inline void check_status(std::int32_t status) {
    if (status != 0) raise_for_status(status);
}

// ValueError with a fixed text, for checks the bindings make themselves.
[[noreturn]] void raise_value_error(std::string_view message);

// The text as a C string for the waist, which reads up to the first NUL: a
// NUL inside would silently cut the text short, so it raises ValueError
// "<function>: text contains a NUL character" instead.
const char* waist_text(std::string_view function, const std::string& text);

// Maps standard errors raised inside binding code to Python exceptions.
void translate_std_errors();

}  // namespace ruvok_py
