/*
 * Checks the strict Hold'em range reader against the lenient one. Each REJECTED text must throw
 * std::invalid_argument with exactly its listed what() text. Each WELL_FORMED text must parse to
 * the same value as parse_holdem_range. The messages quote only the offending item, not the whole
 * text, as the "KK, AKs-AQsx" and "QQ, KK**" cases show. Range::from_string_strict is also
 * checked: it throws for Hold'em text and passes PLO text through.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/range/holdem_notation.h"
#include "engine/range/range.h"

namespace ruvok {
namespace {

// One rejected input and the full what() text the strict reader must produce for it; both are
// string-literal pointers, so the table can be constexpr.
struct RejectedCase {
    const char* text;
    const char* message;
};

// Each text is one the lenient reading takes in part (or reports without the item).
constexpr RejectedCase REJECTED[] = {
    {"QQ+ AKs", "Hold'em range item \"QQ+ AKs\": items are separated by ','; did you mean \"QQ+, AKs\"?"},
    {"AA KK QQ", "Hold'em range item \"AA KK QQ\": items are separated by ','; did you mean \"AA, KK, QQ\"?"},
    {"JJ-88 77", "Hold'em range item \"JJ-88 77\": items are separated by ','; did you mean \"JJ-88, 77\"?"},
    {"QQ+ AKs : 0.5",
     "Hold'em range item \"QQ+ AKs : 0.5\": items are separated by ','; did you mean \"QQ+, AKs : 0.5\"?"},
    {"QQ+junk", "Hold'em range item \"QQ+junk\": unexpected \"+junk\" after \"QQ\"; did you mean \"QQ+\"?"},
    {"AKsxyz", "Hold'em range item \"AKsxyz\": unexpected \"xyz\" after \"AKs\"; did you mean \"AKs\"?"},
    {"AAs", "Hold'em range item \"AAs\": a pair takes no 's' or 'o'; did you mean \"AA\"?"},
    {"AAo+", "Hold'em range item \"AAo+\": a pair takes no 's' or 'o'; did you mean \"AA\"?"},
    {"KK, AKs-AQsx", "Hold'em range item \"AKs-AQsx\": unexpected \"x\" after \"AQs\"; did you mean \"AQs\"?"},
    {"A2+", "Hold'em range item \"A2+\": '+' after a non-pair needs 's' or 'o'; did you mean \"A2s+, A2o+\"?"},
    {"AQ+", "Hold'em range item \"AQ+\": '+' after a non-pair needs 's' or 'o'; did you mean \"AQs+, AQo+\"?"},
    {"KQ+", "Hold'em range item \"KQ+\": '+' after a non-pair needs 's' or 'o'; did you mean \"KQs+, KQo+\"?"},
    {"AA-KK-QQ", "Hold'em range item \"AA-KK-QQ\": a '-' span has two ends; did you mean \"AA-QQ\"?"},
    {"AA**ds", "Hold'em range item \"AA**ds\": this is PLO notation; did you mean game='plo'?"},
    {"QQ, KK**", "Hold'em range item \"KK**\": this is PLO notation; did you mean game='plo'?"},
    {"JT98+", "Hold'em range item \"JT98+\": this is PLO notation; did you mean game='plo'?"},
    {"AsKsQhJh:0.5", "Hold'em range item \"AsKsQhJh:0.5\": this is PLO notation; did you mean game='plo'?"},
    {"AKs, AsKs", "Hold'em range item \"AsKs\": range contains duplicate combo"},
    {"AKx", "Hold'em range item \"AKx\": non-pair starting hand must end with 's' or 'o': AKx"},
    {"AA:1.5", "Hold'em range item \"AA:1.5\": range weight must be in (0.0, 1.0]"},
    {"Z9", "Hold'em range item \"Z9\": invalid rank char"},
};

// A text that parses without throwing is recorded with ADD_FAILURE, so the loop still runs every
// remaining case. An exception of any other type escapes the loop and fails the test.
TEST(HoldemStrict, RejectsWhatTheLenientReadingTakesInPartNamingTheItemAndTheFix) {
    for (const RejectedCase& c : REJECTED) {
        try {
            parse_holdem_range_strict(c.text);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.text;
        }
    }
}

// Well-formed texts read the same both ways, weights and order included.
constexpr const char* WELL_FORMED[] = {
    "",         " , ",      "QQ+, AKs", "AA:0.5", "JJ - 88",     "A5s-A2s:0.5", "KQs+", "AK",
    "AhKh, KK", "aks, 22+", "K9o-T6o",  "ASKS",   "55-22, A9s+", "AA , KK ,",   "T9s+", "AKs,AKo",
};

// The comparison is on the whole returned value, so any difference in combo order or weight fails.
// The "" and " , " entries require that empty input and empty items are accepted here, not
// rejected.
TEST(HoldemStrict, WellFormedTextReadsAsTheLenientReadingDoes) {
    for (const char* text : WELL_FORMED) {
        EXPECT_EQ(parse_holdem_range_strict(text), parse_holdem_range(text)) << text;
    }
}

// The lenient reading takes "QQ+ AKs" and yields 6 combos, while the strict reading throws. With
// GameType::Plo the strict call must read "AA**ds" to as many combos as from_string does.
TEST(HoldemStrict, RangeReadsStrictlyOnlyWhenAsked) {
    EXPECT_EQ(Range::from_string("QQ+ AKs", GameType::Holdem).size(), 6u);
    EXPECT_THROW(Range::from_string_strict("QQ+ AKs", GameType::Holdem), std::invalid_argument);
    const Range plo = Range::from_string_strict("AA**ds", GameType::Plo);
    EXPECT_EQ(plo.game(), GameType::Plo);
    EXPECT_EQ(plo.combos().size(), Range::from_string("AA**ds", GameType::Plo).combos().size());
}

}  // namespace
}  // namespace ruvok
