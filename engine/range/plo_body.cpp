/*
 * Turns the body of one PLO range item into a PloBody, which holds either one exact four-card hand
 * as a mask or a list of up to 13 patterns. read_plo_body tries the exact form first, then a
 * trailing '+' or '-' progression, then a '-' span, and otherwise reads one pattern. Progressions
 * and spans are built by add_shifts, which shifts the starting pattern by repeated rank steps
 * through shift_pattern until a shift fails or the store is full. Both reject an expansion that
 * yields a single pattern. Progression errors go through fail_progression, which appends the
 * progression help text.
 */
#include "engine/range/plo_body.h"

#include <algorithm>
#include <string>

#include "engine/cards/card.h"
#include "engine/range/plo_messages.h"
#include "engine/range/quoted_text.h"

namespace ruvok {
namespace {

// The help text follows the message after "; ".
[[noreturn]] void fail_progression(std::string_view message) { throw_bare_error(join({message, "; ", PLO_PROG_HELP})); }

// Eight characters alternating rank and suit, as in "AsAdKhKc". Repeated cards are left for
// read_exact_hand to catch.
bool is_exact_hand(std::string_view body) noexcept {
    if (body.size() != 8) return false;
    for (std::size_t i = 0; i < 8; i += 2) {
        if (!rank_from_char(body[i]).found || !suit_from_char(body[i + 1]).found) return false;
    }
    return true;
}

// Each card's bit is tested before it is set, so in "AsAsKhKc" the second "As" throws and the
// message names that card.
CardMask read_exact_hand(std::string_view body) {
    CardMask mask = 0;
    for (std::size_t i = 0; i < 8; i += 2) {
        const std::uint8_t id = card_from_string(body.substr(i, 2));
        const CardMask bit = CardMask{1} << id;
        if ((mask & bit) != 0) {
            throw_bare_error(
                join({"duplicate card \"", card_to_string(id), "\"; an exact PLO hand is 4 distinct cards"}));
        }
        mask |= bit;
    }
    return mask;
}

// Appends first shifted by 0, step, 2 * step, ... while the shift is valid,
// at most count patterns.
void add_shifts(PloBody& out, const PloPattern& first, int step, std::size_t count) {
    // Clamping count to the store size keeps pattern_count within the 13 slots. Shift k = 0
    // appends first itself. The loop ends at whichever comes first: the first shift that
    // shift_pattern reports invalid, or count patterns.
    count = std::min(count, out.pattern_store.size());
    PloPattern next = first;
    for (int k = 0; out.pattern_count < count && shift_pattern(first, k * step, next); ++k) {
        out.pattern_store[out.pattern_count++] = next;
    }
}

// This rejects a marker or span that expands to nothing but its starting pattern, for example when
// the very first step is already invalid.
void check_not_single(const PloBody& body, std::string_view text) {
    if (body.pattern_count == 1) {
        throw_bare_error(join({"the progression expands to the single pattern \"", excerpt(text),
                               "\"; write the pattern on its own instead of using '+' / '-'"}));
    }
}

// text is the body without its trailing marker. A pattern whose kind is None cannot be stepped, so
// it throws before any shifting.
PloBody read_progression(std::string_view text, std::string_view marker, int step) {
    if (text.empty()) fail_progression(join({"a progression needs a pattern before '", marker, "'"}));
    const PloPattern pattern = read_plo_pattern(text);
    if (pattern_kind(pattern) == PatternKind::None) {
        fail_progression(join({"\"", text, "\" cannot carry a progression marker"}));
    }
    PloBody body;
    add_shifts(body, pattern, step, body.pattern_store.size());
    check_not_single(body, text);
    return body;
}

// The body was split at its first '-', so any further '-' ends up in right_text and is rejected.
// Both endpoints must share a kind and a suit shape.
PloBody read_span(std::string_view left_text, std::string_view right_text) {
    if (left_text.empty() || right_text.empty()) {
        fail_progression("a '-' span needs a pattern on both sides (e.g. \"99**-66**\")");
    }
    if (right_text.find('-') != std::string_view::npos) fail_progression("a '-' span has exactly two endpoints");
    if (left_text.find('+') != std::string_view::npos || right_text.find('+') != std::string_view::npos) {
        fail_progression("a '-' span cannot also carry '+'");
    }
    const PloPattern left = read_plo_pattern(left_text);
    const PloPattern right = read_plo_pattern(right_text);
    const PatternKind left_kind = pattern_kind(left);
    const PatternKind right_kind = pattern_kind(right);
    if (left_kind == PatternKind::None || right_kind == PatternKind::None) {
        fail_progression(join({"\"", left_text, "-", right_text, "\" is not a progression"}));
    }
    if (left_kind != right_kind) {
        throw_bare_error(join({"span endpoints must have the same form, but \"", excerpt(left_text), "\" is ",
                               pattern_kind_name(left_kind), " while \"", excerpt(right_text), "\" is ",
                               pattern_kind_name(right_kind)}));
    }
    if (left.shape != right.shape) {
        throw_bare_error(
            "span endpoints must carry the same suit suffix (\"ds\" / \"ss\" / \"r\" or none on both sides)");
    }
    // With a drop of 3, count is 4, so shifts 0, -1, -2 and -3 are tried from the left endpoint.
    // Equal first ranks give a drop of 0 and one pattern, which check_not_single then rejects.
    const int drop = left.ranks[0] - right.ranks[0];
    if (drop < 0) {
        throw_bare_error("a '-' span is written from the higher endpoint down (e.g. \"99**-66**\", \"JT98-8765\")");
    }
    PloBody body;
    add_shifts(body, left, -1, static_cast<std::size_t>(drop) + 1);
    check_not_single(body, left_text);
    return body;
}

}  // namespace

// A trailing '+' or '-' is tested before searching for '-'. That makes "JT98-" a downward
// progression rather than a span with an empty right side.
PloBody read_plo_body(std::string_view body) {
    if (body.empty()) throw_bare_error(join({"the notation is empty; ", PLO_ITEM_HELP}));
    if (is_exact_hand(body)) {
        PloBody exact;
        exact.exact = true;
        exact.mask = read_exact_hand(body);
        return exact;
    }
    const std::string_view head = body.substr(0, body.size() - 1);
    if (body.back() == '+') return read_progression(head, "+", +1);
    if (body.back() == '-') return read_progression(head, "-", -1);
    if (const std::size_t dash = body.find('-'); dash != std::string_view::npos) {
        return read_span(body.substr(0, dash), body.substr(dash + 1));
    }
    PloBody single;
    single.pattern_store[0] = read_plo_pattern(body);
    single.pattern_count = 1;
    return single;
}

}  // namespace ruvok
