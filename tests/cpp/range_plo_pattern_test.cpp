// Reading PLO rank patterns, their kinds and shifts.

#include <gtest/gtest.h>

#include <string>

#include "engine/range/plo_pattern.h"

namespace ruvok {
namespace {

// One expected reading: ranks sorted high to low as numbers (A is 14, T is 10), with '*' stored as
// 0 and placed last, plus the suit suffix and the kind.
struct ReadCase {
    std::string text;
    std::array<std::uint8_t, 4> ranks;
    SuitShape shape;
    PatternKind kind;
};

class PloPatternRead : public ::testing::TestWithParam<ReadCase> {};

// A single read is checked three ways: rank order, suffix shape, and the kind derived from the
// ranks.
TEST_P(PloPatternRead, SortsRanksAndReadsSuffix) {
    const PloPattern pattern = read_plo_pattern(GetParam().text);
    EXPECT_EQ(pattern.ranks, GetParam().ranks);
    EXPECT_EQ(pattern.shape, GetParam().shape);
    EXPECT_EQ(pattern_kind(pattern), GetParam().kind);
}

// Case is ignored in ranks and in the suffix ("aa**DS", "sS"). Position is ignored too ("98JT"
// sorts to J T 9 8). Only two equal ranks with two '*' make a pair. Only four distinct consecutive
// ranks make a rundown: "A432" is not one, and a '*' in a three-rank run ("JT9*") gives None.
INSTANTIATE_TEST_SUITE_P(
    Texts, PloPatternRead,
    ::testing::Values(ReadCase{"AA**", {14, 14, 0, 0}, SuitShape::None, PatternKind::Pair},
                      ReadCase{"*A*A", {14, 14, 0, 0}, SuitShape::None, PatternKind::Pair},
                      ReadCase{"aa**DS", {14, 14, 0, 0}, SuitShape::DoubleSuited, PatternKind::Pair},
                      ReadCase{"22**sS", {2, 2, 0, 0}, SuitShape::SingleSuited, PatternKind::Pair},
                      ReadCase{"98JTR", {11, 10, 9, 8}, SuitShape::Rainbow, PatternKind::Rundown},
                      ReadCase{"5432", {5, 4, 3, 2}, SuitShape::None, PatternKind::Rundown},
                      ReadCase{"A432", {14, 4, 3, 2}, SuitShape::None, PatternKind::None},
                      ReadCase{"AKQ*", {14, 13, 12, 0}, SuitShape::None, PatternKind::None},
                      ReadCase{"AAA*", {14, 14, 14, 0}, SuitShape::None, PatternKind::None},
                      ReadCase{"AAKK", {14, 14, 13, 13}, SuitShape::None, PatternKind::None},
                      ReadCase{"****", {0, 0, 0, 0}, SuitShape::None, PatternKind::None},
                      ReadCase{"JT9*", {11, 10, 9, 0}, SuitShape::None, PatternKind::None}));

// The step is added to each rank. valid says whether every shifted rank stays between 2 and A.
struct ShiftCase {
    std::string text;
    int step;
    bool valid;
    std::string shifted;
};

class PloPatternShift : public ::testing::TestWithParam<ShiftCase> {};

// On failure shift_pattern must leave out equal to the input. On success out equals the shifted
// text, suffix included.
TEST_P(PloPatternShift, KeepsShapeAndStaysOnTheRankScale) {
    const PloPattern pattern = read_plo_pattern(GetParam().text);
    PloPattern out = pattern;
    EXPECT_EQ(shift_pattern(pattern, GetParam().step, out), GetParam().valid);
    EXPECT_EQ(out, GetParam().valid ? read_plo_pattern(GetParam().shifted) : pattern);
}

// JJ+3 reaches 14 (AA), but +4 would be 15. JT98-6 bottoms at 2, but -7 would reach 1. The
// 0-valued '*' slots are not moved, so "****"+20 passes, while the 2 in "KQ*2r" cannot go down.
INSTANTIATE_TEST_SUITE_P(Steps, PloPatternShift,
                         ::testing::Values(ShiftCase{"JJ**ds", 3, true, "AA**ds"}, ShiftCase{"JJ**", 4, false, ""},
                                           ShiftCase{"JT98", -6, true, "5432"}, ShiftCase{"JT98", -7, false, ""},
                                           ShiftCase{"****", 20, true, "****"}, ShiftCase{"KQ*2r", -1, false, ""}));

TEST(PloPatternKind, NamesUsedInMessages) {
    EXPECT_EQ(pattern_kind_name(PatternKind::Pair), "a pair pattern (\"RR**\")");
    EXPECT_EQ(pattern_kind_name(PatternKind::Rundown), "a rundown (\"JT98\")");
}

}  // namespace
}  // namespace ruvok
