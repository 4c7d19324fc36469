/*
 * Reads one PLO rank pattern. It strips an optional suit suffix, rejects a lone suffix, checks
 * each character and then the symbol count, and converts the four symbols to ranks sorted in
 * descending order so that wildcards (0) come last. pattern_kind then classifies a sorted pattern
 * as a pair or a rundown, the two kinds a progression accepts. shift_pattern moves a pattern's
 * ranks one progression step. Errors are thrown bare, for the caller to wrap with the item text.
 */
#include "engine/range/plo_pattern.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/cards/card.h"
#include "engine/range/plo_messages.h"
#include "engine/range/quoted_text.h"

namespace ruvok {
namespace {

// '*' is a rank symbol too, beside every character rank_from_char accepts.
bool is_rank_symbol(char ch) noexcept { return ch == '*' || rank_from_char(ch).found; }

// Reads four characters without checking the length; both callers first check for a size of 5 or
// 6.
bool first_four_are_rank_symbols(std::string_view text) noexcept {
    return std::all_of(text.begin(), text.begin() + 4, is_rank_symbol);
}

// ASCII only; any other byte is returned unchanged.
char lower(char ch) noexcept { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

// Only text is folded, so lower_word must already be lower case; "DS" and "Ds" both match "ds".
bool equals_ignoring_case(std::string_view text, std::string_view lower_word) noexcept {
    return text.size() == lower_word.size() &&
           std::equal(text.begin(), text.end(), lower_word.begin(), [](char a, char b) { return lower(a) == b; });
}

// Splits off a "ds" / "ss" / "r" suffix that follows exactly four rank symbols.
SuitShape take_suffix(std::string_view& text) noexcept {
    // Size 6 means four symbols plus a two-letter suffix: "JT98ds" becomes "JT98" with
    // DoubleSuited. When the last two characters are neither "ds" nor "ss", text stays whole so
    // that check_symbols reports the odd character.
    if (text.size() == 6 && first_four_are_rank_symbols(text)) {
        const std::string_view suffix = text.substr(4);
        const SuitShape shape = equals_ignoring_case(suffix, "ds")   ? SuitShape::DoubleSuited
                                : equals_ignoring_case(suffix, "ss") ? SuitShape::SingleSuited
                                                                     : SuitShape::None;
        if (shape != SuitShape::None) text = text.substr(0, 4);
        return shape;
    }
    // "KQJTr" becomes "KQJT" with Rainbow; the 'r' matches in either case.
    if (text.size() == 5 && first_four_are_rank_symbols(text) && lower(text[4]) == 'r') {
        text = text.substr(0, 4);
        return SuitShape::Rainbow;
    }
    return SuitShape::None;
}

// Stops at the first bad character. Suit letters get their own message, pointing to the suffix or
// to an exact hand.
void check_symbols(std::string_view text) {
    for (const char& ch : text) {
        if (is_rank_symbol(ch)) continue;
        const std::string_view symbol(&ch, 1);
        if (suit_from_char(ch).found) {
            throw_bare_error(join({"unexpected suit letter '", symbol,
                                   "'; suits cannot be written inside a rank pattern; use a \"ds\" / \"ss\" / \"r\" "
                                   "suffix for the suit shape, or an exact 4-card hand (e.g. \"AsAdKhKc\") to name "
                                   "specific suits"}));
        }
        throw_bare_error(join({"unexpected character '", symbol, "'; ", PLO_ITEM_HELP}));
    }
}

// Runs after check_symbols, so this message is only reached by texts made entirely of rank
// symbols; "AA" reports 2 symbols.
void check_symbol_count(std::string_view text) {
    const std::string count = std::to_string(text.size());
    if (text.size() < 4) {
        throw_bare_error(join({"\"", excerpt(text), "\" has ", count,
                               " rank symbol(s); a rank pattern is exactly 4 symbols; pad the unknown cards with '*' "
                               "(e.g. \"AA\" -> \"AA**\")"}));
    }
    if (text.size() > 4) {
        throw_bare_error(join({"\"", excerpt(text), "\" has ", count,
                               " rank symbols; a PLO pattern has exactly 4 rank symbols, one per card (e.g. "
                               "\"AA**\", \"AKQJ\"); drop the extra symbols"}));
    }
}

}  // namespace

PloPattern read_plo_pattern(std::string_view text) {
    PloPattern pattern;
    pattern.shape = take_suffix(text);
    // A bare suffix such as "ds" is not stripped by take_suffix, because it has no four symbols
    // before it. It is caught here, before check_symbols would report one of its letters as a bad
    // character.
    if (equals_ignoring_case(text, "r") || equals_ignoring_case(text, "ds") || equals_ignoring_case(text, "ss")) {
        throw_bare_error(join({"\"", excerpt(text),
                               "\" is a suit suffix, not a hand; it must follow 4 rank symbols (e.g. "
                               "\"AKQJ",
                               text, "\")"}));
    }
    check_symbols(text);
    check_symbol_count(text);
    // Here text is exactly four rank symbols, so indexing 0..3 is in range.
    for (std::size_t i = 0; i < 4; ++i) {
        pattern.ranks[i] = static_cast<std::uint8_t>(text[i] == '*' ? 0 : rank_from_char(text[i]).value);
    }
    // Sorting makes the input order irrelevant: "A*K*" and "KA**" both give (14, 13, 0, 0).
    std::sort(pattern.ranks.begin(), pattern.ranks.end(), std::greater<>());
    return pattern;
}

PatternKind pattern_kind(const PloPattern& pattern) noexcept {
    const auto& r = pattern.ranks;
    // Relies on the sorted form: "JJ**" is (11, 11, 0, 0). The r[0] != 0 test keeps "****" from
    // counting as a pair.
    if (r[0] != 0 && r[0] == r[1] && r[2] == 0 && r[3] == 0) return PatternKind::Pair;
    // r[0] >= 5 keeps the lowest rank at 2 or above, as in "5432". A wildcard can never match
    // here, because r[3] would have to be r[0] - 3, which is at least 2.
    if (r[0] >= 5 && r[1] == r[0] - 1 && r[2] == r[0] - 2 && r[3] == r[0] - 3) return PatternKind::Rundown;
    return PatternKind::None;
}

std::string_view pattern_kind_name(PatternKind kind) noexcept {
    switch (kind) {
        case PatternKind::Pair: return "a pair pattern (\"RR**\")";
        case PatternKind::Rundown: return "a rundown (\"JT98\")";
        case PatternKind::None: break;
    }
    // None falls through the switch and gets the empty string.
    return "";
}

// Works on a copy, so out is written only when every rank fits. "JJ**" moved by +3 gives "AA**";
// moved by +4 it fails at 15. Wildcards stay 0.
bool shift_pattern(const PloPattern& pattern, int step, PloPattern& out) noexcept {
    PloPattern shifted = pattern;
    for (std::uint8_t& rank : shifted.ranks) {
        if (rank == 0) continue;
        const int moved = rank + step;
        if (moved < 2 || moved > 14) return false;
        rank = static_cast<std::uint8_t>(moved);
    }
    out = shifted;
    return true;
}

}  // namespace ruvok
