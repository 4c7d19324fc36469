/*
 * Converts between card masks, id lists and card text. The id-based builders throw on ids above
 * 51, while the text parser returns nothing on failure.
 */
#include "engine/cards/mask.h"

#include <bit>
#include <stdexcept>

namespace ruvok {
namespace {

template <class T>
std::vector<T> collect_set_bits(CardMask mask) {
    // Bits 52..63 are cleared first, so the reserved count matches the cards pushed.
    mask &= FULL_DECK_MASK;
    std::vector<T> out;
    out.reserve(static_cast<std::size_t>(std::popcount(mask)));
    for (int i = 0; i < CARD_COUNT; ++i) {
        // The loop scans ids from 0 upward, so the output is in ascending order.
        if (mask >> i & 1U) out.push_back(T(static_cast<std::uint8_t>(i)));
    }
    return out;
}

}  // namespace

CardMask card_to_mask(std::uint8_t id) {
    if (id >= CARD_COUNT) throw std::invalid_argument("card_to_mask: invalid Card id");
    return CardMask{1} << id;
}

CardMask cards_to_mask(std::span<const std::uint8_t> ids) {
    CardMask mask = 0;
    for (const std::uint8_t id : ids) {
        if (id >= CARD_COUNT) throw std::invalid_argument("cards_to_mask: invalid Card id");
        mask |= CardMask{1} << id;
    }
    return mask;
}

std::vector<int> mask_to_ids(CardMask mask) { return collect_set_bits<int>(mask); }

std::vector<Card> mask_to_cards(CardMask mask) { return collect_set_bits<Card>(mask); }

std::optional<CardMask> try_cards_text_mask(std::string_view text) noexcept {
    // Separators are space, comma and the characters tab through carriage return.
    const auto separator = [](char ch) { return ch == ' ' || ch == ',' || (ch >= '\t' && ch <= '\r'); };
    CardMask mask = 0;
    std::size_t i = 0;
    while (true) {
        while (i < text.size() && separator(text[i])) ++i;
        if (i == text.size()) break;
        // A single character left at the end cannot form a card, so the text fails.
        if (i + 1 == text.size()) return std::nullopt;
        const CharLookup rank = rank_from_char(text[i]);
        const CharLookup suit = suit_from_char(text[i + 1]);
        if (!rank.found || !suit.found) return std::nullopt;
        // The same id formula as card_from_rank_suit: "Ks" gives 3 * 13 + 13 - 2 = 50.
        const CardMask bit = CardMask{1} << (suit.value * 13 + rank.value - 2);
        if ((mask & bit) != 0) return std::nullopt;
        mask |= bit;
        // No separator is needed between cards, so "AsKs" reads as two cards.
        i += 2;
    }
    return mask;
}

}  // namespace ruvok
