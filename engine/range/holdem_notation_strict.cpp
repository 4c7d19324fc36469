// The strict reading of Hold'em notation: every character of every item is
// used, so a missing comma, stray text or another game's pattern is an error
// that names the item and the fix instead of a smaller range.

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/cards/card.h"
#include "engine/range/holdem_items.h"
#include "engine/range/holdem_notation.h"
#include "engine/range/notation_text.h"
#include "engine/range/plo_messages.h"
#include "engine/range/plo_notation.h"
#include "engine/range/quoted_text.h"

namespace ruvok {

namespace {

std::string quoted(std::string_view text) { return join({"\"", excerpt(text), "\""}); }

// What is wrong with a class text ("AKs", "QQ") that the lenient reading
// would take in part, or nothing when all of it is used or the lenient
// reading rejects it anyway.
std::optional<std::string> class_fault(std::string_view text) {
    if (text.size() < 3 || !rank_from_char(text[0]).found || !rank_from_char(text[1]).found) return std::nullopt;
    const std::string_view read = text.substr(0, 2);
    if (rank_from_char(text[0]).value == rank_from_char(text[1]).value) {
        if (text.size() == 3 && (text[2] == 's' || text[2] == 'S' || text[2] == 'o' || text[2] == 'O')) {
            return "a pair takes no 's' or 'o'; did you mean " + quoted(read) + "?";
        }
        // "QQ+junk" most likely meant the plus form.
        const std::string fixed = std::string(read) + (text[2] == '+' ? "+" : "");
        return "unexpected " + quoted(text.substr(2)) + " after " + quoted(read) + "; did you mean " + quoted(fixed) +
               "?";
    }
    if (text.size() == 3) return std::nullopt;
    const std::string_view whole = text.substr(0, 3);
    return "unexpected " + quoted(text.substr(3)) + " after " + quoted(whole) + "; did you mean " + quoted(whole) + "?";
}

// item with each whitespace run that touches no '-' or ':' turned into ", ".
std::string split_at_spaces(std::string_view item) {
    std::string out;
    for (std::size_t i = 0; i < item.size();) {
        if (!is_notation_space(item[i])) {
            out += item[i++];
            continue;
        }
        std::size_t end = i;
        while (end < item.size() && is_notation_space(item[end])) ++end;
        const bool joins = item[i - 1] == '-' || item[end] == '-' || item[i - 1] == ':' || item[end] == ':';
        out += joins ? item.substr(i, end - i) : std::string_view(", ");
        i = end;
    }
    return out;
}

// What the strict reading rejects in a hand text (the item before ':') that
// the lenient reading would accept in part.
std::optional<std::string> hand_fault(std::string_view hand, std::string_view item) {
    const std::string spaced = split_at_spaces(hand);
    if (spaced.find(", ") != std::string::npos) {
        return "items are separated by ','; did you mean " + quoted(split_at_spaces(item)) + "?";
    }
    if (is_exact_combo(hand)) return std::nullopt;
    if (const std::size_t dash = hand.find('-'); dash != std::string_view::npos) {
        const std::string_view left = trim_notation_space(hand.substr(0, dash));
        const std::string_view right = trim_notation_space(hand.substr(dash + 1));
        if (const std::size_t second = right.rfind('-'); second != std::string_view::npos) {
            const std::string fixed =
                std::string(left) + "-" + std::string(trim_notation_space(right.substr(second + 1)));
            return "a '-' span has two ends; did you mean " + quoted(fixed) + "?";
        }
        if (auto fault = class_fault(left)) return fault;
        return class_fault(right);
    }
    if (hand.back() != '+') return class_fault(hand);
    const std::string_view base = hand.substr(0, hand.size() - 1);
    if (auto fault = class_fault(base)) return fault;
    if (base.size() == 2 && rank_from_char(base[0]).found && rank_from_char(base[1]).found &&
        rank_from_char(base[0]).value != rank_from_char(base[1]).value) {
        const std::string suited = std::string(base) + "s+";
        const std::string offsuit = std::string(base) + "o+";
        return "'+' after a non-pair needs 's' or 'o'; did you mean " + quoted(suited + ", " + offsuit) + "?";
    }
    return std::nullopt;
}

bool reads_as_plo(std::string_view hand) {
    try {
        parse_plo_range(hand);
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

[[noreturn]] void throw_item_fault(std::string_view item, std::string_view hand, const std::string& fault) {
    const std::string reason = reads_as_plo(hand) ? "this is PLO notation; did you mean game='plo'?" : fault;
    throw std::invalid_argument(sanitize_message(join({"Hold'em range item ", quoted(item), ": ", reason})));
}

}  // namespace

std::vector<Combo> parse_holdem_range_strict(std::string_view text) {
    std::vector<Combo> out;
    HoldemComboSet seen;
    for_each_notation_item(text, [&](std::string_view item) {
        const std::string_view hand = trim_notation_space(item.substr(0, item.find(':')));
        if (!hand.empty()) {
            if (auto fault = hand_fault(hand, item)) throw_item_fault(item, hand, *fault);
        }
        try {
            add_holdem_item(item, seen, out);
        } catch (const std::invalid_argument& error) {
            throw_item_fault(item, hand, error.what());
        }
    });
    return out;
}

}  // namespace ruvok
