/*
 * Shortens caller text for error messages. Short text is kept whole; longer text keeps a prefix
 * cut on a UTF-8 boundary, followed by its total byte count with thousands separators.
 * throw_with_text appends such an excerpt to a message and throws it.
 */
#include "engine/range/quoted_text.h"

#include <stdexcept>

namespace ruvok {
namespace {

// 12345678 -> "12,345,678".
std::string with_thousands(std::size_t value) {
    const std::string digits = std::to_string(value);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits after it: "1234"
        // gives "1,234".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace

std::string excerpt(std::string_view text) {
    if (text.size() <= QUOTE_LIMIT) return std::string(text);
    // Never cut inside a UTF-8 sequence: back off over continuation bytes.
    std::size_t cut = QUOTE_LIMIT;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    std::string out(text.substr(0, cut));
    out += "... (";
    out += with_thousands(text.size());
    out += " characters)";
    return out;
}

void throw_with_text(std::string_view message, std::string_view text) {
    std::string full(message);
    full += excerpt(text);
    throw std::invalid_argument(full);
}

}  // namespace ruvok
