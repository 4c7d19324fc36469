#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/cards/mask.h"

namespace ruvok {

// One of the 169 Hold'em starting-hand classes, or a suited and an offsuit
// class together when suitedness is 0.
struct StartingHandClass {
    int high = 0;         // 2..14
    int low = 0;          // 2..14, equal to high for a pair
    char suitedness = 0;  // 's', 'o', or 0 for both; always 0 for a pair

    constexpr bool pair() const noexcept { return high == low; }
};

// A set of two-card combos kept as one bit per (higher id, lower id) pair;
// walking the bits in index order visits the masks in ascending value.
class HoldemComboSet {
public:
    // Adds the combo of two distinct card ids.
    void add(int first_id, int second_id) noexcept { insert((CardMask{1} << first_id) | (CardMask{1} << second_id)); }
    // Adds a two-card mask of cards 0..51.
    void insert(CardMask mask) noexcept {
        const std::size_t index = index_of(mask);
        words_[index / 64] |= std::uint64_t{1} << (index % 64);
    }
    // True when the two-card mask is in the set.
    bool contains(CardMask mask) const noexcept {
        const std::size_t index = index_of(mask);
        return (words_[index / 64] >> (index % 64) & 1) != 0;
    }

    // Adds every combo of a class (both suitedness classes when it has none).
    void add_class(const StartingHandClass& hand_class) noexcept;

    // Calls visit(mask) for every combo in ascending mask order.
    template <class Visit>
    void for_each_mask(Visit&& visit) const {
        for (std::size_t w = 0; w < words_.size(); ++w) {
            for (std::uint64_t rest = words_[w]; rest != 0; rest &= rest - 1) {
                const int index = static_cast<int>(w * 64) + std::countr_zero(rest);
                visit((CardMask{1} << (index / CARD_COUNT)) | (CardMask{1} << (index % CARD_COUNT)));
            }
        }
    }

private:
    static std::size_t index_of(CardMask mask) noexcept {
        const auto high = static_cast<std::size_t>(63 - std::countl_zero(mask));
        const auto low = static_cast<std::size_t>(std::countr_zero(mask));
        return high * CARD_COUNT + low;
    }

    std::array<std::uint64_t, (CARD_COUNT * CARD_COUNT + 63) / 64> words_{};
};

// Reads the class at the start of text ("AKs", "kq", "77"); characters after
// the ones read are ignored. Throws invalid_argument.
StartingHandClass read_starting_hand_class(std::string_view text);

// Adds the combos of a hand text in class notation (single class, '+' form
// or '-' span) to combos. Throws invalid_argument on bad notation.
void add_class_notation(std::string_view hand, HoldemComboSet& combos);

}  // namespace ruvok
