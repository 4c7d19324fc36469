/*
 * Exercises the Range model: the default range, the full range of each game and its order, and the
 * check that every supplied combo has the game's card count. It also covers the text form of a
 * card mask and dead-card filtering in total_weight and valid_combos. A card id is a bit position
 * in a CardMask; expected texts such as mask_of({0, 1, 2}) -> "2c3c4c" show that combos print from
 * the lowest id up. The parameterised suites define PrintTo so that gtest names each instance by
 * its game or message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/cards/card.h"
#include "engine/range/range.h"

namespace ruvok {
namespace {

// Sets bit id for each listed id; ids must be below 64 or the shift is undefined.
CardMask mask_of(std::initializer_list<int> ids) {
    CardMask mask = 0;
    for (int id : ids) mask |= CardMask{1} << id;
    return mask;
}

// Reads two characters per card, so the text must have even length and hold only card tokens; the
// id returned by card_from_string becomes the bit position.
CardMask mask_of_text(const std::string& cards) {
    CardMask mask = 0;
    for (std::size_t i = 0; i < cards.size(); i += 2) mask |= CardMask{1} << card_from_string(cards.substr(i, 2));
    return mask;
}

// Passes only when call throws std::invalid_argument whose what() equals message. If call returns
// normally, FAIL() records a fatal failure and returns from this helper. Other exception types
// propagate.
void expect_invalid_argument(const std::function<void()>& call, const std::string& message) {
    try {
        call();
        FAIL() << "expected invalid_argument: " << message;
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(e.what(), message);
    }
}

// A default-constructed Range has no combos, is a Hold'em range, and has total weight 0.
TEST(RangeModel, DefaultRangeIsEmptyHoldem) {
    const Range range;
    EXPECT_TRUE(range.empty());
    EXPECT_EQ(range.size(), 0u);
    EXPECT_EQ(range.game(), GameType::Holdem);
    EXPECT_EQ(range.total_weight(), 0.0);
}

// The cast to 7 checks that a GameType value outside the enumerators is named "Hold'em".
TEST(RangeModel, GameNamesAndCardCounts) {
    EXPECT_EQ(game_name(GameType::Holdem), "Hold'em");
    EXPECT_EQ(game_name(GameType::Plo), "PLO");
    EXPECT_EQ(game_name(static_cast<GameType>(7)), "Hold'em");
    EXPECT_EQ(hole_card_count(GameType::Holdem), 2);
    EXPECT_EQ(hole_card_count(GameType::Plo), 4);
}

// Expected shape of Range::all for one game: the combo count, the cards per combo, and the masks
// at index 0, index 1 and the last index.
struct AllCase {
    GameType game;
    std::size_t size;
    int cards;
    CardMask first;
    CardMask second;
    CardMask last;
};

// Prints only the game name, so each instance gets a readable label instead of a byte dump of the
// struct.
void PrintTo(const AllCase& c, std::ostream* os) { *os << (c.game == GameType::Plo ? "PLO" : "Hold'em"); }

class RangeAll : public ::testing::TestWithParam<AllCase> {};

// The size check gives C(52,2)=1326 or C(52,4)=270725. Every mask has the right card count and
// lies inside the deck. Sorting a copy and calling adjacent_find rules out repeats. Together these
// mean every hand appears exactly once, with weight 1.0.
TEST_P(RangeAll, HoldsEveryComboOnceInTheStatedOrder) {
    const AllCase& c = GetParam();
    const Range range = Range::all(c.game);
    ASSERT_EQ(range.size(), c.size);
    EXPECT_EQ(range.game(), c.game);
    const auto combos = range.combos();
    EXPECT_EQ(combos.front().mask, c.first);
    EXPECT_EQ(combos[1].mask, c.second);
    EXPECT_EQ(combos.back().mask, c.last);
    std::vector<CardMask> masks;
    for (const Combo& combo : combos) {
        EXPECT_EQ(std::popcount(combo.mask), c.cards);
        EXPECT_EQ(combo.mask & ~FULL_DECK_MASK, 0u);
        EXPECT_EQ(combo.weight, 1.0);
        masks.push_back(combo.mask);
    }
    std::sort(masks.begin(), masks.end());
    EXPECT_EQ(std::adjacent_find(masks.begin(), masks.end()), masks.end()) << "a mask repeats";
}

// The first two masks fix the ordering direction: Hold'em goes {0,1} then {0,2}, and PLO goes
// {0,1,2,3} then {0,1,2,4}.
INSTANTIATE_TEST_SUITE_P(Games, RangeAll,
                         ::testing::Values(AllCase{GameType::Holdem, 1326, 2, mask_of({0, 1}), mask_of({0, 2}),
                                                   mask_of({50, 51})},
                                           AllCase{GameType::Plo, 270725, 4, mask_of({0, 1, 2, 3}),
                                                   mask_of({0, 1, 2, 4}), mask_of({48, 49, 50, 51})}));

// Walks (i, j) pairs with i < j in nested order, so the combo at index k is the k-th pair. For
// example, card 0 pairs with ids 1..51 at indices 0..50, so index 51 is {1, 2}.
TEST(RangeModel, HoldemFullRangeFollowsTheLowCardFirstOrder) {
    const Range full = Range::all(GameType::Holdem);
    const auto combos = full.combos();
    std::size_t k = 0;
    for (int i = 0; i < 51; ++i) {
        for (int j = i + 1; j < 52; ++j) ASSERT_EQ(combos[k++].mask, mask_of({i, j}));
    }
}

// A strictly increasing sequence both fixes the order and proves no mask repeats.
TEST(RangeModel, PloFullRangeIsInAscendingMaskOrder) {
    const Range full = Range::all(GameType::Plo);
    const auto combos = full.combos();
    for (std::size_t i = 1; i < combos.size(); ++i) ASSERT_LT(combos[i - 1].mask, combos[i].mask);
}

// Combos given to the Range constructor, the game, and the exact message expected for the first
// combo with the wrong card count.
struct CardCountCase {
    std::vector<CardMask> masks;
    GameType game;
    std::string message;
};

void PrintTo(const CardCountCase& c, std::ostream* os) { *os << c.message; }

class RangeCardCount : public ::testing::TestWithParam<CardCountCase> {};

// Every combo gets weight 1.0, so only a card count can cause the throw.
TEST_P(RangeCardCount, RejectsTheFirstComboWithTheWrongCardCount) {
    const CardCountCase& c = GetParam();
    std::vector<Combo> combos;
    for (CardMask mask : c.masks) combos.push_back({mask, 1.0});
    expect_invalid_argument([&] { Range(combos, c.game); }, c.message);
}

// The first case puts a valid pair before the 3-card mask and a 1-card mask after it, so the
// message must name 2c3c4c. A mask with a bit at 52 or above prints as '#' plus its decimal value:
// bit 60 is 2^60 = 1152921504606846976, and all 64 bits give 2^64-1. The empty mask prints as
// nothing, which leaves two spaces after "combo".
INSTANTIATE_TEST_SUITE_P(
    Cases, RangeCardCount,
    ::testing::Values(
        CardCountCase{{mask_of({0, 1}), mask_of({0, 1, 2}), mask_of({5})},
                      GameType::Holdem,
                      "Range: combo 2c3c4c has 3 cards, expected 2 for this GameType"},
        CardCountCase{{mask_of({0, 1})}, GameType::Plo, "Range: combo 2c3c has 2 cards, expected 4 for this GameType"},
        CardCountCase{{CardMask{1} << 60},
                      GameType::Holdem,
                      "Range: combo #1152921504606846976 has 1 cards, expected 2 for this GameType"},
        CardCountCase{{0}, GameType::Holdem, "Range: combo  has 0 cards, expected 2 for this GameType"},
        CardCountCase{{~CardMask{0}},
                      GameType::Plo,
                      "Range: combo #18446744073709551615 has 64 cards, expected 4 for this GameType"}));

// The constructor keeps duplicates, zero and negative weights, and bits outside the deck. Only the
// card count is checked, and AsAh and the two high bits each have 2 cards.
TEST(RangeModel, SuppliedListIsKeptAsIs) {
    const CardMask aces = mask_of_text("AsAh");
    const CardMask high_bits = (CardMask{1} << 60) | (CardMask{1} << 61);
    const std::vector<Combo> combos = {{aces, 0.0}, {aces, -2.0}, {high_bits, 3.5}};
    const Range range(combos, GameType::Holdem);
    EXPECT_EQ(range.size(), 3u);
    EXPECT_EQ(std::vector<Combo>(range.combos().begin(), range.combos().end()), combos);
}

// Cards print in ascending id order whatever order they were written in, so "As2c" prints as
// "2cAs". Any bit at 52 or above makes the whole mask print as '#' plus its decimal value, e.g.
// 2^52 + 1 = 4503599627370497.
TEST(RangeModel, ComboText) {
    const std::vector<std::pair<CardMask, std::string>> cases = {
        {mask_of_text("As2c"), "2cAs"},
        {mask_of_text("KdKc"), "KcKd"},
        {mask_of_text("AsAdKhKc"), "KcAdKhAs"},
        {0, ""},
        {CardMask{1} << 60, "#1152921504606846976"},
        {(CardMask{1} << 52) | 1, "#4503599627370497"},
    };
    for (const auto& [mask, text] : cases) EXPECT_EQ(combo_text(mask), text) << mask;
}

// A combo counts as dead when it shares any card with the dead mask. Duplicates count separately:
// the total is 0.5 + 1.0 + 0.25 = 1.75. Ah removes both AsAh entries, leaving 1.0, and Kh removes
// only KsKh. valid_combos keeps the stored order, and a zero dead mask keeps every combo.
TEST(RangeModel, ValidCombosAndTotalWeightSkipDeadCards) {
    const CardMask first = mask_of_text("AsAh");
    const CardMask second = mask_of_text("KsKh");
    const Range range({{first, 0.5}, {second, 1.0}, {first, 0.25}}, GameType::Holdem);
    EXPECT_EQ(range.total_weight(), 1.75);
    EXPECT_EQ(range.total_weight(mask_of_text("Ah")), 1.0);
    EXPECT_EQ(range.total_weight(FULL_DECK_MASK), 0.0);
    const std::vector<Combo> live = range.valid_combos(mask_of_text("Kh"));
    EXPECT_EQ(live, (std::vector<Combo>{{first, 0.5}, {first, 0.25}}));
    EXPECT_TRUE(range.valid_combos(FULL_DECK_MASK).empty());
    const std::vector<Combo> all_live = range.valid_combos(0);
    EXPECT_EQ(all_live, std::vector<Combo>(range.combos().begin(), range.combos().end()));
}

}  // namespace
}  // namespace ruvok
