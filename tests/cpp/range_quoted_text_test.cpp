// Caller text in range messages: quoted whole when short, cut and marked when long.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/range/quoted_text.h"
#include "engine/range/range.h"

using namespace ruvok;

// Past QUOTE_LIMIT bytes the text is cut and the full byte count is appended with thousands
// separators. "(201 characters)" for limit+1 means QUOTE_LIMIT is 200.
TEST(RangeQuotedText, CutsOnlyPastTheLimit) {
    const std::string limit(QUOTE_LIMIT, 'x');
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"", ""},
        {"AKx", "AKx"},
        {limit, limit},
        {limit + "y", limit + "... (201 characters)"},
        {limit + std::string(12345678 - QUOTE_LIMIT, 'z'), limit + "... (12,345,678 characters)"},
        {limit + std::string(1000000 - QUOTE_LIMIT, 'z'), limit + "... (1,000,000 characters)"},
        // A two-byte character across the limit is left out whole.
        {limit.substr(1) + "\xc3\xa9" + "z", limit.substr(1) + "... (202 characters)"},
    };
    // In the two-byte case, 199 x's plus the 2-byte character would need 201 bytes, so the
    // character is dropped and 199 bytes remain. The count 202 (199 + 2 + 1) shows lengths are
    // counted in bytes.
    for (const Case& c : cases) EXPECT_EQ(excerpt(c.text), c.expected) << c.text.size();
}

// A multi-megabyte item must still produce a message of bounded length, because each quoted piece
// is excerpted.
TEST(RangeQuotedText, ParserMessagesStayShortForHugeItems) {
    const std::string huge = std::string(3'000'000, '9');
    struct Case {
        GameType game;
        std::string text;
        std::string expected;
    };
    // The Hold'em cases quote the whole item or just the weight text. The PLO message quotes both
    // the item (3,000,006 bytes) and its weight text "x..." (3,000,001 bytes), each cut at the
    // limit on its own.
    const Case cases[] = {
        {GameType::Holdem, "AK" + huge,
         "non-pair starting hand must end with 's' or 'o': AK" + huge.substr(0, QUOTE_LIMIT - 2) +
             "... (3,000,002 characters)"},
        {GameType::Holdem, "AA:1" + std::string(3'000'000, '0'),
         "range weight is out of the representable range: 1" + std::string(QUOTE_LIMIT - 1, '0') +
             "... (3,000,001 characters)"},
        {GameType::Plo, "AA**:x" + huge,
         "PLO range item \"AA**:x" + huge.substr(0, QUOTE_LIMIT - 6) + "... (3,000,006 characters)\": \"x" +
             huge.substr(0, QUOTE_LIMIT - 1) +
             "... (3,000,001 characters)\" is not a number; ':' here is a weight separator; boolean AND is not "
             "supported in v0.1 (write e.g. \"AA**:0.5\", weight in (0.0, 1.0])"},
    };
    for (const Case& c : cases) {
        try {
            Range::from_string(c.text, c.game);
            ADD_FAILURE() << "no error for " << c.expected;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.expected);
        }
    }
}
