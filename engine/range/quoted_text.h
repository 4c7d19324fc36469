#pragma once

// Caller text inside error messages, kept to a bounded length so that a
// huge input cannot make a huge message.

#include <cstddef>
#include <string>
#include <string_view>

namespace ruvok {

// Characters of caller text a message quotes before cutting it.
inline constexpr std::size_t QUOTE_LIMIT = 200;

// text itself when it has at most QUOTE_LIMIT bytes, else its first
// QUOTE_LIMIT bytes (fewer if that would split a UTF-8 sequence) and
// "... (12,345,678 characters)", counting bytes.
std::string excerpt(std::string_view text);

// Throws std::invalid_argument "<message><quoted text>".
[[noreturn]] void throw_with_text(std::string_view message, std::string_view text);

}  // namespace ruvok
