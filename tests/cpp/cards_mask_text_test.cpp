/*
 * Tests how masks print as text. write_mask_text writes into a buffer sized by mask_text_size and
 * returns the end pointer. Cards are ordered by rank, highest first, and within a rank by suit s,
 * h, d, c. The C entry ruvok_masks_to_texts joins the texts of many masks end to end and always
 * reports the full length. It copies what fits with a terminator and refuses bad arguments before
 * writing anything.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/cards/card.h"
#include "engine/cards/mask.h"
#include "engine/cards/mask_text.h"
#include "waist/ruvok.h"

namespace {

using namespace ruvok;

std::string mask_text(CardMask mask) {
    // Pre-filled with '?' so any byte left unwritten would show. The end-pointer check proves that
    // the size and the writer agree.
    std::string text(mask_text_size(mask), '?');
    char* end = write_mask_text(mask, text.data());
    EXPECT_EQ(end, text.data() + text.size());
    return text;
}

// The printed order built another way: ids sorted by rank, then suit, both descending.
std::string sorted_text(std::vector<int> ids) {
    // Orders by rank descending, then by suit descending, independently of write_mask_text.
    std::sort(ids.begin(), ids.end(), [](int a, int b) {
        return rank_of(static_cast<std::uint8_t>(a)) != rank_of(static_cast<std::uint8_t>(b))
                   ? rank_of(static_cast<std::uint8_t>(a)) > rank_of(static_cast<std::uint8_t>(b))
                   : suit_of(static_cast<std::uint8_t>(a)) > suit_of(static_cast<std::uint8_t>(b));
    });
    std::string text;
    for (const int id : ids) text += card_to_string(static_cast<std::uint8_t>(id));
    return text;
}

TEST(MaskText, EveryTwoCardMaskPrintsHighestRankFirst) {
    // Covers all 1,326 two-card masks.
    for (int a = 0; a < CARD_COUNT; ++a) {
        for (int b = a + 1; b < CARD_COUNT; ++b) {
            const CardMask mask = (CardMask{1} << a) | (CardMask{1} << b);
            ASSERT_EQ(mask_text(mask), sorted_text({a, b})) << a << " " << b;
        }
    }
}

TEST(MaskText, WholeDeckEmptyMaskAndHighBits) {
    const std::string deck = mask_text(FULL_DECK_MASK);
    // 52 cards at two characters each give 104.
    EXPECT_EQ(deck.size(), 104U);
    EXPECT_EQ(deck.substr(0, 8), "AsAhAdAc");
    EXPECT_EQ(deck.substr(96), "2s2h2d2c");
    EXPECT_EQ(mask_text(0), "");
    // Every bit above 51 plus bit 0 prints only "2c", so high bits are ignored.
    EXPECT_EQ(mask_text(~FULL_DECK_MASK | 1), "2c");
}

TEST(WaistMasksToTexts, TextsFollowOneAnotherWithTheWholeLength) {
    // Bits 51 and 38 are As and Ah, the empty mask adds nothing, 24 and 10 are Kd and Qc, and bit
    // 0 is 2c: ten characters, with no separators.
    const std::array<uint64_t, 4> masks = {(uint64_t{1} << 51) | (uint64_t{1} << 38), 0,
                                           (uint64_t{1} << 24) | (uint64_t{1} << 10), uint64_t{1}};
    std::array<char, 16> text{};
    int64_t length = -1;
    ASSERT_EQ(ruvok_masks_to_texts(masks.data(), 4, &length, text.data(), 16), RUVOK_OK);
    EXPECT_EQ(length, 10);
    EXPECT_STREQ(text.data(), "AsAhKdQc2c");
}

TEST(WaistMasksToTexts, CopiesWhatFitsAndTerminatesIt) {
    const std::array<uint64_t, 2> masks = {(uint64_t{1} << 51) | (uint64_t{1} << 38), uint64_t{1}};
    // The capacity includes the terminator: capacity c receives c-1 characters and a NUL, and byte
    // c stays '#'. A capacity of 1 gets only the terminator.
    for (const auto& [capacity, expected] :
         std::vector<std::pair<int64_t, std::string>>{{1, ""}, {4, "AsA"}, {5, "AsAh"}, {6, "AsAh2"}, {7, "AsAh2c"}}) {
        std::array<char, 8> text;
        text.fill('#');
        int64_t length = -1;
        ASSERT_EQ(ruvok_masks_to_texts(masks.data(), 2, &length, text.data(), capacity), RUVOK_OK);
        EXPECT_EQ(length, 6);
        EXPECT_STREQ(text.data(), expected.c_str()) << capacity;
        EXPECT_EQ(text[static_cast<std::size_t>(capacity)], '#') << capacity;
    }
    int64_t length = -1;
    // A null text buffer still reports the length. A null masks pointer is allowed when count is
    // 0.
    EXPECT_EQ(ruvok_masks_to_texts(masks.data(), 2, &length, nullptr, 7), RUVOK_OK);
    EXPECT_EQ(length, 6);
    EXPECT_EQ(ruvok_masks_to_texts(nullptr, 0, &length, nullptr, 0), RUVOK_OK);
    EXPECT_EQ(length, 0);
}

TEST(WaistMasksToTexts, RefusesBadArgumentsAndCardsAbove51WritingNothing) {
    // Masks 1 and 2 both have bits above 51, and the message names index 1, the first one. The
    // last case has a valid mask 0 and still writes no text, so every mask is checked before any
    // output.
    const std::array<uint64_t, 3> masks = {1, uint64_t{1} << 52, uint64_t{1} << 63};
    struct Case {
        const char* message;
        const uint64_t* masks;
        int64_t count;
        bool with_length;
    };
    for (const Case& c : {Case{"ruvok_masks_to_texts: count must not be negative", masks.data(), -1, true},
                          Case{"ruvok_masks_to_texts: masks must not be NULL when count > 0", nullptr, 1, true},
                          Case{"ruvok_masks_to_texts: out_length must not be NULL", masks.data(), 1, false},
                          Case{"ruvok_masks_to_texts: mask 1 has bits above 51", masks.data(), 3, true}}) {
        std::array<char, 8> text;
        text.fill('#');
        int64_t length = -1;
        EXPECT_EQ(ruvok_masks_to_texts(c.masks, c.count, c.with_length ? &length : nullptr, text.data(), 8),
                  RUVOK_INVALID_ARGUMENT);
        EXPECT_STREQ(ruvok_last_error(), c.message);
        EXPECT_EQ(length, -1);
        EXPECT_EQ(text[0], '#');
    }
}

}  // namespace
