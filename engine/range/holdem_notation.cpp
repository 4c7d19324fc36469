// Hold'em range notation: tokens, weights, exact combos and duplicates.

#include "engine/range/holdem_notation.h"

#include <stdexcept>
#include <string>

#include "engine/cards/card.h"
#include "engine/range/holdem_classes.h"
#include "engine/range/holdem_items.h"
#include "engine/range/notation_text.h"
#include "engine/range/quoted_text.h"
#include "engine/range/weight_text.h"

namespace ruvok {

namespace {

// Every status except None ends in an exception: OutsideUnitInterval breaks out of the switch and
// reaches the closing throw, so a weight such as "1.5" or "0" is reported as outside (0.0, 1.0].
double token_weight(std::string_view text) {
    const WeightText weight = read_weight_text(text);
    switch (weight.error) {
        case WeightTextError::None: return weight.value;
        case WeightTextError::Empty: throw std::invalid_argument("range weight is empty");
        case WeightTextError::NotANumber: throw_with_text("range weight is not a number: ", text);
        case WeightTextError::TrailingCharacters: throw_with_text("range weight has trailing characters: ", text);
        case WeightTextError::OutOfRange: throw_with_text("range weight is out of the representable range: ", text);
        case WeightTextError::OutsideUnitInterval: break;
    }
    throw std::invalid_argument("range weight must be in (0.0, 1.0]");
}

}  // namespace

// Only the shape is checked here: four characters alternating rank and suit. "AhAh" passes, and
// add_holdem_item rejects it later because both halves give the same card id.
bool is_exact_combo(std::string_view hand) noexcept {
    return hand.size() == 4 && rank_from_char(hand[0]).found && suit_from_char(hand[1]).found &&
           rank_from_char(hand[2]).found && suit_from_char(hand[3]).found;
}

// A token without ':' keeps weight 1.0 and the whole token as hand. With one ':' both sides are
// trimmed, an empty hand throws, and the weight must pass token_weight. A second ':' anywhere, as
// in "AKs:0.5:1", throws.
void add_holdem_item(std::string_view token, HoldemComboSet& seen, std::vector<Combo>& out) {
    std::string_view hand = token;
    double weight = 1.0;
    if (const std::size_t colon = token.find(':'); colon != std::string_view::npos) {
        if (token.find(':', colon + 1) != std::string_view::npos) {
            throw_with_text("range token contains multiple ':' separators: ", token);
        }
        hand = trim_notation_space(token.substr(0, colon));
        if (hand.empty()) throw std::invalid_argument("range notation is empty");
        weight = token_weight(trim_notation_space(token.substr(colon + 1)));
    }

    // seen is shared by every token of the range, so "AKs, AhKh" throws on the second token. The
    // mask goes into seen before it is appended to out.
    const auto append = [&](CardMask mask) {
        if (seen.contains(mask)) throw std::invalid_argument("range contains duplicate combo");
        seen.insert(mask);
        out.push_back({mask, weight});
    };
    // Exact combos skip class expansion and go straight to append.
    if (is_exact_combo(hand)) {
        const std::uint8_t first = card_from_string(hand.substr(0, 2));
        const std::uint8_t second = card_from_string(hand.substr(2, 2));
        if (first == second) throw_with_text("range token contains duplicate cards: ", hand);
        append((CardMask{1} << first) | (CardMask{1} << second));
        return;
    }
    // The class is expanded into a local set first, so each of its masks appears once.
    // for_each_mask then appends them in ascending mask order, with append catching overlaps with
    // earlier tokens.
    HoldemComboSet combos;
    add_class_notation(hand, combos);
    combos.for_each_mask(append);
}

// for_each_notation_item skips empty pieces, so "AA,,KK" or a trailing comma is accepted.
std::vector<Combo> parse_holdem_range(std::string_view text) {
    std::vector<Combo> out;
    HoldemComboSet seen;
    for_each_notation_item(text, [&](std::string_view token) { add_holdem_item(token, seen, out); });
    return out;
}

// Only invalid_argument and out_of_range become nullopt; any other exception, such as bad_alloc,
// leaves the function.
std::optional<Range> try_parse_range(std::string_view text) {
    try {
        return Range(parse_holdem_range(text), GameType::Holdem);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

}  // namespace ruvok
