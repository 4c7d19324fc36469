/*
 * Tests the Hold'em starting-hand ranking and the top-share selection built on it.
 * STARTING_HAND_RANKING must hold each of the 169 hand classes once. rank_starting_hands returns
 * the first top_percent * 169 classes, rounded down, and generate_top_percent_range expands those
 * classes into every combo, at weight 1 in ascending mask order. For invalid requests, PLO is
 * rejected before the share is checked, and the share must lie in (0.0, 1.0].
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/cards/card.h"
#include "engine/range/starting_hands.h"

namespace ruvok {
namespace {

// Reads the two cards of a two-card mask from its lowest and highest set bits. It names the class
// high rank first, adding 's' or 'o' only for non-pairs.
std::string class_name(CardMask mask) {
    const auto a = static_cast<std::uint8_t>(std::countr_zero(mask));
    const auto b = static_cast<std::uint8_t>(63 - std::countl_zero(mask));
    const int high = std::max(rank_of(a), rank_of(b));
    const int low = std::min(rank_of(a), rank_of(b));
    std::string name{rank_to_char(high), rank_to_char(low)};
    if (high != low) name += suit_of(a) == suit_of(b) ? 's' : 'o';
    return name;
}

TEST(StartingHands, RankingHoldsEveryClassOnce) {
    std::set<std::string> all;
    for (int i = 0; i < 52; ++i) {
        for (int j = i + 1; j < 52; ++j) all.insert(class_name((CardMask{1} << i) | (CardMask{1} << j)));
    }
    // All 1326 two-card masks fall into 169 class names.
    ASSERT_EQ(all.size(), 169u);
    const std::set<std::string> ranked(STARTING_HAND_RANKING.begin(), STARTING_HAND_RANKING.end());
    EXPECT_EQ(ranked, all);
    EXPECT_EQ(STARTING_HAND_RANKING[7], "AKs");
    EXPECT_EQ(STARTING_HAND_RANKING[11], "AKo");
    EXPECT_EQ(STARTING_HAND_RANKING[86], "22");
    EXPECT_EQ(STARTING_HAND_RANKING[164], "72o");
}

struct TopCase {
    double top_percent;
    std::size_t names;
    std::string last;
    std::size_t combos;
};

void PrintTo(const TopCase& c, std::ostream* os) { *os << c.top_percent; }

class TopPercent : public ::testing::TestWithParam<TopCase> {};

// The names must be a prefix of the ranking, and every combo must belong to one of the chosen
// classes.
TEST_P(TopPercent, TakesTheBestClassesAndAllTheirCombos) {
    const TopCase& c = GetParam();
    const std::vector<std::string_view> names = rank_starting_hands(c.top_percent, GameType::Holdem);
    ASSERT_EQ(names.size(), c.names);
    EXPECT_TRUE(std::equal(names.begin(), names.end(), STARTING_HAND_RANKING.begin()));
    if (!names.empty()) {
        EXPECT_EQ(names.back(), c.last);
    }

    const Range range = generate_top_percent_range(c.top_percent, GameType::Holdem);
    EXPECT_EQ(range.game(), GameType::Holdem);
    ASSERT_EQ(range.size(), c.combos);
    const std::set<std::string_view> chosen(names.begin(), names.end());
    CardMask previous = 0;
    for (const Combo& combo : range.combos()) {
        EXPECT_GT(combo.mask, previous);
        previous = combo.mask;
        EXPECT_EQ(combo.weight, 1.0);
        EXPECT_TRUE(chosen.contains(class_name(combo.mask))) << class_name(combo.mask);
    }
}

// The name count is top_percent * 169 truncated: 0.05 gives 8.45, so 8; 0.5 gives 84.5, so 84;
// 0.005 gives 0. The smallest positive double is accepted and yields nothing.
INSTANTIATE_TEST_SUITE_P(Examples, TopPercent,
                         ::testing::Values(TopCase{1.0, 169, "32o", 1326}, TopCase{0.1, 16, "KQs", 104},
                                           TopCase{0.05, 8, "AKs", 46}, TopCase{0.2, 33, "KTo", 224},
                                           TopCase{0.5, 84, "T7s", 616}, TopCase{0.005, 0, "", 0},
                                           TopCase{29.0 / 169.0, 28, "QJs", 188},
                                           TopCase{std::numeric_limits<double>::denorm_min(), 0, "", 0}));

TEST(StartingHands, WholeClassCountsFallShortWhereTheProductRoundsDown) {
    // k / 169 * 169 lands just below k for exactly these k.
    const std::set<int> short_by_one = {29, 47, 58, 94, 105, 116, 127};
    // For example, 29 / 169.0 * 169 falls just under 29 and truncates to 28, matching the 29/169
    // case above.
    for (int k = 1; k <= 169; ++k) {
        const std::size_t expected = static_cast<std::size_t>(short_by_one.contains(k) ? k - 1 : k);
        EXPECT_EQ(rank_starting_hands(k / 169.0, GameType::Holdem).size(), expected) << k;
    }
}

TEST(StartingHands, FullTopRangeIsTheSortedFullRange) {
    const Range top = generate_top_percent_range(1.0, GameType::Holdem);
    std::vector<CardMask> expected;
    const Range full = Range::all(GameType::Holdem);
    for (const Combo& combo : full.combos()) expected.push_back(combo.mask);
    std::sort(expected.begin(), expected.end());
    std::vector<CardMask> got;
    for (const Combo& combo : top.combos()) got.push_back(combo.mask);
    EXPECT_EQ(got, expected);
}

struct RequestError {
    bool generate;
    double top_percent;
    GameType game;
    std::string message;
};

void PrintTo(const RequestError& c, std::ostream* os) { *os << c.message; }

// The tail shared by both functions' PLO error, after the function name.
const std::string PLO_DETAIL =
    ": only Hold'em starting hands are ranked in ruvok 0.1 (PLO percentile selection needs a versioned ranking "
    "table, deferred to 0.2); pass game=GameType::Holdem or build the range with Range::from_string(text, "
    "GameType::Plo)";

class StartingHandErrors : public ::testing::TestWithParam<RequestError> {};

// The PLO cases use shares of 2.0 and 0.0, which are invalid on their own, so only checking the
// game first gives the PLO message.
TEST_P(StartingHandErrors, ReportTheGameBeforeTheShare) {
    const RequestError& c = GetParam();
    try {
        if (c.generate) {
            generate_top_percent_range(c.top_percent, c.game);
        } else {
            rank_starting_hands(c.top_percent, c.game);
        }
        FAIL() << c.message;
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
    }
}

// Shares print with six decimals, so 1.0000001 shows as 1.000000 yet is still rejected. NaN and
// both infinities are rejected, and -max prints every integer digit.
INSTANTIATE_TEST_SUITE_P(
    Messages, StartingHandErrors,
    ::testing::Values(
        RequestError{false, 0.0, GameType::Holdem,
                     "rank_starting_hands: top_percent must be in (0.0, 1.0], got 0.000000"},
        RequestError{true, 1.5, GameType::Holdem,
                     "generate_top_percent_range: top_percent must be in (0.0, 1.0], got 1.500000"},
        RequestError{false, -0.25, GameType::Holdem,
                     "rank_starting_hands: top_percent must be in (0.0, 1.0], got -0.250000"},
        RequestError{false, 1.0000001, GameType::Holdem,
                     "rank_starting_hands: top_percent must be in (0.0, 1.0], got 1.000000"},
        RequestError{true, std::numeric_limits<double>::quiet_NaN(), GameType::Holdem,
                     "generate_top_percent_range: top_percent must be in (0.0, 1.0], got nan"},
        RequestError{false, std::numeric_limits<double>::infinity(), GameType::Holdem,
                     "rank_starting_hands: top_percent must be in (0.0, 1.0], got inf"},
        RequestError{false, -std::numeric_limits<double>::infinity(), GameType::Holdem,
                     "rank_starting_hands: top_percent must be in (0.0, 1.0], got -inf"},
        RequestError{
            false, -std::numeric_limits<double>::max(), GameType::Holdem,
            "rank_starting_hands: top_percent must be in (0.0, 1.0], got -" +
                std::string(
                    "179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632766878171540458953514382464234321326889464182768467546703537516986049910576551282076245490090389328944075868508455133942304583236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368") +
                ".000000"},
        RequestError{false, 1e20, GameType::Holdem,
                     "rank_starting_hands: top_percent must be in (0.0, 1.0], got 100000000000000000000.000000"},
        RequestError{false, 0.5, GameType::Plo, "rank_starting_hands" + PLO_DETAIL},
        RequestError{true, 0.5, GameType::Plo, "generate_top_percent_range" + PLO_DETAIL},
        RequestError{false, 2.0, GameType::Plo, "rank_starting_hands" + PLO_DETAIL},
        RequestError{true, 0.0, GameType::Plo, "generate_top_percent_range" + PLO_DETAIL}));

TEST(StartingHands, OtherGameValuesCountAsHoldem) {
    // 16 matches the Hold'em result for 0.1, since 0.1 * 169 = 16.9.
    EXPECT_EQ(rank_starting_hands(0.1, static_cast<GameType>(5)).size(), 16u);
}

}  // namespace
}  // namespace ruvok
