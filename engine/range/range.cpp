/*
 * Builds and queries Range. The constructor checks each mask's card count against the game, and
 * all enumerates every combo of a game. valid_combos and total_weight filter the stored combos by
 * a dead-card mask, and combo_text renders a mask for messages.
 */
#include "engine/range/range.h"

#include <bit>
#include <stdexcept>
#include <utility>

namespace ruvok {

namespace {

constexpr std::size_t HOLDEM_COMBO_COUNT = 1326;
constexpr std::size_t PLO_COMBO_COUNT = 270725;

constexpr CardMask bit(int id) noexcept { return CardMask{1} << id; }

}  // namespace

Range::Range(std::vector<Combo> combos, GameType game) : combos_(std::move(combos)), game_(game) {
    const int expected = hole_card_count(game);
    for (const Combo& combo : combos_) {
        const int cards = std::popcount(combo.mask);
        // Each mask's popcount is compared with the game's hole-card count, so a two-card mask in
        // a range whose game expects another count throws.
        if (cards != expected) {
            throw std::invalid_argument("Range: combo " + combo_text(combo.mask) + " has " + std::to_string(cards) +
                                        " cards, expected " + std::to_string(expected) + " for this GameType");
        }
    }
}

Range Range::all(GameType game) {
    std::vector<Combo> combos;
    if (game == GameType::Plo) {
        // Highest card slowest: this is also ascending mask order.
        combos.reserve(PLO_COMBO_COUNT);
        // The strict order a > b > c > d yields each four-card set exactly once.
        for (int a = 3; a < CARD_COUNT; ++a) {
            for (int b = 2; b < a; ++b) {
                for (int c = 1; c < b; ++c) {
                    const CardMask abc = bit(a) | bit(b) | bit(c);
                    for (int d = 0; d < c; ++d) combos.push_back({abc | bit(d), 1.0});
                }
            }
        }
    } else {
        combos.reserve(HOLDEM_COMBO_COUNT);
        // Each pair is taken once with i < j. Unlike the PLO loop, this order is not ascending by
        // mask: bit(0)|bit(51) comes before the smaller bit(1)|bit(2).
        for (int i = 0; i < CARD_COUNT - 1; ++i) {
            for (int j = i + 1; j < CARD_COUNT; ++j) combos.push_back({bit(i) | bit(j), 1.0});
        }
    }
    return Range(std::move(combos), game);
}

std::vector<Combo> Range::valid_combos(CardMask dead_mask) const {
    std::vector<Combo> live;
    for (const Combo& combo : combos_) {
        // A dead_mask of 0 keeps every combo.
        if ((combo.mask & dead_mask) == 0) live.push_back(combo);
    }
    return live;
}

double Range::total_weight(CardMask dead_mask) const noexcept {
    double total = 0.0;
    for (const Combo& combo : combos_) {
        if ((combo.mask & dead_mask) == 0) total += combo.weight;
    }
    return total;
}

std::string combo_text(CardMask mask) {
    // Masks with bits outside the deck have no card names, so they print as "#" and the decimal
    // value.
    if ((mask & ~FULL_DECK_MASK) != 0) return std::to_string(mask).insert(0, 1, '#');
    std::string text;
    // rest &= rest - 1 clears the lowest set bit and countr_zero names it, so cards come out in
    // ascending id order: mask 0b101 gives card 0, then card 2.
    for (CardMask rest = mask; rest != 0; rest &= rest - 1) {
        text += card_to_string(static_cast<std::uint8_t>(std::countr_zero(rest)));
    }
    return text;
}

}  // namespace ruvok
