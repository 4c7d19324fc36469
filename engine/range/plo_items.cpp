#include "engine/range/plo_items.h"

#include <string>

#include "engine/range/plo_messages.h"
#include "engine/range/weight_text.h"

namespace ruvok {
namespace {

constexpr std::string_view WHITESPACE = " \t\n\v\f\r";

std::string_view trim(std::string_view text) noexcept {
    const std::size_t first = text.find_first_not_of(WHITESPACE);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(WHITESPACE) - first + 1);
}

// The first character that has no meaning in v0.1, checked in body order.
void check_characters(const PloItem& item) {
    for (const char& ch : item.body) {
        if (ch == '%') {
            throw_item_error(item.text,
                             "'%' percentile ranges are not supported in v0.1 (there is no ranking table); spell "
                             "the hands out as patterns instead");
        }
        if (ch == 'x' || ch == 'X') {
            throw_item_error(item.text,
                             "'x' is not part of the v0.1 notation; write '*' for an unknown card, or a \"ds\" / "
                             "\"ss\" / \"r\" suffix to constrain suits");
        }
        if (std::string_view("!$()@").find(ch) != std::string_view::npos) {
            throw_item_error(item.text, join({"'", std::string_view(&ch, 1),
                                              "' is reserved for future syntax and is not part of v0.1; ",
                                              PLO_ITEM_HELP}));
        }
    }
}

double read_weight(const PloItem& item, std::string_view weight_text) {
    const WeightText weight = read_weight_text(weight_text);
    std::string_view fault;
    switch (weight.error) {
        case WeightTextError::None: return weight.value;
        case WeightTextError::Empty:
            throw_item_error(item.text, join({"the weight after ':' is empty; ", PLO_COLON_HELP}));
        case WeightTextError::NotANumber:
            throw_item_error(item.text, join({"\"", weight_text, "\" is not a number; ", PLO_COLON_HELP}));
        case WeightTextError::TrailingCharacters: fault = "\" has trailing characters; "; break;
        case WeightTextError::OutOfRange: fault = "\" is out of the representable range; "; break;
        case WeightTextError::OutsideUnitInterval: fault = "\" is not in (0.0, 1.0]; "; break;
    }
    throw_item_error(item.text, join({"weight \"", weight_text, fault, PLO_COLON_HELP}));
}

void read_item_syntax(PloItem& item) {
    const std::size_t colon = item.text.find(':');
    item.body = trim(item.text.substr(0, colon));
    if (item.body.empty()) throw_item_error(item.text, join({"the notation is empty; ", PLO_ITEM_HELP}));
    if (item.body.find_first_of(WHITESPACE) != std::string_view::npos) {
        throw_item_error(item.text, "whitespace is allowed around ',' and ':' only");
    }
    check_characters(item);
    if (colon != std::string_view::npos) item.weight = read_weight(item, trim(item.text.substr(colon + 1)));
}

}  // namespace

std::vector<PloItem> read_plo_items(std::string_view text) {
    std::vector<PloItem> items;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        PloItem item;
        item.text = trim(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (item.text.empty()) {
            throw_plo_error(join({"item ", std::to_string(items.size() + 1),
                                  " is empty; items are separated by ',' and every item must hold a hand, pattern "
                                  "or progression"}));
        }
        items.push_back(item);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    for (PloItem& item : items) read_item_syntax(item);
    return items;
}

}  // namespace ruvok
