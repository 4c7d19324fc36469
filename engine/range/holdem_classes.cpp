// Class notation of Hold'em ranges: single classes, '+' forms and '-' spans.

#include "engine/range/holdem_classes.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/cards/card.h"
#include "engine/range/notation_text.h"
#include "engine/range/quoted_text.h"

namespace ruvok {

namespace {

// Ranks run from 2 to 14, so the ace is the highest rank.
constexpr int ACE = 14;

// Card ids are 0 to 51, one block of 13 per suit, e.g. rank 14 in suit 3 gives 3*13 + 14 - 2 = 51.
constexpr int card_id(int rank, int suit) noexcept { return suit * 13 + rank - 2; }

// Inclusive at both ends; nothing is added when from_rank exceeds to_rank.
void add_pairs(int from_rank, int to_rank, HoldemComboSet& combos) noexcept {
    for (int rank = from_rank; rank <= to_rank; ++rank) combos.add_class({rank, rank, 0});
}

// The last character, the '+', is dropped before reading the base class.
void add_plus_form(std::string_view hand, HoldemComboSet& combos) {
    const StartingHandClass base = read_starting_hand_class(hand.substr(0, hand.size() - 1));
    if (base.pair()) {
        // E.g. "TT+" adds TT, JJ, QQ, KK and AA.
        add_pairs(base.high, ACE, combos);
        return;
    }
    if (base.suitedness == 0) {
        // Only the ace-high hand has a meaning without a suffix, and no progression.
        if (base.high != ACE) throw_with_text("unsupported unsuffixed '+' range (only AK+ is supported): ", hand);
        // With suitedness 0, add_class adds both the suited and the offsuit combos of this one
        // class.
        combos.add_class(base);
        return;
    }
    // "A5s+" raises the kicker up to AKs; "76s+" moves the connector up through 87s and on to AKs;
    // any other hand, e.g. "K9o+", raises the kicker to KQo.
    if (base.high == ACE) {
        for (int low = base.low; low < ACE; ++low) combos.add_class({ACE, low, base.suitedness});
    } else if (base.high - base.low == 1) {
        for (int high = base.high; high <= ACE; ++high) combos.add_class({high, high - 1, base.suitedness});
    } else {
        for (int low = base.low; low < base.high; ++low) combos.add_class({base.high, low, base.suitedness});
    }
}

// dash is the first '-' in hand, and the order of the two ends does not matter because min and max
// pick the bounds.
void add_span(std::string_view hand, std::size_t dash, HoldemComboSet& combos) {
    const std::string_view left = trim_notation_space(hand.substr(0, dash));
    // Anything after a second '-' stays in the right part and goes unread.
    const std::string_view right = trim_notation_space(hand.substr(dash + 1));
    if (left.empty() || right.empty()) throw_with_text("invalid '-' range token: ", hand);
    if (left.find('+') != std::string_view::npos || right.find('+') != std::string_view::npos) {
        throw_with_text("'-' range must not contain '+': ", hand);
    }
    const StartingHandClass a = read_starting_hand_class(left);
    const StartingHandClass b = read_starting_hand_class(right);
    if (a.pair() != b.pair()) throw_with_text("'-' range must be both pair or both non-pair: ", hand);
    if (a.pair()) {
        add_pairs(std::min(a.high, b.high), std::max(a.high, b.high), combos);
        return;
    }
    if (a.suitedness != b.suitedness) throw_with_text("'-' range non-pair must have same suitedness (s/o): ", hand);
    if (a.suitedness == 0) throw_with_text("'-' range non-pair must specify 's' or 'o': ", hand);
    // With equal high ranks only the kicker moves, e.g. "KQs-K9s" adds K9s, KTs, KJs and KQs.
    if (a.high == b.high) {
        for (int low = std::min(a.low, b.low); low <= std::max(a.low, b.low); ++low) {
            combos.add_class({a.high, low, a.suitedness});
        }
        return;
    }
    // The gap between the two ranks stays fixed while both move, e.g. "J9o-75o" has gap 2 and adds
    // 75o, 86o, 97o, T8o and J9o.
    const int gap = a.high - a.low;
    if (b.high - b.low != gap) throw_with_text("'-' range for connectors must preserve gap: ", hand);
    for (int high = std::min(a.high, b.high); high <= std::max(a.high, b.high); ++high) {
        combos.add_class({high, high - gap, a.suitedness});
    }
}

}  // namespace

// A pair gives 6 combos, a suited class 4, an offsuit class 12, and suitedness 0 all 16.
void HoldemComboSet::add_class(const StartingHandClass& hand_class) noexcept {
    const int high = hand_class.high;
    const int low = hand_class.low;
    if (hand_class.pair()) {
        for (int first = 0; first < 4; ++first) {
            for (int second = first + 1; second < 4; ++second) add(card_id(high, first), card_id(high, second));
        }
        return;
    }
    // Suitedness 0 passes this test and the next one, so both loops run.
    if (hand_class.suitedness != 'o') {
        for (int suit = 0; suit < 4; ++suit) add(card_id(high, suit), card_id(low, suit));
    }
    if (hand_class.suitedness != 's') {
        for (int high_suit = 0; high_suit < 4; ++high_suit) {
            for (int low_suit = 0; low_suit < 4; ++low_suit) {
                if (high_suit != low_suit) add(card_id(high, high_suit), card_id(low, low_suit));
            }
        }
    }
}

// The two rank characters may come in either order, since high is taken as their max. For a pair,
// characters after the first two are not read, and so are any after the suffix.
StartingHandClass read_starting_hand_class(std::string_view text) {
    if (text.size() < 2) throw_with_text("notation too short for starting hand: ", text);
    const CharLookup first = rank_from_char(text[0]);
    const CharLookup second = rank_from_char(text[1]);
    if (!first.found || !second.found) throw std::invalid_argument("invalid rank char");
    StartingHandClass hand_class{std::max(first.value, second.value), std::min(first.value, second.value), 0};
    if (hand_class.pair() || text.size() == 2) return hand_class;
    switch (text[2]) {
        case 's':
        case 'S': hand_class.suitedness = 's'; break;
        case 'o':
        case 'O': hand_class.suitedness = 'o'; break;
        default: throw_with_text("non-pair starting hand must end with 's' or 'o': ", text);
    }
    return hand_class;
}

void add_class_notation(std::string_view hand, HoldemComboSet& combos) {
    if (const std::size_t dash = hand.find('-'); dash != std::string_view::npos) {
        add_span(hand, dash, combos);
    } else if (hand.back() == '+') {
        add_plus_form(hand, combos);
    } else {
        combos.add_class(read_starting_hand_class(hand));
    }
}

}  // namespace ruvok
