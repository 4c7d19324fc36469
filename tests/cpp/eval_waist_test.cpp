/*
 * Tests the C interface in waist/ruvok.h, where each function returns a status and leaves an error
 * text for ruvok_last_error. Tables of failing calls go through expect_statuses, and the outputs
 * start at sentinel values so the tests can confirm that a failed call writes none of them. The
 * passing tests check the unpacked record (category, kicker count, up to five ranks), the packed
 * 32-bit value with the category from bit 20, the winner list of ruvok_judge and the text of
 * ruvok_describe_hand.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/cpp/eval_reference.h"
#include "waist/ruvok.h"

namespace {

using ruvok::test::ids_of;
using ruvok::test::mask_of;

struct StatusCase {
    int32_t status;
    const char* message;
    // A closure, so each call runs only inside expect_statuses and the error text read afterwards
    // is the one this call left.
    std::function<int32_t()> call;
};

// ruvok_last_error is read straight after each call, before the next case runs, so the message
// checked belongs to that call; on a status mismatch the expected message is printed to name the
// failing row.
void expect_statuses(const std::vector<StatusCase>& cases) {
    for (const StatusCase& c : cases) {
        EXPECT_EQ(c.call(), c.status) << c.message;
        EXPECT_STREQ(ruvok_last_error(), c.message);
    }
}

// Byte-by-byte comparison of the whole record, all five rank slots included, so a write to any one
// field is caught.
bool same_record(const ruvok_hand_value_t& a, const ruvok_hand_value_t& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Sentinel record: a failing call that writes any part of it makes same_record false.
constexpr ruvok_hand_value_t kUntouched = {-7, -7, {-7, -7, -7, -7, -7}};

// Within each function the rows make one more argument valid than the row before, so each message
// shows which check runs first: ruvok_evaluate_cards(nullptr, nullptr, -1) reports out_value, and
// with out_value set the null ids are reported before the negative count, and even with count 0.
TEST(WaistEval, ArgumentChecksInOrder) {
    ruvok_hand_value_t value = kUntouched;
    int32_t count = -9;
    std::array<int32_t, 4> winners = {-9, -9, -9, -9};
    const uint8_t ids[5] = {0, 1, 2, 3, 4};
    // Two hole masks on bits 12-13 and 14-15 and a board of ids 0 to 2, three cards, so judge gets
    // past its board and player checks.
    const uint64_t players[2] = {0x3000, 0xC000};
    const uint64_t board = 0x7;
    // kicker_count 6 and -1, one past each end of the [0, 5] range that describe accepts.
    ruvok_hand_value_t six = {1, 6, {2, 3, 4, 5, 6}};
    ruvok_hand_value_t negative = {1, -1, {0, 0, 0, 0, 0}};
    int32_t length = -9;
    uint32_t packed = 7;
    // Game 7 reaches no game check because the null out_value fails first; in judge the capacity
    // check (1 < 2 players) comes before the game check, and with zero players null arrays pass so
    // game 2 still reaches "unknown game".
    expect_statuses({
        {-1, "ruvok_evaluate_cards: out_value must not be NULL",
         [&] { return ruvok_evaluate_cards(nullptr, nullptr, -1); }},
        {-1, "ruvok_evaluate_cards: ids must not be NULL", [&] { return ruvok_evaluate_cards(&value, nullptr, -1); }},
        {-1, "ruvok_evaluate_cards: ids must not be NULL", [&] { return ruvok_evaluate_cards(&value, nullptr, 0); }},
        {-1, "ruvok_evaluate_cards: count must not be negative", [&] { return ruvok_evaluate_cards(&value, ids, -1); }},
        {-1, "ruvok_evaluate_mask: out_value must not be NULL", [&] { return ruvok_evaluate_mask(nullptr, 0); }},
        {-1, "ruvok_evaluate_hand: out_value must not be NULL", [&] { return ruvok_evaluate_hand(nullptr, 7, 0, 0); }},
        {-1, "ruvok_evaluate_hand: unknown game", [&] { return ruvok_evaluate_hand(&value, 2, 0, 0); }},
        {-1, "ruvok_evaluate_hand: unknown game", [&] { return ruvok_evaluate_hand(&value, -1, 0, 0); }},
        {-1, "ruvok_evaluate_mask_packed: out_value must not be NULL",
         [&] { return ruvok_evaluate_mask_packed(nullptr, 0); }},
        {-1, "ruvok_evaluate_hand_packed: out_value must not be NULL",
         [&] { return ruvok_evaluate_hand_packed(nullptr, 7, 0, 0); }},
        {-1, "ruvok_evaluate_hand_packed: unknown game", [&] { return ruvok_evaluate_hand_packed(&packed, 2, 0, 0); }},
        {-1, "ruvok_unpack_hand_value: out_value must not be NULL",
         [&] { return ruvok_unpack_hand_value(nullptr, 0); }},
        {-1, "ruvok_judge: out_count must not be NULL",
         [&] { return ruvok_judge(nullptr, -1, nullptr, nullptr, 0, 9, 0); }},
        {-1, "ruvok_judge: num_players must not be negative",
         [&] { return ruvok_judge(&count, -1, nullptr, nullptr, 0, 9, 0); }},
        {-1, "ruvok_judge: player_hole_masks must not be NULL when num_players > 0",
         [&] { return ruvok_judge(&count, 2, nullptr, nullptr, 0, 9, 0); }},
        {-1, "ruvok_judge: out_winners must not be NULL",
         [&] { return ruvok_judge(&count, 2, players, nullptr, 0, 9, 0); }},
        {-1, "ruvok_judge: winners_capacity must be >= num_players",
         [&] { return ruvok_judge(&count, 2, players, winners.data(), 1, 9, board); }},
        {-1, "ruvok_judge: unknown game", [&] { return ruvok_judge(&count, 2, players, winners.data(), 2, 9, board); }},
        {-1, "ruvok_judge: unknown game", [&] { return ruvok_judge(&count, 0, nullptr, nullptr, 0, 2, board); }},
        {-1, "ruvok_describe_hand: value must not be NULL",
         [&] { return ruvok_describe_hand(nullptr, nullptr, nullptr, 0); }},
        {-1, "ruvok_describe_hand: out_length must not be NULL",
         [&] { return ruvok_describe_hand(&six, nullptr, nullptr, 0); }},
        {-1, "ruvok_describe_hand: kicker_count must be in [0, 5]",
         [&] { return ruvok_describe_hand(&six, &length, nullptr, 0); }},
        {-1, "ruvok_describe_hand: kicker_count must be in [0, 5]",
         [&] { return ruvok_describe_hand(&negative, &length, nullptr, 0); }},
    });
    // Every output still holds its sentinel, so no rejected call wrote anything.
    EXPECT_TRUE(same_record(value, kUntouched));
    EXPECT_EQ(count, -9);
    EXPECT_EQ(winners[0], -9);
    EXPECT_EQ(length, -9);
    EXPECT_EQ(packed, 7u);
}

// Failures found past the argument checks return -4, except the bad card id and the duplicate in
// ruvok_evaluate_cards, which return -1; count 0 with four cards gives the size message rather
// than anything about ids.
TEST(WaistEval, EngineFailuresWithTheirStatuses) {
    ruvok_hand_value_t value = kUntouched;
    int32_t count = -9;
    std::array<int32_t, 12> winners{};
    const std::vector<uint8_t> four = ids_of("As Ks Qs Js");
    const std::vector<uint8_t> junk = {0, 1, 2, 3, 200};  // 200 is mapped to the invalid id
    const std::vector<uint8_t> repeated = {0, 1, 2, 3, 3};
    const uint64_t board = mask_of("2c 3c 4c");
    std::vector<uint64_t> eleven;
    // Player p holds ids 10 + 2p and 11 + 2p, eleven disjoint pairs over ids 10 to 31, and
    // capacity 12 suffices, so only the player limit rejects them.
    for (int p = 0; p < 11; ++p) eleven.push_back(uint64_t{1} << (10 + 2 * p) | uint64_t{1} << (11 + 2 * p));
    // Both hole masks hold As, the card shared between two PLO hands.
    const uint64_t overlapping[2] = {mask_of("As Ks Qs Js"), mask_of("As Kd Qd Jd")};
    uint32_t packed = 7;
    expect_statuses({
        {-4, "evaluate_cards requires 5 to 7 cards", [&] { return ruvok_evaluate_cards(&value, four.data(), 0); }},
        {-4, "evaluate_cards requires 5 to 7 cards", [&] { return ruvok_evaluate_cards(&value, four.data(), 4); }},
        {-1, "cards_to_mask: invalid Card id", [&] { return ruvok_evaluate_cards(&value, junk.data(), 5); }},
        {-1, "evaluate_cards: duplicate cards in input",
         [&] { return ruvok_evaluate_cards(&value, repeated.data(), 5); }},
        {-4, "evaluate_mask requires 5 to 7 cards",
         [&] { return ruvok_evaluate_mask(&value, mask_of("As Ks Qs Js")); }},
        {-4, "evaluate_hand requires 3 to 5 board cards",
         [&] { return ruvok_evaluate_hand(&value, 0, mask_of("As Ks"), mask_of("2c 3c 4c")); }},
        {-4, "evaluate_hand: Hold'em requires exactly 2 hole cards",
         [&] { return ruvok_evaluate_hand(&value, 0, board, mask_of("As")); }},
        {-4, "evaluate_hand: PLO requires exactly 4 hole cards",
         [&] { return ruvok_evaluate_hand(&value, 1, board, mask_of("As Ks")); }},
        {-4, "evaluate_mask requires 5 to 7 cards",
         [&] { return ruvok_evaluate_mask_packed(&packed, mask_of("As Ks Qs Js")); }},
        {-4, "evaluate_hand: PLO requires exactly 4 hole cards",
         [&] { return ruvok_evaluate_hand_packed(&packed, 1, board, mask_of("As Ks")); }},
        {-4, "evaluate_hand: board and hole overlap",
         [&] { return ruvok_evaluate_hand(&value, 0, board, mask_of("2c Ks")); }},
        {-4, "judge (Hold'em) requires 3 to 5 board cards",
         [&] { return ruvok_judge(&count, 0, nullptr, nullptr, 0, 0, mask_of("2c")); }},
        {-4, "judge (Hold'em) requires at least one player",
         [&] { return ruvok_judge(&count, 0, nullptr, nullptr, 0, 0, board); }},
        {-4, "judge (PLO) requires at least one player",
         [&] { return ruvok_judge(&count, 0, nullptr, nullptr, 0, 1, board); }},
        {-4, "judge (PLO): overlapping cards",
         [&] { return ruvok_judge(&count, 2, overlapping, winners.data(), 2, 1, board); }},
        {-4, "judge_holdem_mask: too many players",
         [&] { return ruvok_judge(&count, 11, eleven.data(), winners.data(), 12, 0, board); }},
    });
    EXPECT_TRUE(same_record(value, kUntouched));
    EXPECT_EQ(count, -9);
    EXPECT_EQ(packed, 7u);
}

// The packed forms carry the same values as the records, and unpack to them.
TEST(WaistEval, PackedEvaluationMatchesTheRecord) {
    uint32_t packed = 0;
    ruvok_hand_value_t value{};
    // Bit 63 lies above the deck and is ignored; the royal flush packs to category 9 in bits 20-23
    // and top rank 14 (E) in bits 16-19, and a straight keeps one rank, so kicker_count is 1.
    ASSERT_EQ(ruvok_evaluate_mask_packed(&packed, mask_of("As Ks Qs Js Ts") | uint64_t{1} << 63), 0);
    EXPECT_EQ(packed, 0x9E0000u);
    ASSERT_EQ(ruvok_unpack_hand_value(&value, packed), 0);
    EXPECT_TRUE(same_record(value, ruvok_hand_value_t{9, 1, {14, 0, 0, 0, 0}}));
    // With these PLO hole cards on a straight-flush board the result is a pair of threes with Q J
    // T: 0x23CBA0 is category 2, then 3, 12, 11, 10 in the nibbles below, and kicker_count 4.
    ASSERT_EQ(ruvok_evaluate_hand_packed(&packed, 1, mask_of("Qs Js Ts 9s 8s"), mask_of("2c 2d 3c 3d")), 0);
    EXPECT_EQ(packed, 0x23CBA0u);
    ASSERT_EQ(ruvok_unpack_hand_value(&value, packed), 0);
    EXPECT_TRUE(same_record(value, ruvok_hand_value_t{2, 4, {3, 12, 11, 10, 0}}));
}

TEST(WaistEval, EvaluationWritesTheUnpackedRecord) {
    ruvok_hand_value_t value{};
    ASSERT_EQ(ruvok_evaluate_mask(&value, mask_of("As Ks Qs Js Ts") | uint64_t{1} << 63), 0);
    EXPECT_TRUE(same_record(value, ruvok_hand_value_t{9, 1, {14, 0, 0, 0, 0}}));

    // Pair of aces from seven cards: the record holds 14 for the pair, then kickers 13, 9, 5; the
    // 3 and 2 drop out, and kicker_count 4 counts the pair rank too.
    const std::vector<uint8_t> ids = ids_of("Ac Ad Kh 9s 5c 3d 2h");
    ASSERT_EQ(ruvok_evaluate_cards(&value, ids.data(), 7), 0);
    EXPECT_TRUE(same_record(value, ruvok_hand_value_t{2, 4, {14, 13, 9, 5, 0}}));

    ASSERT_EQ(ruvok_evaluate_hand(&value, 1, mask_of("Qs Js Ts 9s 8s"), mask_of("2c 2d 3c 3d")), 0);
    EXPECT_TRUE(same_record(value, ruvok_hand_value_t{2, 4, {3, 12, 11, 10, 0}}));
    // Game 0 on the same board returns the board's Q-high straight flush, with the 2c 2d unused.
    ASSERT_EQ(ruvok_evaluate_hand(&value, 0, mask_of("Qs Js Ts 9s 8s"), mask_of("2c 2d")), 0);
    EXPECT_TRUE(same_record(value, ruvok_hand_value_t{9, 1, {12, 0, 0, 0, 0}}));
}

// Players 1 and 2 both make aces and sevens with a king kicker and tie, beating player 0's pair of
// sevens; the untouched third slot shows only count entries are written, in ascending player
// order.
TEST(WaistEval, JudgeWritesWinnersAscending) {
    const uint64_t board = mask_of("Ah Kd 7c 7s 2h");
    const std::vector<uint64_t> holdem = {mask_of("Qs Js"), mask_of("As 3c"), mask_of("Ad 3h")};
    std::array<int32_t, 3> winners = {-1, -1, -1};
    int32_t count = 0;
    ASSERT_EQ(ruvok_judge(&count, 3, holdem.data(), winners.data(), 3, 0, board), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(winners, (std::array<int32_t, 3>{1, 2, -1}));

    const std::vector<uint64_t> plo = {mask_of("Qc Qd Jc Jd"), mask_of("As Ks 4h 5h")};
    // Player 1's As Ks with Qs Js Ts makes a royal flush and wins alone over player 0's hand.
    ASSERT_EQ(ruvok_judge(&count, 2, plo.data(), winners.data(), 2, 1, mask_of("Qs Js Ts 2c 3d")), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(winners[0], 1);
}

// out_length is always the full length 20: with capacity 5 the text is cut to four characters plus
// its terminator, and with a null buffer only the length is written.
TEST(WaistEval, DescribeFollowsTheTextProtocol) {
    const ruvok_hand_value_t pair = {2, 4, {14, 13, 9, 5, 0}};
    int32_t length = 0;
    std::array<char, 64> text{};
    ASSERT_EQ(ruvok_describe_hand(&pair, &length, text.data(), 64), 0);
    EXPECT_EQ(length, 20);
    EXPECT_STREQ(text.data(), "One Pair [14 13 9 5]");
    text.fill('x');
    ASSERT_EQ(ruvok_describe_hand(&pair, &length, text.data(), 5), 0);
    EXPECT_EQ(length, 20);
    EXPECT_STREQ(text.data(), "One ");
    ASSERT_EQ(ruvok_describe_hand(&pair, &length, nullptr, 64), 0);
    EXPECT_EQ(length, 20);

    // Fields are cut to their low bytes: 257 is category 1, 270 rank 14.
    const ruvok_hand_value_t wide = {257, 1, {270, 0, 0, 0, 0}};
    ASSERT_EQ(ruvok_describe_hand(&wide, &length, text.data(), 64), 0);
    EXPECT_STREQ(text.data(), "High Card [14]");
    // kicker_count 0 prints the category name alone, with no bracket, though the rank slots are
    // filled.
    const ruvok_hand_value_t bare = {6, 0, {14, 13, 9, 7, 4}};
    ASSERT_EQ(ruvok_describe_hand(&bare, &length, text.data(), 64), 0);
    EXPECT_STREQ(text.data(), "Flush");
}

}  // namespace
