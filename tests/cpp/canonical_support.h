#pragma once

// Helpers shared by the canonicalization tests and benchmarks: card texts to
// masks, a plain suit renaming to build isomorphic inputs, and random deals.

#include <array>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/canonical/relabel.h"
#include "engine/cards/card.h"
#include "engine/cards/mask.h"
#include "engine/random/generator.h"

namespace ruvok::test {

// The mask of space-separated card texts such as "As Kh".
inline CardMask mask_of(const std::string& cards) {
    std::istringstream in(cards);
    CardMask mask = 0;
    for (std::string card; in >> card;) mask |= card_to_mask(card_from_string(card));
    return mask;
}

// Moves every card of suit s to suit to[s], one card at a time.
inline CardMask rename_suits(CardMask mask, const std::array<int, 4>& to) {
    CardMask out = 0;
    for (int id = 0; id < CARD_COUNT; ++id)
        if (mask >> id & 1) out |= CardMask{1} << (to[suit_of(static_cast<std::uint8_t>(id))] * 13 + id % 13);
    return out;
}

// A random two-card hero and board of board_size cards, all distinct.
inline HeroBoard random_deal(Xoshiro256PlusPlus& rng, int board_size) {
    HeroBoard deal;
    for (int k = 0; k < 2 + board_size;) {
        const CardMask card = CardMask{1} << rng.bounded(52);
        if (((deal.hero_mask | deal.board_mask) & card) != 0) continue;
        (k < 2 ? deal.hero_mask : deal.board_mask) |= card;
        ++k;
    }
    return deal;
}

}  // namespace ruvok::test
