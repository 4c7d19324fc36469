#pragma once

#include <string_view>
#include <vector>

namespace ruvok {

// One comma-separated item of a PLO range text; the views point into it.
struct PloItem {
    std::string_view text;  // the item, trimmed
    std::string_view body;  // the item before ':', trimmed
    double weight = 1.0;    // the weight after ':', 1.0 without one
};

// Splits a PLO range text into items and checks each item's syntax (empty
// items, inner whitespace, unsupported characters, the weight) without
// reading its patterns. Throws std::invalid_argument with the final, wrapped
// and sanitized message at the first fault.
std::vector<PloItem> read_plo_items(std::string_view text);

}  // namespace ruvok
