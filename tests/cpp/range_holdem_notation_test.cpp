/*
 * Checks parse_holdem_range against combo lists built independently by classifying all 1326
 * two-card masks. It also covers its combo counts, the order of tokens and weights, the spelling
 * variants it accepts, the exact message of the first error it meets, and long or random input.
 * try_parse_range and Range::from_string are checked to agree with it: an optional that is empty
 * on error, and a thrown std::invalid_argument. The helpers class_name, masks_of_classes and cards
 * rebuild expected masks from card text or class names without using the parser.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/cards/card.h"
#include "engine/random/generator.h"
#include "engine/range/holdem_notation.h"
#include "engine/range/range.h"

namespace ruvok {
namespace {

// Class name of a two-card mask worked out from its cards: "AA", "AKs", "AKo".
std::string class_name(CardMask mask) {
    // For a two-card mask, the lowest and highest set bits are exactly its two cards.
    const int a = std::countr_zero(mask);
    const int b = 63 - std::countl_zero(mask);
    const int high = std::max(rank_of(static_cast<std::uint8_t>(a)), rank_of(static_cast<std::uint8_t>(b)));
    const int low = std::min(rank_of(static_cast<std::uint8_t>(a)), rank_of(static_cast<std::uint8_t>(b)));
    std::string name{rank_to_char(high), rank_to_char(low)};
    // A pair gets no suffix. For As and Ks the ranks differ and the suits match, which gives
    // "AKs".
    if (high != low) name += suit_of(static_cast<std::uint8_t>(a)) == suit_of(static_cast<std::uint8_t>(b)) ? 's' : 'o';
    return name;
}

// Every combo of the named classes, found by classifying all 1326 combos.
std::vector<CardMask> masks_of_classes(const std::vector<std::string>& names) {
    // Looping over i < j visits each of the 52 × 51 / 2 = 1326 unordered two-card masks once.
    const std::set<std::string> wanted(names.begin(), names.end());
    std::vector<CardMask> masks;
    for (int i = 0; i < 52; ++i) {
        for (int j = i + 1; j < 52; ++j) {
            const CardMask mask = (CardMask{1} << i) | (CardMask{1} << j);
            if (wanted.contains(class_name(mask))) masks.push_back(mask);
        }
    }
    // Sorting gives ascending mask order, the order the parser is expected to use within one class
    // token.
    std::sort(masks.begin(), masks.end());
    return masks;
}

std::vector<CardMask> masks_of(const std::vector<Combo>& combos) {
    std::vector<CardMask> masks;
    for (const Combo& c : combos) masks.push_back(c.mask);
    return masks;
}

CardMask cards(const std::string& text) {
    CardMask mask = 0;
    // Reads two characters per card, so the text must hold whole cards such as "AhKd".
    for (std::size_t i = 0; i < text.size(); i += 2) mask |= CardMask{1} << card_from_string(text.substr(i, 2));
    return mask;
}

struct ClassCase {
    std::string text;
    std::vector<std::string> classes;
};

void PrintTo(const ClassCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class HoldemClassForms : public ::testing::TestWithParam<ClassCase> {};

// Every combo of an unweighted token carries weight 1.0.
TEST_P(HoldemClassForms, ExpandToTheClassesInAscendingMaskOrder) {
    const ClassCase& c = GetParam();
    const std::vector<Combo> combos = parse_holdem_range(c.text);
    EXPECT_EQ(masks_of(combos), masks_of_classes(c.classes));
    for (const Combo& combo : combos) EXPECT_EQ(combo.weight, 1.0);
}

// The cases show that ranks may come in either order and in any letter case, that a trailing x
// after a pair or a suffix is accepted, that both ends of a '-' range are included in either
// direction, and that "AA-KK-QQ" uses only its first two ends.
INSTANTIATE_TEST_SUITE_P(
    Examples, HoldemClassForms,
    ::testing::Values(
        ClassCase{"AA", {"AA"}}, ClassCase{"AKs", {"AKs"}}, ClassCase{"AKo", {"AKo"}}, ClassCase{"AK", {"AKs", "AKo"}},
        ClassCase{"KA", {"AKs", "AKo"}}, ClassCase{"aks", {"AKs"}}, ClassCase{"AKS", {"AKs"}},
        ClassCase{"qjO", {"QJo"}}, ClassCase{"AAx", {"AA"}}, ClassCase{"AKsx", {"AKs"}},
        ClassCase{"JJ-88", {"JJ", "TT", "99", "88"}}, ClassCase{"55-22", {"55", "44", "33", "22"}},
        ClassCase{"22-55", {"55", "44", "33", "22"}}, ClassCase{"TT+", {"TT", "JJ", "QQ", "KK", "AA"}},
        ClassCase{"AA+", {"AA"}},
        ClassCase{"22+", {"22", "33", "44", "55", "66", "77", "88", "99", "TT", "JJ", "QQ", "KK", "AA"}},
        ClassCase{"A9s+", {"A9s", "ATs", "AJs", "AQs", "AKs"}},
        ClassCase{"A2s+", {"A2s", "A3s", "A4s", "A5s", "A6s", "A7s", "A8s", "A9s", "ATs", "AJs", "AQs", "AKs"}},
        ClassCase{"65s+", {"65s", "76s", "87s", "98s", "T9s", "JTs", "QJs", "KQs", "AKs"}},
        ClassCase{"T9s+", {"T9s", "JTs", "QJs", "KQs", "AKs"}}, ClassCase{"KQs+", {"KQs", "AKs"}},
        ClassCase{"QTs+", {"QTs", "QJs"}}, ClassCase{"K9o+", {"K9o", "KTo", "KJo", "KQo"}},
        ClassCase{"AK+", {"AKs", "AKo"}}, ClassCase{"AQ+", {"AQs", "AQo"}}, ClassCase{"AKo+", {"AKo"}},
        ClassCase{"A5s-A2s", {"A5s", "A4s", "A3s", "A2s"}}, ClassCase{"A2s-A5s", {"A5s", "A4s", "A3s", "A2s"}},
        ClassCase{"KQs-65s", {"KQs", "QJs", "JTs", "T9s", "98s", "87s", "76s", "65s"}},
        ClassCase{"K9o-T6o", {"K9o", "Q8o", "J7o", "T6o"}}, ClassCase{"T6o-K9o", {"K9o", "Q8o", "J7o", "T6o"}},
        ClassCase{" JJ - 99 ", {"JJ", "TT", "99"}}, ClassCase{"AA-KK-QQ", {"AA", "KK"}}));

struct CountCase {
    std::string text;
    std::size_t count;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class HoldemCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(HoldemCounts, GiveTheExpectedNumberOfCombos) {
    EXPECT_EQ(parse_holdem_range(GetParam().text).size(), GetParam().count);
}

// Worked counts: 22+ is 13 pairs × 6 = 78, and A2s+ is 12 classes × 4 = 48. AQ+ is AQs and AQo, 4
// + 12 = 16. KQo+ is KQo and AKo, 12 + 12 = 24.
INSTANTIATE_TEST_SUITE_P(Examples, HoldemCounts,
                         ::testing::Values(CountCase{"", 0}, CountCase{"   ", 0}, CountCase{",,", 0},
                                           CountCase{",,,", 0}, CountCase{" \t\n\v\f\r , \r\n", 0}, CountCase{"AA,", 6},
                                           CountCase{"AhKh", 1}, CountCase{"22+", 78}, CountCase{"A2s+", 48},
                                           CountCase{"AQ+", 16},
                                           CountCase{"QQ+, AKs, A5s-A2s:0.5, KQo+", 18 + 4 + 16 + 24}));

TEST(HoldemNotation, SpellingsOfTheSameRange) {
    // Case, blanks around ':' and ',', card order inside a hand, and any decimal or exponent form
    // of the same weight all parse to identical combo lists.
    const std::vector<std::pair<std::string, std::string>> same = {
        {"aks", "AKs"},           {"ASKS", "AsKs"},    {"AA :  0.5", "AA:0.5"}, {"  AA , KK ", "AA,KK"},
        {"KhAh", "AhKh"},         {"AA:.5", "AA:0.5"}, {"AA:5e-1", "AA:0.5"},   {"AA:5E-1", "AA:0.5"},
        {"AA:0.05e+1", "AA:0.5"}, {"AA:1.", "AA"},     {"AA:1", "AA"},          {"AA:1.0e0", "AA"},
    };
    for (const auto& [a, b] : same) EXPECT_EQ(parse_holdem_range(a), parse_holdem_range(b)) << a << " vs " << b;
}

TEST(HoldemNotation, TokensKeepTheirOrderAndWeights) {
    // Combos keep the order of their tokens; inside a class token they come in ascending mask
    // order, which puts AcKc first and KhKs last.
    const std::vector<Combo> combos = parse_holdem_range("AKs:0.25, KK, AhKd:1e-3");
    std::vector<Combo> expected;
    for (const char* hand : {"AcKc", "AdKd", "AhKh", "AsKs"}) expected.push_back({cards(hand), 0.25});
    for (const char* hand : {"KcKd", "KcKh", "KdKh", "KcKs", "KdKs", "KhKs"}) expected.push_back({cards(hand), 1.0});
    expected.push_back({cards("AhKd"), 0.001});
    EXPECT_EQ(combos, expected);

    const std::vector<Combo> kings_first = parse_holdem_range("KK, AA");
    // The first token's combos come first even when a later token holds higher ranks.
    EXPECT_EQ(kings_first.front().mask, cards("KcKd"));
    EXPECT_EQ(kings_first.back().mask, cards("AhAs"));
}

struct WeightCase {
    std::string weight;
    double value;
};

void PrintTo(const WeightCase& c, std::ostream* os) { *os << '"' << c.weight << '"'; }

class HoldemWeights : public ::testing::TestWithParam<WeightCase> {};

TEST_P(HoldemWeights, AcceptDecimalValuesInTheUnitInterval) {
    const std::vector<Combo> combos = parse_holdem_range("AhKh:" + GetParam().weight);
    ASSERT_EQ(combos.size(), 1u);
    EXPECT_EQ(combos[0].weight, GetParam().value);
}

// The last two cases show that long mantissas are read exactly. "1" followed by 400 zeros with
// e-400 is 1.0, and a fraction with 300 leading zeros scaled by e300 is 0.1.
INSTANTIATE_TEST_SUITE_P(Examples, HoldemWeights,
                         ::testing::Values(WeightCase{"0.5", 0.5}, WeightCase{".5", 0.5}, WeightCase{"5e-1", 0.5},
                                           WeightCase{"1", 1.0}, WeightCase{"0.1", 0.1}, WeightCase{"1e-300", 1e-300},
                                           WeightCase{"4.9e-324", 4.9e-324},
                                           WeightCase{"0.3333333333333333333333", 1.0 / 3.0},
                                           WeightCase{"1" + std::string(400, '0') + "e-400", 1.0},
                                           WeightCase{"0." + std::string(300, '0') + "1e300", 0.1}));

struct ErrorCase {
    std::string text;
    std::string message;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class HoldemErrors : public ::testing::TestWithParam<ErrorCase> {};

// The throwing parser and try_parse_range must agree: the text that throws must also give an empty
// optional.
TEST_P(HoldemErrors, ReportTheFirstProblem) {
    try {
        parse_holdem_range(GetParam().text);
        FAIL() << "no error for " << GetParam().text;
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
    EXPECT_FALSE(try_parse_range(GetParam().text).has_value());
}

// "AA:0,5" splits at the comma into "AA:0" and "5", so the zero weight is the first error found.
// "AsAs:2" shows that the weight is checked before the cards.
INSTANTIATE_TEST_SUITE_P(
    Messages, HoldemErrors,
    ::testing::Values(ErrorCase{"AA:0.5:0.5", "range token contains multiple ':' separators: AA:0.5:0.5"},
                      ErrorCase{" :: ", "range token contains multiple ':' separators: ::"},
                      ErrorCase{":0.5", "range notation is empty"}, ErrorCase{" : ", "range notation is empty"},
                      ErrorCase{"AA:", "range weight is empty"}, ErrorCase{"AA: \t", "range weight is empty"},
                      ErrorCase{"AA:-0.5", "range weight is not a number: -0.5"},
                      ErrorCase{"AA:+0.5", "range weight is not a number: +0.5"},
                      ErrorCase{"AA:.", "range weight is not a number: ."},
                      ErrorCase{"AA:e5", "range weight is not a number: e5"},
                      ErrorCase{"AA:nan", "range weight is not a number: nan"},
                      ErrorCase{"AA:inf", "range weight is not a number: inf"},
                      ErrorCase{"AA:0.5x", "range weight has trailing characters: 0.5x"},
                      ErrorCase{"AA:1e", "range weight has trailing characters: 1e"},
                      ErrorCase{"AA:1e+", "range weight has trailing characters: 1e+"},
                      ErrorCase{"AA:0,5", "range weight must be in (0.0, 1.0]"},
                      ErrorCase{"AA:0.5 0.5", "range weight has trailing characters: 0.5 0.5"},
                      ErrorCase{"AA:0x1", "range weight has trailing characters: 0x1"},
                      ErrorCase{"AA:1e999", "range weight is out of the representable range: 1e999"},
                      ErrorCase{"AA:1e-400", "range weight is out of the representable range: 1e-400"},
                      ErrorCase{"AA:0", "range weight must be in (0.0, 1.0]"},
                      ErrorCase{"AA:0e7", "range weight must be in (0.0, 1.0]"},
                      ErrorCase{"AA:1.5", "range weight must be in (0.0, 1.0]"},
                      ErrorCase{"AA:1.0000000001", "range weight must be in (0.0, 1.0]"},
                      ErrorCase{"AsAs", "range token contains duplicate cards: AsAs"},
                      ErrorCase{"asAS", "range token contains duplicate cards: asAS"},
                      ErrorCase{"AsAs:2", "range weight must be in (0.0, 1.0]"},
                      ErrorCase{"A", "notation too short for starting hand: A"},
                      ErrorCase{"+", "notation too short for starting hand: "},
                      ErrorCase{"A+", "notation too short for starting hand: A"}, ErrorCase{"AX", "invalid rank char"},
                      ErrorCase{"1A", "invalid rank char"}, ErrorCase{"As", "invalid rank char"},
                      ErrorCase{"AsKo", "invalid rank char"},
                      ErrorCase{"AKx", "non-pair starting hand must end with 's' or 'o': AKx"},
                      ErrorCase{"AKx+", "non-pair starting hand must end with 's' or 'o': AKx"},
                      ErrorCase{"AK++", "non-pair starting hand must end with 's' or 'o': AK+"},
                      ErrorCase{"KQ+", "unsupported unsuffixed '+' range (only AK+ is supported): KQ+"},
                      ErrorCase{"AKs-", "invalid '-' range token: AKs-"},
                      ErrorCase{"-AKs", "invalid '-' range token: -AKs"},
                      ErrorCase{"AKs- ", "invalid '-' range token: AKs-"},
                      ErrorCase{"AKs+-AQs", "'-' range must not contain '+': AKs+-AQs"},
                      ErrorCase{"AA-KK-QQ+", "'-' range must not contain '+': AA-KK-QQ+"},
                      ErrorCase{"AKx-AQs", "non-pair starting hand must end with 's' or 'o': AKx"},
                      ErrorCase{"AKs-Q", "notation too short for starting hand: Q"},
                      ErrorCase{"AA-AKs", "'-' range must be both pair or both non-pair: AA-AKs"},
                      ErrorCase{"AKs-AQo", "'-' range non-pair must have same suitedness (s/o): AKs-AQo"},
                      ErrorCase{"AKs-AQ", "'-' range non-pair must have same suitedness (s/o): AKs-AQ"},
                      ErrorCase{"AK-AQ", "'-' range non-pair must specify 's' or 'o': AK-AQ"},
                      ErrorCase{"KQs-T8s", "'-' range for connectors must preserve gap: KQs-T8s"},
                      ErrorCase{"AKs, AsKs", "range contains duplicate combo"},
                      ErrorCase{"AK, AKs", "range contains duplicate combo"},
                      ErrorCase{"AA, AA:0.5", "range contains duplicate combo"},
                      ErrorCase{"TT+, 99-JJ", "range contains duplicate combo"},
                      ErrorCase{"QQ+, AKs, A5s-A2s:0.5, KQo+, AhKh:0.25", "range contains duplicate combo"},
                      // The first failing token wins; later tokens are not looked at.
                      ErrorCase{"AKx, AA:2", "non-pair starting hand must end with 's' or 'o': AKx"},
                      ErrorCase{"AA, AA, KQ+", "range contains duplicate combo"},
                      // Bytes outside the notation are plain errors.
                      ErrorCase{std::string("A\x01"), "invalid rank char"},
                      ErrorCase{std::string("AK\x7f"), "non-pair starting hand must end with 's' or 'o': AK\x7f"},
                      ErrorCase{std::string("\xff\xfe"), "invalid rank char"},
                      // A NUL byte is an ordinary stranger to the parser (the waist never passes one).
                      ErrorCase{std::string("AA:0.5\0", 7), "range weight has trailing characters: 0.5"}));

TEST(HoldemNotation, TryParseGivesRangesOrNothing) {
    // Empty text is not an error; it gives an empty Hold'em range.
    const std::optional<Range> empty = try_parse_range("");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
    EXPECT_EQ(empty->game(), GameType::Holdem);
    const std::optional<Range> aces = try_parse_range("AA");
    ASSERT_TRUE(aces.has_value());
    EXPECT_EQ(aces->size(), 6u);
    EXPECT_FALSE(try_parse_range("AKx").has_value());
}

TEST(HoldemNotation, FromStringBuildsAHoldemRange) {
    const Range range = Range::from_string("QQ+, AKs", GameType::Holdem);
    EXPECT_EQ(range.game(), GameType::Holdem);
    EXPECT_EQ(std::vector<Combo>(range.combos().begin(), range.combos().end()), parse_holdem_range("QQ+, AKs"));
    EXPECT_THROW(Range::from_string("AKx", GameType::Holdem), std::invalid_argument);
}

TEST(HoldemNotation, LongTextsParseOrFailCleanly) {
    std::string blanks;
    // 200000 repetitions of three separator characters make 600000 characters with no tokens,
    // which parse to nothing.
    for (int i = 0; i < 200000; ++i) blanks += " ,\t";
    EXPECT_TRUE(parse_holdem_range(blanks).empty());

    std::string every_class;
    for (int i = 0; i < 2000; ++i) every_class += " , ";
    // These 25 tokens cover all 169 classes exactly once, so after the 2000 empty tokens the parse
    // must give every one of the 1326 combos with no duplicates.
    every_class +=
        "22+, A2s+, K2s+, Q2s+, J2s+, T2s+, 92s+, 82s+, 72s+, 62s+, 52s+, 42s+, 32s, "
        "A2o+, K2o+, Q2o+, J2o+, T2o+, 92o+, 82o+, 72o+, 62o+, 52o+, 42o+, 32o";
    const std::vector<Combo> full = parse_holdem_range(every_class);
    EXPECT_EQ(full.size(), 1326u);

    std::string repeated;
    // The second "AA" already repeats six combos, so this is reported as a duplicate-combo error
    // and not as a length problem.
    for (int i = 0; i < 100000; ++i) repeated += "AA,";
    try {
        parse_holdem_range(repeated);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "range contains duplicate combo");
    }
    // A weight of 0.0...01 with 100000 zeros is expected to be rejected with
    // std::invalid_argument.
    const std::string long_weight = "AA:0." + std::string(100000, '0') + "1";
    EXPECT_THROW(parse_holdem_range(long_weight), std::invalid_argument);
}

TEST(HoldemNotation, RandomBytesOnlyEverGiveInvalidArgument) {
    // Texts built from the notation's own characters plus a few strangers.
    const std::string alphabet = "AKQJT98765432aksocdhS+-:,. e1\t\x01\xff";
    Xoshiro256PlusPlus rng(7);
    int parsed = 0;
    // Each round draws 0 to 13 characters from the alphabet; the seed is fixed, so every run
    // checks the same 20000 texts.
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const std::uint32_t length = rng.bounded(14);
        for (std::uint32_t i = 0; i < length; ++i)
            text += alphabet[rng.bounded(static_cast<std::uint32_t>(alphabet.size()))];
        try {
            const std::vector<Combo> combos = parse_holdem_range(text);
            std::set<CardMask> distinct;
            for (const Combo& c : combos) {
                // Any text that does parse must give only two-card masks, weights in (0, 1] and no
                // repeated mask.
                ASSERT_EQ(std::popcount(c.mask), 2) << text;
                ASSERT_TRUE(c.weight > 0.0 && c.weight <= 1.0) << text;
                distinct.insert(c.mask);
            }
            ASSERT_EQ(distinct.size(), combos.size()) << text;
            ++parsed;
        } catch (const std::invalid_argument&) {
        }
    }
    // At least one random text must parse, or the checks inside the try block would never have
    // run.
    EXPECT_GT(parsed, 0);
}

}  // namespace
}  // namespace ruvok
