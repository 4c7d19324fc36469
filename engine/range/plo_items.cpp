/*
 * Splits PLO range text into items and checks each item's syntax before any pattern is read.
 * read_plo_items first cuts the text at every comma, trimming each piece and failing on an empty
 * one with its 1-based position. It then runs read_item_syntax over the stored items. That step
 * sets the body from the text before the first ':', rejects empty bodies, inner whitespace and
 * unsupported characters, and reads the optional weight. Every error goes through throw_item_error
 * with the item's text, so the message names the item at fault.
 */
#include "engine/range/plo_items.h"

#include <algorithm>
#include <string>

#include "engine/range/notation_text.h"
#include "engine/range/plo_messages.h"
#include "engine/range/quoted_text.h"
#include "engine/range/weight_text.h"

namespace ruvok {
namespace {

// The first character that has no meaning in v0.1, checked in body order.
void check_characters(const PloItem& item) {
    // Only the body is scanned, not the weight, and the first offending character decides the
    // message.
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
        // The reserved character itself is quoted in the message through a one-character view of
        // ch.
        if (std::string_view("!$()@").find(ch) != std::string_view::npos) {
            throw_item_error(item.text,
                             join({"'", std::string_view(&ch, 1),
                                   "' is reserved for future syntax and is not part of v0.1; ", PLO_ITEM_HELP}));
        }
    }
}

// Empty and NotANumber get their own messages. The last three statuses only set fault and break,
// sharing the message built at the end, so no status other than None returns.
double read_weight(const PloItem& item, std::string_view weight_text) {
    const WeightText weight = read_weight_text(weight_text);
    std::string_view fault;
    switch (weight.error) {
        case WeightTextError::None: return weight.value;
        case WeightTextError::Empty:
            throw_item_error(item.text, join({"the weight after ':' is empty; ", PLO_COLON_HELP}));
        case WeightTextError::NotANumber:
            throw_item_error(item.text, join({"\"", excerpt(weight_text), "\" is not a number; ", PLO_COLON_HELP}));
        case WeightTextError::TrailingCharacters: fault = "\" has trailing characters; "; break;
        case WeightTextError::OutOfRange: fault = "\" is out of the representable range; "; break;
        case WeightTextError::OutsideUnitInterval: fault = "\" is not in (0.0, 1.0]; "; break;
    }
    throw_item_error(item.text, join({"weight \"", excerpt(weight_text), fault, PLO_COLON_HELP}));
}

// When there is no ':', find gives npos and substr keeps the whole text as body. Body checks run
// before the weight is read, so "A A:abc" reports whitespace, not the weight. Inner whitespace
// such as "AA KK" is an error because only the edges next to ',' and ':' are trimmed.
void read_item_syntax(PloItem& item) {
    const std::size_t colon = item.text.find(':');
    item.body = trim_notation_space(item.text.substr(0, colon));
    if (item.body.empty()) throw_item_error(item.text, join({"the notation is empty; ", PLO_ITEM_HELP}));
    if (std::any_of(item.body.begin(), item.body.end(), is_notation_space)) {
        throw_item_error(item.text, "whitespace is allowed around ',' and ':' only");
    }
    check_characters(item);
    if (colon != std::string_view::npos) {
        item.weight = read_weight(item, trim_notation_space(item.text.substr(colon + 1)));
    }
}

}  // namespace

// Unlike the Hold'em item walk, empty pieces are errors here: "AA,,KK" fails with "item 2 is
// empty", and a trailing comma fails as well.
std::vector<PloItem> read_plo_items(std::string_view text) {
    std::vector<PloItem> items;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        PloItem item;
        // The last piece has no comma after it, so npos takes the rest of the text.
        const std::size_t length = comma == std::string_view::npos ? std::string_view::npos : comma - start;
        item.text = trim_notation_space(text.substr(start, length));
        if (item.text.empty()) {
            throw_plo_error(join({"item ", std::to_string(items.size() + 1),
                                  " is empty; items are separated by ',' and every item must hold a hand, pattern "
                                  "or progression"}));
        }
        items.push_back(item);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    // Syntax is checked only after all items are cut, so an empty item late in the text is
    // reported before a bad character in an earlier item.
    for (PloItem& item : items) read_item_syntax(item);
    return items;
}

}  // namespace ruvok
