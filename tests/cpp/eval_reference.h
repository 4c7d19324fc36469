#pragma once

// Helpers shared by the evaluation tests: card texts to masks, checks of
// thrown errors, and a slow, plainly written five-card evaluator used as an
// independent reference for the fast one.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/cards/card.h"
#include "engine/cards/mask.h"

namespace ruvok::test {

// "Ah Kh 2c" to the ids in order.
inline std::vector<std::uint8_t> ids_of(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::uint8_t> ids;
    for (std::string card; in >> card;) ids.push_back(card_from_string(card));
    return ids;
}

inline CardMask mask_of(const std::string& text) { return cards_to_mask(ids_of(text)); }

// The 52 ids in a random order.
inline std::array<int, 52> shuffled_deck(std::mt19937_64& rng) {
    std::array<int, 52> deck{};
    std::iota(deck.begin(), deck.end(), 0);
    std::shuffle(deck.begin(), deck.end(), rng);
    return deck;
}

// The mask of the ids deck[from] .. deck[from + count - 1].
inline CardMask mask_of_ids(const std::array<int, 52>& deck, std::size_t from, std::size_t count) {
    CardMask mask = 0;
    for (std::size_t i = from; i < from + count; ++i) mask |= CardMask{1} << deck[i];
    return mask;
}

// Runs call and checks that it throws exactly Error with exactly message.
template <class Error, class Call>
void expect_error(Call&& call, const std::string& message) {
    try {
        call();
        ADD_FAILURE() << "no error, expected \"" << message << "\"";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), message);
        EXPECT_EQ(typeid(e), typeid(Error)) << "for \"" << message << "\"";
    } catch (const std::exception& e) {
        ADD_FAILURE() << "wrong error kind " << typeid(e).name() << ": " << e.what();
    }
}

// The value of exactly five cards, worked out the way a person would: count
// the ranks, order the groups by size then rank, look for a flush and a
// straight, and write category and ranks into the nibbles.
inline std::uint32_t reference_five(const std::array<std::uint8_t, 5>& ids) {
    std::array<int, 15> count{};
    bool flush = true;
    for (const std::uint8_t id : ids) {
        ++count[static_cast<std::size_t>(rank_of(id))];
        flush = flush && suit_of(id) == suit_of(ids[0]);
    }
    std::vector<std::pair<int, int>> groups;  // (size, rank), largest first
    for (int rank = 14; rank >= 2; --rank) {
        if (count[static_cast<std::size_t>(rank)] > 0) groups.emplace_back(count[static_cast<std::size_t>(rank)], rank);
    }
    std::stable_sort(groups.begin(), groups.end(), [](auto a, auto b) { return a.first > b.first; });

    int straight_top = 0;
    if (groups.size() == 5) {
        if (groups.front().second - groups.back().second == 4) straight_top = groups.front().second;
        if (groups.front().second == 14 && groups[1].second == 5) straight_top = 5;  // A-5-4-3-2
    }
    int category = 1;
    if (straight_top != 0 && flush) {
        category = 9;
    } else if (groups[0].first == 4) {
        category = 8;
    } else if (groups[0].first == 3 && groups[1].first == 2) {
        category = 7;
    } else if (flush) {
        category = 6;
    } else if (straight_top != 0) {
        category = 5;
    } else if (groups[0].first == 3) {
        category = 4;
    } else if (groups[0].first == 2 && groups[1].first == 2) {
        category = 3;
    } else if (groups[0].first == 2) {
        category = 2;
    }
    std::uint32_t value = static_cast<std::uint32_t>(category) << 20;
    if (category == 5 || category == 9) return value | static_cast<std::uint32_t>(straight_top) << 16;
    int nibble = 4;
    for (const auto& group : groups) value |= static_cast<std::uint32_t>(group.second) << (4 * nibble--);
    return value;
}

// Best five-card value among all five-card subsets of 5 to 7 cards.
inline std::uint32_t reference_best(CardMask mask) {
    const std::vector<int> ids = mask_to_ids(mask);
    const std::size_t n = ids.size();
    std::uint32_t best = 0;
    std::vector<bool> chosen(n, false);
    std::fill(chosen.end() - 5, chosen.end(), true);
    do {
        std::array<std::uint8_t, 5> hand{};
        std::size_t k = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (chosen[i]) hand[k++] = static_cast<std::uint8_t>(ids[i]);
        }
        best = std::max(best, reference_five(hand));
    } while (std::next_permutation(chosen.begin(), chosen.end()));
    return best;
}

}  // namespace ruvok::test
