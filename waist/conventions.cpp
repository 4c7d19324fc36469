/*
 * Keeps one last-error string per thread and fills it through helpers that return the status they
 * were given, so a waist function can return null_argument(...) directly. ruvok_last_error hands
 * out that thread's text. Also holds the id-array checks, id sanitizing and the text-protocol
 * copy.
 */
#include "waist/conventions.h"

#include <string>

namespace ruvok::waist {
namespace {

std::string& thread_last_error() noexcept {
    // thread_local, so an error stored on one thread never overwrites another thread's. The
    // pointer that ruvok_last_error returns refers to this string, and the next error stored on
    // the same thread replaces its text.
    thread_local std::string text;
    return text;
}

// Builds the thread's last error from pieces, emptying it if memory runs out.
template <class... Pieces>
int32_t store_pieces(int32_t status, const Pieces&... pieces) noexcept {
    std::string& text = thread_last_error();
    try {
        text.clear();
        (text.append(pieces), ...);
    } catch (...) {
        // If an append throws partway, the half-built message is discarded and the text is left
        // empty.
        text.clear();
    }
    return status;
}

}  // namespace

int32_t set_last_error(int32_t status, const char* text) noexcept {
    return store_pieces(status, std::string_view(text == nullptr ? "" : text));
}

int32_t argument_error(std::string_view function, std::string_view detail) noexcept {
    return store_pieces(RUVOK_INVALID_ARGUMENT, function, std::string_view(": "), detail);
}

int32_t null_argument(std::string_view function, std::string_view parameter) noexcept {
    return store_pieces(RUVOK_INVALID_ARGUMENT, function, std::string_view(": "), parameter,
                        std::string_view(" must not be NULL"));
}

int32_t check_id_array(std::string_view function, int32_t count, const void* ids) noexcept {
    if (count < 0) return argument_error(function, "count must not be negative");
    if (ids == nullptr && count > 0) return argument_error(function, "ids must not be NULL when count > 0");
    return RUVOK_OK;
}

std::vector<std::uint8_t> sanitize_ids(const std::uint8_t* ids, int32_t count) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(count));
    std::transform(ids, ids + count, out.begin(), sanitize_id);
    return out;
}

void write_text(std::string_view text, int32_t* out_length, char* out_text, int32_t capacity) noexcept {
    *out_length = static_cast<int32_t>(text.size());
    if (out_text == nullptr || capacity <= 0) return;
    // Example: "Kd 9s" with capacity 4 copies "Kd " plus a terminator, while out_length reports 5.
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(capacity) - 1);
    std::memcpy(out_text, text.data(), n);
    out_text[n] = '\0';
}

}  // namespace ruvok::waist

extern "C" const char* ruvok_last_error(void) { return ruvok::waist::thread_last_error().c_str(); }
