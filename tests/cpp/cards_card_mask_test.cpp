/*
 * Tests card ids, card text parsing, the rank and suit character tables, the Card value type and
 * the mask helpers. The cases show that an id is suit*13 + (rank-2), with suits c, d, h, s
 * numbered 0 to 3, and that a mask has bit id set for each card. Bad input throws
 * std::invalid_argument with an exact message, which expect_invalid_argument checks.
 * try_cards_text_mask reports failure as an empty optional instead of throwing.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/cards/card.h"
#include "engine/cards/mask.h"

namespace ruvok {
namespace {

// Runs call and checks that it throws invalid_argument with exactly message.
template <class Call>
void expect_invalid_argument(Call&& call, const std::string& message) {
    // A call that returns normally is a failure. Exceptions other than invalid_argument are not
    // caught here and propagate to gtest.
    try {
        call();
        ADD_FAILURE() << "no error, expected \"" << message << "\"";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), message);
    }
}

struct ParseCase {
    std::string text;
    // The expected id, compared with card_from_string's result.
    int id;  // -1 when the parse fails with message
    // The exact text of the expected invalid_argument when id is -1; it is empty when the parse
    // succeeds.
    std::string message;
};

class CardFromString : public ::testing::TestWithParam<ParseCase> {};

// Both characters are case-insensitive. Length is checked before rank, and rank before suit, so
// "xx" reports its rank and a leading space fails on length. "A\0" has length 2 and fails on its
// suit.
TEST_P(CardFromString, ParsesOrReportsTheFirstFailingStep) {
    const ParseCase& c = GetParam();
    if (c.id >= 0) {
        EXPECT_EQ(card_from_string(c.text), c.id);
    } else {
        expect_invalid_argument([&] { card_from_string(c.text); }, c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CardFromString,
                         ::testing::Values(ParseCase{"As", 51, ""}, ParseCase{"as", 51, ""}, ParseCase{"AS", 51, ""},
                                           ParseCase{"aS", 51, ""}, ParseCase{"2c", 0, ""}, ParseCase{"Tc", 8, ""},
                                           ParseCase{"tc", 8, ""}, ParseCase{"Td", 21, ""}, ParseCase{"Ks", 50, ""},
                                           ParseCase{"10s", -1, "Card string must be 2 characters"},
                                           ParseCase{"", -1, "Card string must be 2 characters"},
                                           ParseCase{"A", -1, "Card string must be 2 characters"},
                                           ParseCase{" As", -1, "Card string must be 2 characters"},
                                           ParseCase{"1s", -1, "Invalid rank char"},
                                           ParseCase{"Xs", -1, "Invalid rank char"},
                                           ParseCase{"*s", -1, "Invalid rank char"},
                                           ParseCase{"xx", -1, "Invalid rank char"},
                                           ParseCase{"Ax", -1, "Invalid suit char"},
                                           ParseCase{std::string("A\0", 2), -1, "Invalid suit char"}));

// Every id round-trips through its text, and the text is rank then suit.
TEST(Cards, EveryIdRoundTripsThroughItsText) {
    for (int id = 0; id < CARD_COUNT; ++id) {
        const std::string text = card_to_string(static_cast<std::uint8_t>(id));
        ASSERT_EQ(text.size(), 2U);
        // id % 13 gives the rank index and id / 13 the suit. card_from_rank_suit takes ranks 2 to
        // 14, hence the +2: id 51 is rank 14 ('A') in suit 3 ('s').
        EXPECT_EQ(text[0], RANK_CHARS[static_cast<std::size_t>(id % 13)]);
        EXPECT_EQ(text[1], SUIT_CHARS[static_cast<std::size_t>(id / 13)]);
        EXPECT_EQ(card_from_string(text), id);
        EXPECT_EQ(card_from_rank_suit(id % 13 + 2, id / 13), id);
    }
}

TEST(Cards, RankAndSuitOutsideTheirRangesFail) {
    // Ranks must lie in 2 to 14 and suits in 0 to 3; 0, 1 and 15 fall outside the ranks, -1 and 4
    // outside the suits.
    for (const auto& [rank, suit] : std::vector<std::pair<int, int>>{{1, 0}, {15, 0}, {2, 4}, {2, -1}, {0, 0}}) {
        expect_invalid_argument([&] { card_from_rank_suit(rank, suit); }, "Invalid rank or suit");
    }
    EXPECT_EQ(card_from_rank_suit(14, 3), 51);
}

TEST(Cards, CharacterTables) {
    // Ranks outside 2 to 14 print as '?'. Lookups accept upper and lower case, and 'q' gives rank
    // 12 on the same 2 to 14 scale.
    EXPECT_EQ(rank_to_char(1), '?');
    EXPECT_EQ(rank_to_char(15), '?');
    EXPECT_EQ(rank_to_char(10), 'T');
    EXPECT_EQ(rank_to_char(14), 'A');
    for (const char ch : {'1', '0', '*', 'x'}) EXPECT_FALSE(rank_from_char(ch).found) << ch;
    const CharLookup missing = suit_from_char('x');
    EXPECT_FALSE(missing.found);
    // A failed lookup also holds value 0, which is clubs, so callers must test found before using
    // value.
    EXPECT_EQ(missing.value, 0);
    EXPECT_EQ(suit_from_char('S').value, 3);
    EXPECT_EQ(rank_from_char('q').value, 12);
}

TEST(Cards, TextsOfInvalidIds) {
    EXPECT_EQ(card_to_string(INVALID_ID), "Invalid");
    EXPECT_EQ(card_repr(0), "<Card 2c>");
    EXPECT_EQ(card_repr(51), "<Card As>");
    // Ids from 52 through 254 print the same Invalid text as INVALID_ID.
    for (const int id : {52, 77, 254, 255}) EXPECT_EQ(card_repr(static_cast<std::uint8_t>(id)), "<Card Invalid>");
}

TEST(Cards, CardValueAcceptsCardsAndTheInvalidIdOnly) {
    // The constructor accepts 0 to 51 and INVALID_ID (255) only, and a default Card is not valid.
    // Cards order by id, and the hash is the id itself.
    EXPECT_EQ(Card(51).id(), 51);
    EXPECT_EQ(Card(INVALID_ID).id(), INVALID_ID);
    EXPECT_FALSE(Card().valid());
    EXPECT_LT(Card(0), Card(13));
    EXPECT_EQ(std::hash<Card>{}(Card(42)), 42U);
    for (const int id : {52, 100, 254}) {
        expect_invalid_argument([&] { Card card(static_cast<std::uint8_t>(id)); },
                                "Card id must be 0..51 or INVALID_ID(255)");
    }
}

TEST(Masks, SingleCardMasks) {
    // The single-card mask is 1 << id; ids 52 and 255 throw instead of shifting.
    EXPECT_EQ(card_to_mask(51), CardMask{1} << 51);
    EXPECT_EQ(card_to_mask(0), 1U);
    for (const int id : {52, 255}) {
        expect_invalid_argument([&] { card_to_mask(static_cast<std::uint8_t>(id)); }, "card_to_mask: invalid Card id");
    }
}

TEST(Masks, CardListsToMasks) {
    const std::vector<std::uint8_t> repeated{0, 0, 13};
    // Repeated ids OR into the same bit: ids 0, 0 and 13 give 1 | 8192 = 8193.
    EXPECT_EQ(cards_to_mask(repeated), 8193U);
    EXPECT_EQ(cards_to_mask({}), 0U);
    const std::vector<std::uint8_t> bad{5, 200};
    expect_invalid_argument([&] { cards_to_mask(bad); }, "cards_to_mask: invalid Card id");
}

TEST(Masks, MaskToIdsIsAscendingAndIgnoresHighBits) {
    // An all-ones mask yields exactly the 52 card ids in ascending order, so bits 52 to 63 are
    // dropped.
    const std::vector<int> all = mask_to_ids(~CardMask{0});
    ASSERT_EQ(all.size(), 52U);
    for (int i = 0; i < 52; ++i) EXPECT_EQ(all[static_cast<std::size_t>(i)], i);
    EXPECT_TRUE(mask_to_ids(0).empty());
    EXPECT_TRUE(mask_to_ids(CardMask{1} << 60).empty());
    // Bits 51, 3 and 63 give only the Cards 3 and 51, ascending; bit 63 is dropped.
    const std::vector<Card> cards = mask_to_cards((CardMask{1} << 51) | (CardMask{1} << 3) | (CardMask{1} << 63));
    ASSERT_EQ(cards.size(), 2U);
    EXPECT_EQ(cards[0].id(), 3);
    EXPECT_EQ(cards[1].id(), 51);
}

struct TextMaskCase {
    const char* text;
    std::optional<CardMask> mask;
};

// Ids: 2c = 0, 3c = 1, Kc = 11, Ac = 12, As = 51, Ks = 50.
TEST(Masks, CardTextToMaskOrNothing) {
    const CardMask as_ks = (CardMask{1} << 51) | (CardMask{1} << 50);
    // Spaces, tabs and commas separate cards, and cards may also run together. A repeated card, a
    // partial card, a split card ("A sKs") or a trailing ';' all give nullopt, while blank text
    // gives 0. Cards 2c and 3c give 1 | 2 = 3.
    const TextMaskCase cases[] = {
        {"AsKs", as_ks},         {"as ks", as_ks},       {"AS,\tkS", as_ks},      {" Ks  As ", as_ks},
        {"", CardMask{0}},       {" , ", CardMask{0}},   {"2c3c", CardMask{3}},   {"AsAs", std::nullopt},
        {"AsK", std::nullopt},   {"AsKx", std::nullopt}, {"A sKs", std::nullopt}, {"1c", std::nullopt},
        {"AsKs;", std::nullopt},
    };
    for (const TextMaskCase& c : cases) EXPECT_EQ(try_cards_text_mask(c.text), c.mask) << c.text;
}

}  // namespace
}  // namespace ruvok
