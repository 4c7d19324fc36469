/*
 * Tests category_name and describe_hand. Category numbers 1 to 9 must map to poker hand names, and
 * every other byte must map to "Unknown". A description is the name followed by the first
 * kicker_count kickers, printed in brackets as decimal numbers. A count above five must raise
 * invalid_argument with an exact message.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/eval/describe.h"
#include "tests/cpp/eval_reference.h"

namespace ruvok {
namespace {

TEST(Describe, CategoryNames) {
    // The index is the category byte, and the vector runs one past Straight Flush, so both 0 and
    // 10 are checked to give "Unknown".
    const std::vector<std::string> names = {"Unknown",         "High Card",      "One Pair", "Two Pair",
                                            "Three of a Kind", "Straight",       "Flush",    "Full House",
                                            "Four of a Kind",  "Straight Flush", "Unknown"};
    for (std::size_t category = 0; category < names.size(); ++category) {
        EXPECT_EQ(category_name(static_cast<std::uint8_t>(category)), names[category]);
    }
    EXPECT_EQ(category_name(255), "Unknown");
}

TEST(Describe, NameThenTheCountedKickers) {
    struct Case {
        UnpackedHandValue value;
        const char* text;
    };
    // Only the counted kickers print. High Card over {14,13,9,7,4} with count 2 gives "[14 13]",
    // and a count of 0 drops the brackets entirely.
    const std::vector<Case> cases = {
        {{2, {14, 13, 9, 5, 0}, 4}, "One Pair [14 13 9 5]"},
        {{5, {6, 0, 0, 0, 0}, 1}, "Straight [6]"},
        {{9, {14, 0, 0, 0, 0}, 1}, "Straight Flush [14]"},
        {{7, {7, 13, 0, 0, 0}, 2}, "Full House [7 13]"},
        {{6, {14, 13, 9, 7, 4}, 0}, "Flush"},              // no count, no brackets
        {{1, {14, 13, 9, 7, 4}, 2}, "High Card [14 13]"},  // only the counted ones
        {{0, {3, 0, 0, 0, 0}, 1}, "Unknown [3]"},
        {{10, {0, 0, 0, 0, 0}, 0}, "Unknown"},
        {{1, {255, 0, 7, 0, 0}, 5}, "High Card [255 0 7 0 0]"},  // bytes print as numbers
    };
    for (const Case& c : cases) EXPECT_EQ(describe_hand(c.value), c.text);
}

TEST(Describe, MoreThanFiveKickersIsRefused) {
    test::expect_error<std::invalid_argument>(
        [] {
            // A count of six is one more than the five kicker slots hold.
            describe_hand({1, {2, 3, 4, 5, 6}, 6});
        },
        "describe_hand: kicker_count must be at most 5");
}

}  // namespace
}  // namespace ruvok
