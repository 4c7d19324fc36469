/*
 * Exercises the card-level C calls of the waist. Each call reports failure through a status and a
 * per-thread message, read back with ruvok_last_error, and writes its outputs through pointer
 * arguments. The failure tests run table-driven cases through expect_failures, which calls each
 * lambda and then compares the stored message. The success tests trace card ids and 64-bit masks.
 * The ids fit id = suit * 13 + rank - 2, with rank 14 for the ace, and bit n of a mask stands for
 * card id n.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "waist/ruvok.h"

namespace {

// A waist call that fails with status -1, and the message it leaves.
struct FailureCase {
    const char* message;
    // Each lambda captures the test's locals by reference, so the outputs it writes land in
    // variables the test checks afterward.
    std::function<int32_t()> call;
};

// Runs the cases in order and checks the message right after each call, because the next failing
// call replaces the stored text.
void expect_failures(const std::vector<FailureCase>& cases) {
    for (const FailureCase& c : cases) {
        // Streams the expected message as context, so a wrong status names its case.
        EXPECT_EQ(c.call(), RUVOK_INVALID_ARGUMENT) << c.message;
        EXPECT_STREQ(ruvok_last_error(), c.message);
    }
}

TEST(WaistCards, NullAndCountChecksReportTheFunctionAndParameter) {
    uint8_t id = 0;
    int32_t value = 0;
    uint64_t mask = 0;
    const uint8_t ids[2] = {1, 2};
    // Several cases pin the order of checks. With every pointer NULL, ruvok_card_from_string names
    // text before out_id. ruvok_cards_to_mask names out_mask before the count.
    // ruvok_try_cards_text_to_mask names out_mask, then out_found, then text.
    expect_failures({
        {"ruvok_card_from_string: text must not be NULL", [&] { return ruvok_card_from_string(nullptr, nullptr); }},
        {"ruvok_card_from_string: out_id must not be NULL", [&] { return ruvok_card_from_string("As", nullptr); }},
        {"ruvok_card_from_id: out_id must not be NULL", [&] { return ruvok_card_from_id(nullptr, 3); }},
        {"ruvok_card_from_rank_suit: out_id must not be NULL",
         [&] { return ruvok_card_from_rank_suit(nullptr, 1, 9); }},
        {"ruvok_card_to_string: out_length must not be NULL",
         [&] { return ruvok_card_to_string(nullptr, 1, nullptr, 0); }},
        {"ruvok_card_repr: out_length must not be NULL", [&] { return ruvok_card_repr(nullptr, 1, nullptr, 0); }},
        {"ruvok_try_suit_from_char: out_suit must not be NULL",
         [&] { return ruvok_try_suit_from_char(nullptr, nullptr, 's'); }},
        {"ruvok_try_suit_from_char: out_found must not be NULL",
         [&] { return ruvok_try_suit_from_char(&value, nullptr, 's'); }},
        {"ruvok_card_to_mask: out_mask must not be NULL", [&] { return ruvok_card_to_mask(nullptr, 255); }},
        {"ruvok_cards_to_mask: out_mask must not be NULL", [&] { return ruvok_cards_to_mask(nullptr, -1, nullptr); }},
        {"ruvok_cards_to_mask: count must not be negative", [&] { return ruvok_cards_to_mask(&mask, -1, ids); }},
        {"ruvok_cards_to_mask: ids must not be NULL when count > 0",
         [&] { return ruvok_cards_to_mask(&mask, 2, nullptr); }},
        {"ruvok_mask_to_ids: out_total must not be NULL", [&] { return ruvok_mask_to_ids(nullptr, 1, nullptr, 0); }},
        {"ruvok_try_cards_text_to_mask: out_mask must not be NULL",
         [&] { return ruvok_try_cards_text_to_mask(nullptr, nullptr, nullptr); }},
        {"ruvok_try_cards_text_to_mask: out_found must not be NULL",
         [&] { return ruvok_try_cards_text_to_mask(&mask, nullptr, nullptr); }},
        {"ruvok_try_cards_text_to_mask: text must not be NULL",
         [&] { return ruvok_try_cards_text_to_mask(&mask, &value, nullptr); }},
    });
    EXPECT_EQ(id, 0);
    // mask was passed to the failing cards_to_mask and text-to-mask calls, so staying zero shows
    // that argument failures write nothing.
    EXPECT_EQ(mask, 0U);
}

// These messages come from the engine and carry no waist function prefix, unlike the NULL checks
// above, yet they still arrive as RUVOK_INVALID_ARGUMENT.
TEST(WaistCards, EngineFailuresArriveAsInvalidArgument) {
    uint8_t id = 7;
    uint64_t mask = 5;
    // 99 is past the last card id 51, so the whole list is refused even though its first id is
    // valid.
    const uint8_t with_junk[2] = {1, 99};
    expect_failures({
        {"Card string must be 2 characters", [&] { return ruvok_card_from_string("10s", &id); }},
        {"Invalid rank char", [&] { return ruvok_card_from_string("xx", &id); }},
        {"Invalid suit char", [&] { return ruvok_card_from_string("Ax", &id); }},
        {"Invalid rank or suit", [&] { return ruvok_card_from_rank_suit(&id, 15, 0); }},
        {"Invalid rank or suit", [&] { return ruvok_card_from_rank_suit(&id, 2, -1); }},
        {"card_to_mask: invalid Card id", [&] { return ruvok_card_to_mask(&mask, 255); }},
        {"card_to_mask: invalid Card id", [&] { return ruvok_card_to_mask(&mask, 52); }},
        {"cards_to_mask: invalid Card id", [&] { return ruvok_cards_to_mask(&mask, 2, with_junk); }},
    });
    // Outputs are written only on success.
    EXPECT_EQ(id, 7);
    // 5 is a nonzero starting value, so an unchanged mask proves the failed mask calls left it
    // alone.
    EXPECT_EQ(mask, 5U);
}

TEST(WaistCards, SuccessfulConversions) {
    uint8_t id = 0;
    // Case is ignored here: 'a' and 'S' read as the ace of spades, id 3 * 13 + 14 - 2 = 51.
    ASSERT_EQ(ruvok_card_from_string("aS", &id), RUVOK_OK);
    EXPECT_EQ(id, 51);
    // Ids 0 through 51 pass through unchanged, and the larger ids tried here, 52 and 255, both
    // come back as 255.
    for (const auto& [in, out] : {std::pair<uint8_t, uint8_t>{51, 51}, {52, 255}, {255, 255}, {0, 0}}) {
        ASSERT_EQ(ruvok_card_from_id(&id, in), RUVOK_OK);
        EXPECT_EQ(id, out);
    }
    ASSERT_EQ(ruvok_card_from_rank_suit(&id, 10, 1), RUVOK_OK);
    // Rank 10 with suit 1 gives 1 * 13 + 10 - 2 = 21.
    EXPECT_EQ(id, 21);

    int32_t suit = -1, found = -1;
    ASSERT_EQ(ruvok_try_suit_from_char(&suit, &found, 'H'), RUVOK_OK);
    EXPECT_EQ(suit, 2);
    EXPECT_EQ(found, 1);
    ASSERT_EQ(ruvok_try_suit_from_char(&suit, &found, 'x'), RUVOK_OK);
    // An unknown char still returns RUVOK_OK; the miss is reported through found = 0, with suit
    // set to 0.
    EXPECT_EQ(suit, 0);
    EXPECT_EQ(found, 0);

    uint64_t mask = 1;
    // A zero count needs no ids array and clears the mask.
    ASSERT_EQ(ruvok_cards_to_mask(&mask, 0, nullptr), RUVOK_OK);
    EXPECT_EQ(mask, 0U);
    const uint8_t ids[3] = {0, 0, 13};
    ASSERT_EQ(ruvok_cards_to_mask(&mask, 3, ids), RUVOK_OK);
    // Duplicate ids collapse into one bit: ids 0 and 13 give 1 + 8192 = 8193.
    EXPECT_EQ(mask, 8193U);
    // card_to_mask replaces the mask rather than adding to it: only bit 51 remains.
    ASSERT_EQ(ruvok_card_to_mask(&mask, 51), RUVOK_OK);
    EXPECT_EQ(mask, 1ULL << 51);
}

TEST(WaistCards, CardTextToMaskReportsWhetherItWasFound) {
    uint64_t mask = 7;
    int32_t found = 7;
    // Cards may be separated by a space and the rank may be lowercase: As is bit 51 and ks is bit
    // 50.
    ASSERT_EQ(ruvok_try_cards_text_to_mask(&mask, &found, "As ks"), RUVOK_OK);
    EXPECT_EQ(mask, (uint64_t{1} << 51) | (uint64_t{1} << 50));
    EXPECT_EQ(found, 1);
    // A repeated card is reported as not found, and the mask is cleared to 0 rather than left at
    // its last value.
    ASSERT_EQ(ruvok_try_cards_text_to_mask(&mask, &found, "AsAs"), RUVOK_OK);
    EXPECT_EQ(mask, 0U);
    EXPECT_EQ(found, 0);
}

TEST(WaistCards, ReprTexts) {
    char text[64];
    int32_t length = 0;
    ASSERT_EQ(ruvok_card_repr(&length, 51, text, 64), RUVOK_OK);
    // The reported length counts characters without the terminator: "<Card As>" is 9.
    EXPECT_EQ(length, 9);
    EXPECT_STREQ(text, "<Card As>");
    // An id outside 0..51, 77 here, is written as Invalid rather than refused.
    ASSERT_EQ(ruvok_card_repr(&length, 77, text, 64), RUVOK_OK);
    EXPECT_EQ(length, 14);
    EXPECT_STREQ(text, "<Card Invalid>");
    ASSERT_EQ(ruvok_card_to_string(&length, 77, text, 64), RUVOK_OK);
    EXPECT_STREQ(text, "Invalid");
}

}  // namespace
