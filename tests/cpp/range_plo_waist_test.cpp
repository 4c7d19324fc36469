// The PLO notation through the waist: statuses, messages, handles and combo lists.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "waist/ruvok.h"

namespace {

// Game code passed to the C interface; ruvok_range_game must report the same value back.
constexpr int32_t PLO = 1;

struct CreateCase {
    std::string text;
    int32_t status;
    std::string message;  // empty on success
    int32_t size;         // combos on success
};

class RangePloWaist : public ::testing::TestWithParam<CreateCase> {};

// A status other than RUVOK_OK must null the handle and leave the parser's exact message in
// ruvok_last_error.
TEST_P(RangePloWaist, CreatesOrReportsTheParserMessage) {
    const CreateCase& c = GetParam();
    // Starting from a non-null value proves that failure writes nullptr rather than just leaving
    // the pointer alone.
    ruvok_range_t range = reinterpret_cast<ruvok_range_t>(&range);  // must be overwritten
    ASSERT_EQ(ruvok_range_create_from_string(&range, c.text.c_str(), PLO), c.status);
    if (c.status != RUVOK_OK) {
        EXPECT_EQ(range, nullptr);
        EXPECT_EQ(ruvok_last_error(), c.message);
        return;
    }
    ASSERT_NE(range, nullptr);
    int32_t size = -1, game = -1;
    EXPECT_EQ(ruvok_range_size(range, &size), RUVOK_OK);
    EXPECT_EQ(ruvok_range_game(range, &game), RUVOK_OK);
    EXPECT_EQ(size, c.size);
    EXPECT_EQ(game, PLO);
    ruvok_range_destroy(range);
}

// "****" yields every 4-card hand, C(52,4) = 270725. The control byte 0x1f appears escaped as \x1F
// both in the quoted item and in the character report.
INSTANTIATE_TEST_SUITE_P(
    Texts, RangePloWaist,
    ::testing::Values(
        CreateCase{"AA**ds, JJ**+", RUVOK_OK, "", 27628}, CreateCase{"****", RUVOK_OK, "", 270725},
        CreateCase{"AA", RUVOK_INVALID_ARGUMENT,
                   "PLO range item \"AA\": \"AA\" has 2 rank symbol(s); a rank pattern is exactly 4 symbols; pad the "
                   "unknown cards with '*' (e.g. \"AA\" -> \"AA**\")",
                   0},
        CreateCase{"", RUVOK_INVALID_ARGUMENT,
                   "PLO range: item 1 is empty; items are separated by ',' and every item must hold a hand, pattern "
                   "or progression",
                   0},
        CreateCase{"AA**\x1f", RUVOK_INVALID_ARGUMENT,
                   "PLO range item \"AA**\\x1F\": unexpected character '\\x1F'; a PLO item is 4 rank symbols ('2'-'9', "
                   "'T', 'J', 'Q', 'K', 'A' or '*') with an optional \"ds\" / \"ss\" / \"r\" suit suffix, an exact "
                   "4-card hand (e.g. \"AsAdKhKc\"), or a progression (e.g. \"JJ**+\", \"JT98-8765\")",
                   0}));

// Two calls: null buffers with capacity 0 ask only for the total, then buffers of that size are
// filled.
TEST(RangePloWaistCombos, ListsMasksAndWeightsInAscendingOrder) {
    ruvok_range_t range = nullptr;
    ASSERT_EQ(ruvok_range_create_from_string(&range, "AsAdKhKc:0.5, 2c3c4c5c, AAKK:0.5", PLO), RUVOK_OK);
    int32_t total = 0;
    ASSERT_EQ(ruvok_range_combos(range, &total, nullptr, nullptr, 0), RUVOK_OK);
    // AAKK gives 6 x 6 = 36 hands. AsAdKhKc is one of them and is counted once, and 2c3c4c5c adds
    // one more, giving 37.
    ASSERT_EQ(total, 37);
    std::vector<uint64_t> masks(37);
    std::vector<double> weights(37);
    ASSERT_EQ(ruvok_range_combos(range, &total, masks.data(), weights.data(), 37), RUVOK_OK);
    // Card ids put 2c to 5c on bits 0 to 3.
    EXPECT_EQ(masks.front(), 0xFULL);  // 2c3c4c5c, the lowest mask of all
    EXPECT_EQ(weights.front(), 1.0);
    for (std::size_t i = 1; i < masks.size(); ++i) {
        EXPECT_LT(masks[i - 1], masks[i]);
        EXPECT_EQ(weights[i], 0.5);
    }
    ruvok_range_destroy(range);
}

}  // namespace
