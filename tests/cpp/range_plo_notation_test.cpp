// The PLO range notation end to end: combo sets, weights, merging and every
// failure message.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/cards/card.h"
#include "engine/range/plo_notation.h"
#include "engine/range/range.h"

namespace ruvok {
namespace {

// The help texts, written out here on their own so a slip in the engine's
// copy shows up.
const std::string ITEM_HELP =
    "a PLO item is 4 rank symbols ('2'-'9', 'T', 'J', 'Q', 'K', 'A' or '*') with an optional \"ds\" / \"ss\" / "
    "\"r\" suit suffix, an exact 4-card hand (e.g. \"AsAdKhKc\"), or a progression (e.g. \"JJ**+\", "
    "\"JT98-8765\")";
// Appended after "; " to errors about a misplaced '+' / '-', a span's endpoint count, or an item
// that cannot progress.
const std::string PROG_HELP =
    "progressions are defined for pair patterns (\"JJ**\") and 4-card rundowns (\"JT98\") only";
// Appended after "; " to every weight error, following the specific reason.
const std::string COLON_HELP =
    "':' here is a weight separator; boolean AND is not supported in v0.1 (write e.g. \"AA**:0.5\", weight in "
    "(0.0, 1.0])";
// Follows "PLO range: item N", where N counts comma-separated items from 1, so a trailing comma
// makes the next number the empty one.
const std::string EMPTY_ITEM =
    " is empty; items are separated by ',' and every item must hold a hand, pattern or progression";
// Begins with the closing quote of the offending letter, so callers build "unexpected suit letter
// 'd" + SUIT_LETTER.
const std::string SUIT_LETTER =
    "'; suits cannot be written inside a rank pattern; use a \"ds\" / \"ss\" / \"r\" suffix for the suit shape, or "
    "an exact 4-card hand (e.g. \"AsAdKhKc\") to name specific suits";

// Per-item errors use this prefix, quoting the item with its surrounding whitespace trimmed. Empty
// items and weight conflicts use "PLO range:" without an item quote instead.
std::string item_error(const std::string& item, const std::string& message) {
    return "PLO range item \"" + item + "\": " + message;
}

// Returns what() of the invalid_argument, or "<no error>" when parsing succeeds, so a missing
// throw shows up as a message mismatch. Other exception types propagate.
std::string parse_error(const std::string& text) {
    try {
        parse_plo_range(text);
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "<no error>";
}

// Drops weights so results compare as card sets only.
std::vector<CardMask> masks_of(const std::vector<Combo>& combos) {
    std::vector<CardMask> masks;
    for (const Combo& combo : combos) masks.push_back(combo.mask);
    return masks;
}

struct CountCase {
    std::string text;
    std::size_t count;
};

class PloNotationCount : public ::testing::TestWithParam<CountCase> {};

// Output is strictly ascending by mask, which also proves that overlapping items merged without
// duplicates. Each combo holds four in-deck cards, and an item without ':' gets weight 1.0.
TEST_P(PloNotationCount, GivesDistinctSortedFourCardCombos) {
    const std::vector<Combo> combos = parse_plo_range(GetParam().text);
    EXPECT_EQ(combos.size(), GetParam().count);
    for (std::size_t i = 0; i < combos.size(); ++i) {
        ASSERT_EQ(std::popcount(combos[i].mask), 4);
        ASSERT_EQ(combos[i].mask & ~FULL_DECK_MASK, 0U);
        ASSERT_EQ(combos[i].weight, 1.0);
        if (i > 0) {
            ASSERT_LT(combos[i - 1].mask, combos[i].mask);
        }
    }
}

// Overlaps merge. The three suit shapes and "****" give 270725, the union of all hands. "AA**" and
// "KK**" share the 36 AAKK hands, giving 6961 * 2 - 36. "JJ**+" is 4 * 6961 minus 36 for each of
// the 6 pairs of pair ranks, which is 27628. Tabs and newlines around items are accepted.
INSTANTIATE_TEST_SUITE_P(Texts, PloNotationCount,
                         ::testing::Values(CountCase{"****", 270725}, CountCase{"****ds", 36504},
                                           CountCase{"****ss", 158184}, CountCase{"****r", 28561},
                                           CountCase{"AA**", 6961}, CountCase{"AA**ds", 864}, CountCase{"AKQJ", 256},
                                           CountCase{"AAKK", 36}, CountCase{"JJ**+", 27628}, CountCase{"AsAdKhKc", 1},
                                           CountCase{"****ds, ****ss, ****r, ****", 270725},
                                           CountCase{"AsAdKhKc, AAKK, AA**", 6961},
                                           CountCase{" AA** ,\tKK**\n", 6961 * 2 - 36}, CountCase{"AAAA, AAAA", 1}));

// Two texts that must parse to identical combo lists.
struct SameCase {
    std::string text;
    std::string same_as;
};

class PloNotationSame : public ::testing::TestWithParam<SameCase> {};

// Equality covers combos, order and weights, so the two spellings are interchangeable. The
// non-empty check keeps an empty result from passing trivially.
TEST_P(PloNotationSame, SpellingsOfTheSameCombos) {
    const std::vector<Combo> combos = parse_plo_range(GetParam().text);
    EXPECT_FALSE(combos.empty());
    EXPECT_EQ(combos, parse_plo_range(GetParam().same_as));
}

// Rank symbols and suffixes ignore case, and rank order inside a pattern does not matter ("*A*A"
// is "AA**"). On a pair, '+' climbs to AA and '-' descends to 22. On a rundown, '+' climbs to AKQJ
// and '-' descends to 5432. A span covers both endpoints, and a suffix carries to every step.
// Overlapping items and different spellings of one weight give the same list.
INSTANTIATE_TEST_SUITE_P(
    Texts, PloNotationSame,
    ::testing::Values(SameCase{"*A*A", "AA**"}, SameCase{"aa**DS", "AA**ds"}, SameCase{"ASADKHKC", "AsAdKhKc"},
                      SameCase{"jt98R", "JT98r"}, SameCase{"JJ**+", "JJ**, QQ**, KK**, AA**"},
                      SameCase{"QQ**ds+", "QQ**ds, KK**ds, AA**ds"}, SameCase{"33**-", "33**, 22**"},
                      SameCase{"JT98-", "JT98, T987, 9876, 8765, 7654, 6543, 5432"},
                      SameCase{"QJT9+", "QJT9, KQJT, AKQJ"}, SameCase{"99**-66**", "99**, 88**, 77**, 66**"},
                      SameCase{"JT98ss-8765ss", "JT98ss, T987ss, 9876ss, 8765ss"},
                      SameCase{"JT98-8765", "JT98, T987, 9876, 8765"}, SameCase{"KK**+, ****ds", "****ds, AA**, KK**"},
                      SameCase{"AA**:0.5, AAKK:0.5", "AAKK:.5, AA**:5e-1"}));

TEST(PloNotation, ItemWeightsApplyToTheirCombos) {
    // Each combo carries the weight of the one item (parsed alone) that holds it.
    const std::vector<std::pair<std::string, double>> items = {{"KK**ds", 0.25}, {"AsAdQhQc", 1.0}, {"22**r", 0.001}};
    // The three items share no combo, so no merge conflict arises. The weights "1" and "1e-3"
    // cover the integer and exponent forms.
    const std::vector<Combo> combos = parse_plo_range("KK**ds:0.25, AsAdQhQc:1, 22**r:1e-3");
    std::size_t total = 0;
    for (const auto& [item, weight] : items) {
        const std::vector<CardMask> alone = masks_of(parse_plo_range(item));
        total += alone.size();
        for (const CardMask mask : alone) {
            const auto found =
                std::find_if(combos.begin(), combos.end(), [&](const Combo& c) { return c.mask == mask; });
            ASSERT_NE(found, combos.end());
            EXPECT_EQ(found->weight, weight);
        }
    }
    // Equal sizes show that the result holds exactly the three items' combos and nothing more.
    EXPECT_EQ(combos.size(), total);
}

struct WeightCase {
    std::string weight_text;
    double weight;
};

class PloNotationWeight : public ::testing::TestWithParam<WeightCase> {};

// The weight text may have surrounding whitespace, leading zeros, a missing integer or fraction
// part, and an exponent of either case. "1e-310" shows a subnormal value is kept, not rejected.
// The long literal must round to the same double as 0.1.
TEST_P(PloNotationWeight, AcceptedWeightTexts) {
    const std::vector<Combo> combos = parse_plo_range("AAKK:" + GetParam().weight_text);
    ASSERT_EQ(combos.size(), 36U);
    for (const Combo& combo : combos) EXPECT_EQ(combo.weight, GetParam().weight);
}

INSTANTIATE_TEST_SUITE_P(Texts, PloNotationWeight,
                         ::testing::Values(WeightCase{".5", 0.5}, WeightCase{"5e-1", 0.5}, WeightCase{"1.", 1.0},
                                           WeightCase{"1E0", 1.0}, WeightCase{" 0.25\t", 0.25},
                                           WeightCase{"00.125e+0", 0.125}, WeightCase{"1e-310", 1e-310},
                                           WeightCase{"0.1000000000000000055511151231257827", 0.1}));

// The mask is the union of the four card bits whatever order they are written in, and the item
// weight applies to that single combo.
TEST(PloNotation, ExactHandIsItsFourCards) {
    const std::vector<Combo> combos = parse_plo_range("AsAdKhKc:0.5");
    ASSERT_EQ(combos.size(), 1U);
    EXPECT_EQ(combos[0].mask, (CardMask{1} << 51) | (CardMask{1} << 25) | (CardMask{1} << 37) | (CardMask{1} << 11));
    EXPECT_EQ(combos[0].weight, 0.5);
}

// from_string with GameType::Plo yields the same card set as parse_plo_range. The empty text
// throws, because the notation reads it as one empty item.
TEST(PloNotation, FromStringBuildsAPloRange) {
    const Range range = Range::from_string("JJ**+", GameType::Plo);
    EXPECT_EQ(range.game(), GameType::Plo);
    EXPECT_EQ(range.size(), 27628U);
    EXPECT_EQ(masks_of(std::vector<Combo>(range.combos().begin(), range.combos().end())),
              masks_of(parse_plo_range("JJ**+")));
    EXPECT_THROW(Range::from_string("", GameType::Plo), std::invalid_argument);
}

struct ErrorCase {
    std::string text;
    std::string message;
};

class PloNotationError : public ::testing::TestWithParam<ErrorCase> {};

// EXPECT_THROW checks the exception type and parse_error checks the exact text; one suite is
// instantiated below for each group of errors.
TEST_P(PloNotationError, ThrowsInvalidArgumentWithMessage) {
    EXPECT_THROW(parse_plo_range(GetParam().text), std::invalid_argument);
    EXPECT_EQ(parse_error(GetParam().text), GetParam().message);
}

// The empty-item check covers the whole text before any item's content is checked. "ZZ**, AA**,,"
// names item 3 rather than the bad "ZZ**", and "AA**%, ," names item 2 rather than the '%'. A
// whitespace-only item counts as empty. Whitespace inside an item is rejected, and the tab is
// quoted as \x09. An 'x' is reported lowercase even when written 'X'.
INSTANTIATE_TEST_SUITE_P(
    Items, PloNotationError,
    ::testing::Values(
        ErrorCase{"", "PLO range: item 1" + EMPTY_ITEM}, ErrorCase{"AA**,", "PLO range: item 2" + EMPTY_ITEM},
        ErrorCase{"AA**, ,KK**", "PLO range: item 2" + EMPTY_ITEM},
        ErrorCase{" \t\r\n\v\f", "PLO range: item 1" + EMPTY_ITEM},
        ErrorCase{"ZZ**, AA**,,", "PLO range: item 3" + EMPTY_ITEM},
        ErrorCase{"AA**%, ,", "PLO range: item 2" + EMPTY_ITEM},
        ErrorCase{":0.5", item_error(":0.5", "the notation is empty; " + ITEM_HELP)},
        ErrorCase{"AA ** ", item_error("AA **", "whitespace is allowed around ',' and ':' only")},
        ErrorCase{"AA\t**:0.5", item_error("AA\\x09**:0.5", "whitespace is allowed around ',' and ':' only")},
        ErrorCase{"AAxx", item_error("AAxx",
                                     "'x' is not part of the v0.1 notation; write '*' for an unknown card, "
                                     "or a \"ds\" / \"ss\" / \"r\" suffix to constrain suits")},
        ErrorCase{"AA**%", item_error("AA**%",
                                      "'%' percentile ranges are not supported in v0.1 (there is no "
                                      "ranking table); spell the hands out as patterns instead")},
        ErrorCase{"AA(K)",
                  item_error("AA(K)", "'(' is reserved for future syntax and is not part of v0.1; " + ITEM_HELP)},
        ErrorCase{"A@X", item_error("A@X", "'@' is reserved for future syntax and is not part of v0.1; " + ITEM_HELP)},
        ErrorCase{"AX!", item_error("AX!",
                                    "'x' is not part of the v0.1 notation; write '*' for an unknown card, "
                                    "or a \"ds\" / \"ss\" / \"r\" suffix to constrain suits")}));

// A leading sign, a lone '.' and "nan" count as "not a number". A valid number followed by other
// characters, including a second ':', counts as trailing characters. A nonzero value that
// overflows or underflows is out of the representable range, but a true zero ("0", "0e5") fails
// the (0.0, 1.0] bound. 1.0000000000000002 is the next double above 1.0 and is rejected.
INSTANTIATE_TEST_SUITE_P(
    Weights, PloNotationError,
    ::testing::Values(
        ErrorCase{"AA**:", item_error("AA**:", "the weight after ':' is empty; " + COLON_HELP)},
        ErrorCase{"AA**:KK**", item_error("AA**:KK**", "\"KK**\" is not a number; " + COLON_HELP)},
        ErrorCase{"AA**: -0.5", item_error("AA**: -0.5", "\"-0.5\" is not a number; " + COLON_HELP)},
        ErrorCase{"AA**:+0.5", item_error("AA**:+0.5", "\"+0.5\" is not a number; " + COLON_HELP)},
        ErrorCase{"AA**:.", item_error("AA**:.", "\".\" is not a number; " + COLON_HELP)},
        ErrorCase{"AA**:nan", item_error("AA**:nan", "\"nan\" is not a number; " + COLON_HELP)},
        ErrorCase{"AA**:0.5x", item_error("AA**:0.5x", "weight \"0.5x\" has trailing characters; " + COLON_HELP)},
        ErrorCase{"AA**:1e", item_error("AA**:1e", "weight \"1e\" has trailing characters; " + COLON_HELP)},
        ErrorCase{"AA**:1e+", item_error("AA**:1e+", "weight \"1e+\" has trailing characters; " + COLON_HELP)},
        ErrorCase{"AA**:0.5:0.5",
                  item_error("AA**:0.5:0.5", "weight \"0.5:0.5\" has trailing characters; " + COLON_HELP)},
        ErrorCase{"AA**:1e999",
                  item_error("AA**:1e999", "weight \"1e999\" is out of the representable range; " + COLON_HELP)},
        ErrorCase{"AA**:1e-999",
                  item_error("AA**:1e-999", "weight \"1e-999\" is out of the representable range; " + COLON_HELP)},
        ErrorCase{"AA**:0", item_error("AA**:0", "weight \"0\" is not in (0.0, 1.0]; " + COLON_HELP)},
        ErrorCase{"AA**:0e5", item_error("AA**:0e5", "weight \"0e5\" is not in (0.0, 1.0]; " + COLON_HELP)},
        ErrorCase{"AA**:1.5", item_error("AA**:1.5", "weight \"1.5\" is not in (0.0, 1.0]; " + COLON_HELP)},
        ErrorCase{"AA**:1.0000000000000002",
                  item_error("AA**:1.0000000000000002",
                             "weight \"1.0000000000000002\" is not in (0.0, 1.0]; " + COLON_HELP)}));

// Fewer than four rank symbols asks for '*' padding, and more than four asks to drop symbols; the
// two messages differ in wording. A suit letter inside a pattern, or an unknown suffix such as
// "dr", is reported at its first letter as written. Duplicate cards are found regardless of case
// and quoted normalized, so "KH" shows as "Kh". The last case shows a weight error in a later item
// is reported ahead of a bad pattern in an earlier one.
INSTANTIATE_TEST_SUITE_P(
    Patterns, PloNotationError,
    ::testing::Values(
        ErrorCase{"AA**ds, KK",
                  item_error("KK",
                             "\"KK\" has 2 rank symbol(s); a rank pattern is exactly 4 symbols; pad the unknown "
                             "cards with '*' (e.g. \"AA\" -> \"AA**\")")},
        ErrorCase{"AAK", item_error("AAK",
                                    "\"AAK\" has 3 rank symbol(s); a rank pattern is exactly 4 symbols; pad "
                                    "the unknown cards with '*' (e.g. \"AA\" -> \"AA**\")")},
        ErrorCase{"AAKKQ", item_error("AAKKQ",
                                      "\"AAKKQ\" has 5 rank symbols; a PLO pattern has exactly 4 rank "
                                      "symbols, one per card (e.g. \"AA**\", \"AKQJ\"); drop the extra "
                                      "symbols")},
        ErrorCase{"AAKKQQ**", item_error("AAKKQQ**",
                                         "\"AAKKQQ**\" has 8 rank symbols; a PLO pattern has exactly 4 "
                                         "rank symbols, one per card (e.g. \"AA**\", \"AKQJ\"); drop the "
                                         "extra symbols")},
        ErrorCase{"AAKKQQds", item_error("AAKKQQds", "unexpected suit letter 'd" + SUIT_LETTER)},
        ErrorCase{"ds", item_error("ds",
                                   "\"ds\" is a suit suffix, not a hand; it must follow 4 rank symbols (e.g. "
                                   "\"AKQJds\")")},
        ErrorCase{"SS", item_error("SS",
                                   "\"SS\" is a suit suffix, not a hand; it must follow 4 rank symbols (e.g. "
                                   "\"AKQJSS\")")},
        ErrorCase{"r", item_error("r",
                                  "\"r\" is a suit suffix, not a hand; it must follow 4 rank symbols (e.g. "
                                  "\"AKQJr\")")},
        ErrorCase{"AsKs**", item_error("AsKs**", "unexpected suit letter 's" + SUIT_LETTER)},
        ErrorCase{"AA**D", item_error("AA**D", "unexpected suit letter 'D" + SUIT_LETTER)},
        ErrorCase{"AA*?", item_error("AA*?", "unexpected character '?'; " + ITEM_HELP)},
        ErrorCase{"AA**dr", item_error("AA**dr", "unexpected suit letter 'd" + SUIT_LETTER)},
        ErrorCase{"AsAsKhKc", item_error("AsAsKhKc", "duplicate card \"As\"; an exact PLO hand is 4 distinct cards")},
        ErrorCase{"KhAsKHkc", item_error("KhAsKHkc", "duplicate card \"Kh\"; an exact PLO hand is 4 distinct cards")},
        ErrorCase{"ZZ**, KK**:2", item_error("KK**:2", "weight \"2\" is not in (0.0, 1.0]; " + COLON_HELP)}));

// Only pair patterns and four-card rundowns accept '+' or '-'. A progression that yields a single
// pattern is rejected, so "AA**+", "22**-", "AKQJ+" and "99**-99**" all fail. A span runs from
// high to low, needs the same form and suffix at both ends, and has exactly two endpoints. Each
// endpoint is also checked as a pattern, so "66" gets the padding message.
INSTANTIATE_TEST_SUITE_P(
    Progressions, PloNotationError,
    ::testing::Values(
        ErrorCase{"+", item_error("+", "a progression needs a pattern before '+'; " + PROG_HELP)},
        ErrorCase{"-", item_error("-", "a progression needs a pattern before '-'; " + PROG_HELP)},
        ErrorCase{"AKQ*+", item_error("AKQ*+", "\"AKQ*\" cannot carry a progression marker; " + PROG_HELP)},
        ErrorCase{"****-", item_error("****-", "\"****\" cannot carry a progression marker; " + PROG_HELP)},
        ErrorCase{"AA**+", item_error("AA**+",
                                      "the progression expands to the single pattern \"AA**\"; write the "
                                      "pattern on its own instead of using '+' / '-'")},
        ErrorCase{"22**-", item_error("22**-",
                                      "the progression expands to the single pattern \"22**\"; write the "
                                      "pattern on its own instead of using '+' / '-'")},
        ErrorCase{"AKQJ+", item_error("AKQJ+",
                                      "the progression expands to the single pattern \"AKQJ\"; write the "
                                      "pattern on its own instead of using '+' / '-'")},
        ErrorCase{"JJ**++", item_error("JJ**++", "unexpected character '+'; " + ITEM_HELP)},
        ErrorCase{"66**-99**", item_error("66**-99**",
                                          "a '-' span is written from the higher endpoint down (e.g. "
                                          "\"99**-66**\", \"JT98-8765\")")},
        ErrorCase{"99**-8765", item_error("99**-8765",
                                          "span endpoints must have the same form, but \"99**\" is a pair pattern "
                                          "(\"RR**\") while \"8765\" is a rundown (\"JT98\")")},
        ErrorCase{"99**ds-66**", item_error("99**ds-66**",
                                            "span endpoints must carry the same suit suffix (\"ds\" / "
                                            "\"ss\" / \"r\" or none on both sides)")},
        ErrorCase{"99**-66**-33**", item_error("99**-66**-33**", "a '-' span has exactly two endpoints; " + PROG_HELP)},
        ErrorCase{"-99**",
                  item_error("-99**", "a '-' span needs a pattern on both sides (e.g. \"99**-66**\"); " + PROG_HELP)},
        ErrorCase{"99**+-66**", item_error("99**+-66**", "a '-' span cannot also carry '+'; " + PROG_HELP)},
        ErrorCase{"AKQ*-KQJ*", item_error("AKQ*-KQJ*", "\"AKQ*-KQJ*\" is not a progression; " + PROG_HELP)},
        ErrorCase{"99**-66", item_error("99**-66",
                                        "\"66\" has 2 rank symbol(s); a rank pattern is exactly 4 "
                                        "symbols; pad the unknown cards with '*' (e.g. \"AA\" -> "
                                        "\"AA**\")")},
        ErrorCase{"99**-99**", item_error("99**-99**",
                                          "the progression expands to the single pattern \"99**\"; "
                                          "write the pattern on its own instead of using '+' / '-'")}));

// Combos named by several items merge when the weights are equal and throw when they differ. The
// message names the earlier item first, quoted as written. In each case here, the named combo is
// the shared one with the lowest mask. Weights are printed round-trip precise, so 0.1 shows as
// 0.10000000000000001. A bad pattern is reported only if it comes before the conflict.
INSTANTIATE_TEST_SUITE_P(
    Merge, PloNotationError,
    ::testing::Values(
        ErrorCase{"AA**:0.5, AAKK",
                  "PLO range: conflicting weights for combo KcAcKdAd: item \"AA**:0.5\" gives weight 0.5 but item "
                  "\"AAKK\" gives weight 1 (equal weights merge silently; conflicting ones are an error)"},
        ErrorCase{"AsAdKhKc:0.1, KK**:0.2",
                  "PLO range: conflicting weights for combo KcAdKhAs: item \"AsAdKhKc:0.1\" gives weight "
                  "0.10000000000000001 but item \"KK**:0.2\" gives weight 0.20000000000000001 (equal weights merge "
                  "silently; conflicting ones are an error)"},
        ErrorCase{"JJ**+:1e-5, AA**ds:0.75",
                  "PLO range: conflicting weights for combo 2cAc2dAd: item \"JJ**+:1e-5\" gives weight "
                  "1.0000000000000001e-05 but item \"AA**ds:0.75\" gives weight 0.75 (equal weights merge silently; "
                  "conflicting ones are an error)"},
        ErrorCase{"ZZ**, AA**:0.5, AAKK", item_error("ZZ**", "unexpected character 'Z'; " + ITEM_HELP)},
        ErrorCase{"AA**:0.5, AAKK, ZZ**",
                  "PLO range: conflicting weights for combo KcAcKdAd: item \"AA**:0.5\" gives weight 0.5 but item "
                  "\"AAKK\" gives weight 1 (equal weights merge silently; conflicting ones are an error)"}));

// Control bytes and bytes above 0x7E are quoted as \x plus two uppercase hex digits, in both the
// item quote and the named character. This includes NUL, which is why the test builds the string
// with an explicit length of 4. An escape sequence is therefore quoted, not passed through raw.
INSTANTIATE_TEST_SUITE_P(
    StrayBytes, PloNotationError,
    ::testing::Values(
        ErrorCase{"AA**\x07", item_error("AA**\\x07", "unexpected character '\\x07'; " + ITEM_HELP)},
        ErrorCase{std::string("AA*\0", 4), item_error("AA*\\x00", "unexpected character '\\x00'; " + ITEM_HELP)},
        ErrorCase{"\xff\xfe**", item_error("\\xFF\\xFE**", "unexpected character '\\xFF'; " + ITEM_HELP)},
        ErrorCase{"AA**:\x7f", item_error("AA**:\\x7F", "\"\\x7F\" is not a number; " + COLON_HELP)},
        ErrorCase{"AA**, \x1b[31m", item_error("\\x1B[31m", "unexpected character '\\x1B'; " + ITEM_HELP)}));

TEST(PloNotation, VeryLongTexts) {
    // Many overlapping items with equal weights merge; a long bad item is quoted in part.
    std::string many;
    // 20000 copies of one exact hand merge to a single combo, and "AA**ds" adds its 864.
    for (int i = 0; i < 20000; ++i) many += "AsAdKhKc, ";
    many += "AA**ds";
    EXPECT_EQ(parse_plo_range(many).size(), 865U);  // the exact hand is rainbow

    std::string repeats;
    for (int i = 0; i < 20000; ++i) repeats += "AA**, JJ**+, ";
    // 40001 items reduce to the 27628 combos of JJ**+. The final "AA**:0.5" conflicts with the
    // first "AA**", and both are quoted as written.
    EXPECT_EQ(parse_plo_range(repeats + "AA**").size(), 27628U);
    EXPECT_EQ(parse_error(repeats + "AA**:0.5"),
              "PLO range: conflicting weights for combo 2c3cAcAd: item \"AA**\" gives weight 1 but item \"AA**:0.5\" "
              "gives weight 0.5 (equal weights merge silently; conflicting ones are an error)");

    // An item longer than 200 characters is quoted as its first 200 characters, then "... (N
    // characters)" with a comma thousands separator, in both the prefix and the message body. The
    // symbol count in the message itself is printed without separators.
    const std::string long_item(100000, 'A');
    const std::string cut = long_item.substr(0, 200) + "... (100,000 characters)";
    EXPECT_EQ(parse_error(long_item),
              item_error(cut, "\"" + cut +
                                  "\" has 100000 rank symbols; a PLO pattern has exactly 4 rank "
                                  "symbols, one per card (e.g. \"AA**\", \"AKQJ\"); drop the "
                                  "extra symbols"));
    // 100000 commas make 100001 empty items, and only item 1 is reported.
    const std::string commas(100000, ',');
    EXPECT_EQ(parse_error(commas), "PLO range: item 1" + EMPTY_ITEM);
    // A 5000-digit fraction still parses, and it rounds to the nearest double.
    const std::string long_weight = "AA**:0." + std::string(5000, '5');
    EXPECT_EQ(parse_plo_range(long_weight).front().weight, 0.5555555555555556);
}

}  // namespace
}  // namespace ruvok
