#pragma once

#include <cstddef>
#include <string_view>

namespace ruvok {

// The six whitespace bytes of range notations: space, \t, \n, \v, \f, \r.
constexpr bool is_notation_space(char ch) noexcept { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }

// text without notation whitespace at either end.
constexpr std::string_view trim_notation_space(std::string_view text) noexcept {
    while (!text.empty() && is_notation_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_notation_space(text.back())) text.remove_suffix(1);
    return text;
}

// Calls visit(item) for every comma-separated piece of text, trimmed; empty
// pieces (",,", a trailing comma, blanks) are skipped.
template <class Visit>
void for_each_notation_item(std::string_view text, Visit&& visit) {
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view item = trim_notation_space(text.substr(0, comma));
        if (!item.empty()) visit(item);
        if (comma == std::string_view::npos) return;
        text.remove_prefix(comma + 1);
    }
}

}  // namespace ruvok
