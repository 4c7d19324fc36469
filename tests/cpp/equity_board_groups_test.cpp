// Which boards a sweep plays together, and who may make a flush on a board.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/equity/matchups/board_groups.h"
#include "engine/equity/range_equity/board_list.h"
#include "tests/cpp/card_text.h"

using namespace ruvok;

namespace {

std::vector<BoardClass> every_column(std::size_t count) {
    std::vector<BoardClass> boards(count);
    for (std::size_t j = 0; j < count; ++j)
        boards[j] = {static_cast<std::uint32_t>(j), static_cast<std::uint32_t>(1 + j % 3)};
    return boards;
}

// The rank of each card of a board, sorted: boards of a group share it.
std::vector<int> ranks_of(CardMask board) {
    std::vector<int> ranks;
    for (; board != 0; board &= board - 1) ranks.push_back(std::countr_zero(board) % 13);
    std::sort(ranks.begin(), ranks.end());
    return ranks;
}

TEST(BoardGroups, EveryTurnAndRiverOfARainbowFlopPlaysInOneGroupPerRankPair) {
    // Jd7c2s: 91 pairs of turn and river ranks, each with at most sixteen
    // boards (a pair of two other ranks: sixteen, three of them with three
    // cards of a suit, both in diamonds, clubs or spades) and at least two
    // without three cards of a suit.
    const BoardList list = range_equity_boards(mask_of("Jd7c2s"), 0, 0);
    ASSERT_EQ(list.boards.size(), 1176U);
    const std::vector<BoardClass> boards = every_column(list.boards.size());
    const BoardGroups groups = group_boards(boards, list.boards, 16);

    EXPECT_EQ(groups.group_ends.size(), 91U);
    EXPECT_EQ(groups.singles(), 0U);
    EXPECT_EQ(groups.items(), 91U);
    std::vector<bool> seen(boards.size(), false);
    for (std::size_t g = 0; g < groups.items(); ++g) {
        ASSERT_TRUE(groups.is_group(g));
        const std::span<const BoardClass> group = groups.item(g);
        ASSERT_GE(group.size(), BoardGroups::MIN_GROUP_BOARDS);
        ASSERT_LE(group.size(), 16U);
        std::size_t flushes = 0;
        std::size_t plain = 0;
        for (const BoardClass& board : group) {
            EXPECT_FALSE(seen[board.column]) << board.column;
            seen[board.column] = true;
            EXPECT_EQ(board.members, boards[board.column].members);
            EXPECT_EQ(ranks_of(list.boards[board.column]), ranks_of(list.boards[group[0].column]));
            const bool flush = flush_chance(list.boards[board.column], GameType::Plo).suit != 0;
            // Boards where no flush can be made come first.
            if (!flush) {
                EXPECT_EQ(flushes, 0U);
            }
            flushes += flush ? 1 : 0;
            plain += flush ? 0 : 1;
        }
        EXPECT_GE(plain, BoardGroups::MIN_GROUP_BOARDS);
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 1176);
}

// Where every board has three cards of a suit, many combos would need a
// value of their own on each: the boards play alone.
TEST(BoardGroups, BoardsThatAllHaveAFlushChanceDoNotGroup) {
    const BoardList list = range_equity_boards(mask_of("Jd7d2d"), 0, 0);
    const BoardGroups groups = group_boards(every_column(list.boards.size()), list.boards, 16);
    EXPECT_TRUE(groups.group_ends.empty());
    ASSERT_EQ(groups.singles(), list.boards.size());
    for (std::size_t i = 0; i < groups.items(); ++i) EXPECT_EQ(groups.item(i)[0].column, i);
}

TEST(BoardGroups, LaneLimitsSplitGroupsAndLoneBoardsPlayAloneInTheirOrder) {
    const std::vector<CardMask> masks = {
        mask_of("AsKd7c4h2s"),  // 0: alone with its ranks
        mask_of("9s8s7s5d2h"),  // 1: flush chance, the same ranks as 2-5
        mask_of("9h8s7s5d2h"),  // 2
        mask_of("9d8s7s5d2h"),  // 3
        mask_of("9c8s7s5d2h"),  // 4
        mask_of("9c8c7s5d2h"),  // 5
        mask_of("QsQdJc3h3s"),  // 6: alone with its ranks
    };
    const std::vector<BoardClass> boards = every_column(masks.size());
    const BoardGroups groups = group_boards(boards, masks, 2);
    // Four boards without a flush chance in two groups of two; the flush board waits alone.
    ASSERT_EQ(groups.group_ends, (std::vector<std::size_t>{2, 4}));
    EXPECT_EQ(groups.boards[0].column, 2U);
    EXPECT_EQ(groups.boards[1].column, 3U);
    EXPECT_EQ(groups.boards[2].column, 4U);
    EXPECT_EQ(groups.boards[3].column, 5U);
    ASSERT_EQ(groups.singles(), 3U);
    EXPECT_EQ(groups.item(2)[0].column, 0U);
    EXPECT_EQ(groups.item(3)[0].column, 1U);
    EXPECT_EQ(groups.item(4)[0].column, 6U);
}

struct ChanceCase {
    const char* board;
    GameType game;
    const char* suit;  // a card of the suit, or "" for none
    int need;
};

class FlushChances : public ::testing::TestWithParam<ChanceCase> {};

TEST_P(FlushChances, NeedTheHoleCardsTheGamePlays) {
    const ChanceCase c = GetParam();
    const FlushChance chance = flush_chance(mask_of(c.board), c.game);
    if (std::string(c.suit).empty()) {
        EXPECT_EQ(chance.suit, 0U);
        return;
    }
    const int suit = std::countr_zero(mask_of(c.suit)) / 13;
    EXPECT_EQ(chance.suit, CardMask{0x1FFF} << (13 * suit));
    EXPECT_EQ(chance.need, c.need);
}

INSTANTIATE_TEST_SUITE_P(Boards, FlushChances,
                         ::testing::Values(ChanceCase{"AsKd7c4h2s", GameType::Holdem, "", 0},
                                           ChanceCase{"AsKs7c4h2d", GameType::Plo, "", 0},
                                           ChanceCase{"AsKs7s4h2d", GameType::Holdem, "As", 2},
                                           ChanceCase{"AsKs7s4s2d", GameType::Holdem, "As", 1},
                                           ChanceCase{"AsKs7s4s2s", GameType::Holdem, "As", 0},
                                           ChanceCase{"AhKh7h4h2d", GameType::Plo, "Ah", 2},
                                           ChanceCase{"AcKc7c4c2c", GameType::Plo, "Ac", 2}));

}  // namespace
