#pragma once

#include <string_view>

namespace ruvok {

// The six whitespace bytes of range notations: space, \t, \n, \v, \f, \r.
constexpr bool is_notation_space(char ch) noexcept {
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

// text without notation whitespace at either end.
constexpr std::string_view trim_notation_space(std::string_view text) noexcept {
    while (!text.empty() && is_notation_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_notation_space(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace ruvok
