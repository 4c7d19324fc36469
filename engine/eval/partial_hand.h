#pragma once

// A hand built card by card: the enumeration loops add a board's cards once
// and each player's hole cards to that, then read the value.

#include <array>
#include <bit>
#include <cstdint>

#include "engine/cards/card.h"
#include "engine/cards/mask.h"
#include "engine/eval/flush_table.h"
#include "engine/eval/hand_value.h"
#include "engine/eval/rank_keys.h"
#include "engine/eval/rank_value_table.h"

namespace ruvok {

namespace partial_hand_layout {

// The high 32 bits of a hand's sum hold the hash of its rank key sum
// (RankValueTable::hash), which is the sum of its cards' hashes. The low 16
// bits hold one nibble per suit that counts the suit's cards from 3, so that
// bit 3 of a nibble is set exactly when the suit holds five or more cards
// (at most 7 + 3 = 10, so nothing carries).
constexpr int count_shift(int suit) noexcept { return 4 * suit; }
inline constexpr std::uint64_t COUNT_BIAS = 0x3333;
inline constexpr std::uint64_t FLUSH_BITS = 0x8888;

constexpr std::uint64_t key_sum(RankKey key) noexcept { return std::uint64_t{RankValueTable::hash(key)} << 32; }

// What adding each card adds to the sum.
inline constexpr std::array<std::uint64_t, CARD_COUNT> card_sums = [] {
    std::array<std::uint64_t, CARD_COUNT> sums{};
    for (int id = 0; id < CARD_COUNT; ++id) {
        const auto card = static_cast<CardId>(id);
        sums[card] = key_sum(card_rank_key(card)) + (std::uint64_t{1} << count_shift(suit_of(card)));
    }
    return sums;
}();

}  // namespace partial_hand_layout

class PartialHand {
public:
    constexpr PartialHand() noexcept = default;
    // The hand of cards (bits 0-51).
    constexpr explicit PartialHand(CardMask cards) noexcept { add_mask(cards); }

    // Adds a card the hand does not hold yet.
    constexpr void add(CardId id) noexcept {
        sum_ += partial_hand_layout::card_sums[id];
        cards_ |= CardMask{1} << id;
    }

    // Adds cards (bits 0-51) the hand does not hold yet.
    constexpr void add_mask(CardMask mask) noexcept {
        for (int suit = 0; suit < 4; ++suit) {
            const RankSet set = static_cast<RankSet>(mask >> (13 * suit)) & RANK_SET_MASK;
            sum_ += partial_hand_layout::key_sum(rank_set_keys[set]) +
                    (static_cast<std::uint64_t>(std::popcount(set)) << partial_hand_layout::count_shift(suit));
        }
        cards_ |= mask & FULL_DECK_MASK;
    }

    // The union of two hands without common cards.
    friend constexpr PartialHand operator+(PartialHand a, PartialHand b) noexcept {
        a.sum_ += b.sum_ - partial_hand_layout::COUNT_BIAS;
        a.cards_ |= b.cards_;
        return a;
    }

    constexpr CardMask cards() const noexcept { return cards_; }

    // Same value as evaluate_mask_unchecked(cards()); the hand must hold 5 to 7 cards.
    PackedHandValue value() const noexcept {
        // Both values are read and one kept without a branch: the sampled
        // boards' rare flushes would mispredict one. Without a flush the
        // bit above the nibbles names suit 4, whose ranks lie past the deck.
        const std::uint64_t flush = sum_ & partial_hand_layout::FLUSH_BITS;
        const int suit = std::countr_zero(flush | std::uint64_t{1} << 16) / 4;
        const PackedHandValue flush_value = flush_table[static_cast<RankSet>(cards_ >> (13 * suit)) & RANK_SET_MASK];
        const PackedHandValue ranks = rank_value_table.at_hash(static_cast<std::uint32_t>(sum_ >> 32));
        return flush != 0 ? flush_value : ranks;
    }

private:
    std::uint64_t sum_ = partial_hand_layout::COUNT_BIAS;
    CardMask cards_ = 0;
};

}  // namespace ruvok
