#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/eval/hand_value.h"
#include "engine/eval/straight_table.h"

namespace ruvok {
namespace {

TEST(HandValue, HighestRankOfASet) {
    EXPECT_EQ(highest_rank(0), 1);
    EXPECT_EQ(highest_rank(0b1), 2);
    EXPECT_EQ(highest_rank(0b1011), 5);
    EXPECT_EQ(highest_rank(0x1000), 14);
    EXPECT_EQ(highest_rank(0x1FFF), 14);
}

TEST(HandValue, FillKickersTakesTheHighestRanksIntoDescendingNibbles) {
    const RankSet set = 0x1000 | 0x0100 | 0x0004 | 0x0001;  // A, T, 4, 2
    EXPECT_EQ(fill_kickers(set, 3, 0x200000, 3), 0x20EA40U);
    EXPECT_EQ(fill_kickers(set, 1, 0, 4), 0xE0000U);
    EXPECT_EQ(fill_kickers(set, 5, 0, 4), 0xEA420U);  // the set runs out first
    EXPECT_EQ(fill_kickers(0, 5, 0x100000, 4), 0x100000U);
    EXPECT_EQ(fill_kickers(set, 0, 0x123, 4), 0x123U);
}

struct UnpackCase {
    PackedHandValue value;
    UnpackedHandValue unpacked;
};

TEST(HandValue, UnpackCountsKickersUpToTheLowestNonZeroNibble) {
    const std::vector<UnpackCase> cases = {
        {0x9E0000, {9, {14, 0, 0, 0, 0}, 1}},    {0x2ED950, {2, {14, 13, 9, 5, 0}, 4}},
        {0x3D4E00, {3, {13, 4, 14, 0, 0}, 3}},   {0x7ED000, {7, {14, 13, 0, 0, 0}, 2}},
        {0x6ED974, {6, {14, 13, 9, 7, 4}, 5}},   {0x175432, {1, {7, 5, 4, 3, 2}, 5}},
        {0x000000, {0, {0, 0, 0, 0, 0}, 0}},     {0x500000, {5, {0, 0, 0, 0, 0}, 0}},
        {0x100002, {1, {0, 0, 0, 0, 2}, 5}},      // a gap still counts up to the last rank
        {0xAB00000, {0xAB, {0, 0, 0, 0, 0}, 0}},  // category takes bits 20-27
    };
    for (const UnpackCase& c : cases) EXPECT_EQ(unpack_hand_value(c.value), c.unpacked) << std::hex << c.value;
}

// Every value an evaluator produces has its counted kickers without gaps, so
// packing its unpacked form gives it back.
TEST(HandValue, PackUndoesUnpackForEvaluatorValues) {
    for (const PackedHandValue value : {0x9E0000u, 0x2ED950u, 0x3D4E00u, 0x7ED000u, 0x6ED974u, 0x175432u, 0x550000u}) {
        EXPECT_EQ(pack_hand_value(unpack_hand_value(value)), value) << std::hex << value;
    }
}

// A straight's top, found by walking the ranks one at a time.
int slow_straight_top(RankSet set) {
    const auto has = [set](int rank) { return (set >> ((rank == 1 ? 14 : rank) - 2) & 1) != 0; };
    for (int top = 14; top >= 5; --top) {
        bool run = true;
        for (int rank = top; rank > top - 5; --rank) run = run && has(rank);
        if (run) return top;
    }
    return 0;
}

TEST(HandValue, StraightTableMatchesAWalkOverTheRanks) {
    for (RankSet set = 0; set < 8192; ++set) {
        ASSERT_EQ(straight_top_table[set], slow_straight_top(set)) << set;
    }
    EXPECT_EQ(std::count(straight_top_table.begin(), straight_top_table.end(), 0), 6814);
    EXPECT_EQ(straight_top_table[0x1F00], 14);
    EXPECT_EQ(straight_top_table[0x100F], 5);
    EXPECT_EQ(straight_top_table[0x101F], 6);
    EXPECT_EQ(straight_top_table[0x1F0F], 14);
}

}  // namespace
}  // namespace ruvok
