#pragma once

// Suit and rank geometry of card masks: a mask holds one group of RANK_COUNT
// rank bits per suit (both counts in card.h), clubs lowest, and bit r of a
// group stands for rank r + 2. Whatever reads a mask suit by suit or
// relabels its suits takes the shifts and permutations from here; they are
// inline so that the hot loops keep them in registers.

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/cards/mask.h"

namespace ruvok {

// Thirteen rank bits: bit r - 2 stands for rank r (bit 0 deuce, bit 12 ace).
using RankSet = std::uint32_t;
inline constexpr RankSet RANK_SET_MASK = (RankSet{1} << RANK_COUNT) - 1;

// The rank bits of suit's cards in mask.
constexpr RankSet suit_ranks(CardMask mask, int suit) noexcept {
    return static_cast<RankSet>(mask >> (RANK_COUNT * suit)) & RANK_SET_MASK;
}

// The cards of suit with the given ranks.
constexpr CardMask suit_cards(RankSet ranks, int suit) noexcept { return CardMask{ranks} << (RANK_COUNT * suit); }

// Every card of suit.
constexpr CardMask whole_suit(int suit) noexcept { return suit_cards(RANK_SET_MASK, suit); }

// A renaming of the suits: suit s becomes suit permutation[s].
using SuitPermutation = std::array<std::uint8_t, SUIT_COUNT>;

// mask with each suit s moved to suit permutation[s]; bits 52..63 are dropped.
constexpr CardMask permute_suits(CardMask mask, const SuitPermutation& permutation) noexcept {
    CardMask out = 0;
    for (int s = 0; s < SUIT_COUNT; ++s)
        out |= suit_cards(suit_ranks(mask, s), permutation[static_cast<std::size_t>(s)]);
    return out;
}

}  // namespace ruvok
