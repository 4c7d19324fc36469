/*
 * Builds and throws the PLO notation's error messages. join concatenates its parts after one
 * reservation, and sanitize_message escapes every byte outside printable ASCII. format_weight
 * prints a weight with 17 significant digits, and the three throwers each build a message,
 * sanitize it and throw std::invalid_argument.
 */
#include "engine/range/plo_messages.h"

#include <array>
#include <charconv>
#include <stdexcept>

#include "engine/range/quoted_text.h"

namespace ruvok {

std::string join(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    // The sizes are summed first so that reserve allocates once and no append reallocates.
    for (const std::string_view part : parts) size += part.size();
    std::string out;
    out.reserve(size);
    for (const std::string_view part : parts) out += part;
    return out;
}

std::string sanitize_message(std::string_view text) {
    static constexpr std::string_view hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 32 && byte <= 126) {
            out += ch;
        } else {
            out += "\\x";
            // The high nibble is written before the low one, so byte 0xC8 indexes hex[12] then
            // hex[8] and gives "\xC8".
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        }
    }
    return out;
}

std::string format_weight(double weight) {
    // to_chars with a precision is the locale-free twin of "%.17g".
    std::array<char, 64> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), weight, std::chars_format::general, 17);
    return std::string(buffer.data(), result.ptr);
}

void throw_bare_error(std::string_view message) { throw std::invalid_argument(sanitize_message(message)); }

void throw_item_error(std::string_view item, std::string_view message) {
    // The item is excerpted before joining, so a huge item still gives a bounded message.
    throw std::invalid_argument(sanitize_message(join({"PLO range item \"", excerpt(item), "\": ", message})));
}

void throw_plo_error(std::string_view message) {
    throw std::invalid_argument(sanitize_message(join({"PLO range: ", message})));
}

}  // namespace ruvok
