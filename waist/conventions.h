#pragma once

// Shared machinery of the waist functions: the last error, the guard that
// turns engine exceptions into statuses, argument checks and output copying.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/observe/observer.h"
#include "waist/ruvok.h"

namespace ruvok::waist {

// Replaces the calling thread's last error with text and returns status.
// Never fails: when the copy cannot be made the text is left empty.
int32_t set_last_error(int32_t status, const char* text) noexcept;
// The same with "<function>: <detail>".
int32_t argument_error(std::string_view function, std::string_view detail) noexcept;
// "<function>: <parameter> must not be NULL".
int32_t null_argument(std::string_view function, std::string_view parameter) noexcept;
// Count and array checks shared by every function that takes an id array.
int32_t check_id_array(std::string_view function, int32_t count, const void* ids) noexcept;

// Runs body and turns what it throws into a status and the last error.
template <class Body>
int32_t guarded_call(Body&& body) noexcept {
    try {
        body();
        return RUVOK_OK;
    } catch (const Cancelled& e) {
        return set_last_error(RUVOK_CANCELLED, e.what());
    } catch (const std::invalid_argument& e) {
        return set_last_error(RUVOK_INVALID_ARGUMENT, e.what());
    } catch (const std::out_of_range& e) {
        return set_last_error(RUVOK_OUT_OF_RANGE, e.what());
    } catch (const std::bad_alloc& e) {
        return set_last_error(RUVOK_OUT_OF_MEMORY, e.what());
    } catch (const std::exception& e) {
        return set_last_error(RUVOK_FAILURE, e.what());
    } catch (...) {
        return set_last_error(RUVOK_FAILURE, "unknown exception");
    }
}

// Like guarded_call, but every standard error, whatever its kind, becomes
// RUVOK_FAILURE with its message; for functions whose engine work reports
// only failures of that kind.
template <class Body>
int32_t guarded_call_as_failure(Body&& body) noexcept {
    try {
        body();
        return RUVOK_OK;
    } catch (const std::exception& e) {
        return set_last_error(RUVOK_FAILURE, e.what());
    }
}

// Copies count ids, mapping every byte above 51 to 255 so the engine only
// ever sees cards or the invalid id.
std::vector<std::uint8_t> sanitize_ids(const std::uint8_t* ids, int32_t count);

constexpr std::uint8_t sanitize_id(std::uint8_t id) noexcept { return id > 51 ? 255 : id; }

// Text protocol: full length out, copy what fits and terminate it.
void write_text(std::string_view text, int32_t* out_length, char* out_text, int32_t capacity) noexcept;

// List protocol: full count out, copy what fits, no terminator.
template <class T, class U>
void write_list(std::span<const U> items, int32_t* out_total, T* out_items, int32_t capacity) noexcept {
    *out_total = static_cast<int32_t>(items.size());
    if (out_items == nullptr || capacity <= 0) return;
    const std::size_t n = std::min(items.size(), static_cast<std::size_t>(capacity));
    std::transform(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(n), out_items,
                   [](const U& item) { return static_cast<T>(item); });
}

}  // namespace ruvok::waist
