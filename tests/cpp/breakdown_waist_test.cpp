/*
 * Tests the C interface's hand-class breakdown: each class's name and kind, the classes each board
 * size lists, a range's weight per class on a board, and the refusal of bad boards and arguments.
 * Small helpers parse card text, fetch class lists and names, and run one breakdown into a Written
 * record. That record is prefilled so a test can tell entries the call wrote from entries it left
 * alone. Each range handle lives in an Owned, so it is released even when an ASSERT ends the test
 * early.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "waist/ruvok.h"

namespace {

// A range handle released at the end of the test, whatever happens.
struct Owned {
    ruvok_range_t handle = nullptr;
    // Runs at scope exit, including after a failed ASSERT returns from the test body.
    ~Owned() { ruvok_range_destroy(handle); }
};

// Expects the text to be plain card text (found == 1); on a failed expectation the mask is still
// returned and the test goes on.
uint64_t mask_of(const char* text) {
    uint64_t mask = 0;
    int32_t found = 0;
    EXPECT_EQ(ruvok_try_cards_text_to_mask(&mask, &found, text), RUVOK_OK);
    EXPECT_EQ(found, 1);
    return mask;
}

// The buffer has room for every class; it is then cut down to the count the call reports.
std::vector<int32_t> board_classes(int32_t board_size) {
    std::vector<int32_t> ids(RUVOK_BREAKDOWN_CLASS_COUNT);
    int32_t total = -1;
    EXPECT_EQ(ruvok_breakdown_board_classes(board_size, &total, ids.data(), RUVOK_BREAKDOWN_CLASS_COUNT), RUVOK_OK);
    ids.resize(static_cast<std::size_t>(total));
    return ids;
}

// The string is built from the reported length, not from a terminator in the 64-byte buffer.
std::string class_name(int32_t class_id, int32_t& kind) {
    int32_t length = 0;
    char text[64] = {};
    EXPECT_EQ(ruvok_breakdown_class(class_id, &kind, &length, text, sizeof text), RUVOK_OK);
    return std::string(text, static_cast<std::size_t>(length));
}

TEST(BreakdownWaist, NamesEachClassAndItsKind) {
    struct Expected {
        int32_t id;
        const char* name;
        int32_t kind;
    };
    // Kind 0 marks made-hand classes (ids 0 to 22) and kind 1 marks draws (from id 23).
    for (const Expected& e : {Expected{0, "straight flush", 0}, Expected{10, "set", 0}, Expected{13, "two pair", 0},
                              Expected{22, "high card", 0}, Expected{23, "flush draw", 1},
                              Expected{27, "backdoor flush draw", 1}, Expected{31, "combo draw", 1}}) {
        int32_t kind = -1;
        EXPECT_EQ(class_name(e.id, kind), e.name);
        EXPECT_EQ(kind, e.kind) << e.name;
    }
    int32_t kind = 0;
    int32_t length = 0;
    // The class count itself is the first id out of range.
    EXPECT_EQ(ruvok_breakdown_class(RUVOK_BREAKDOWN_CLASS_COUNT, &kind, &length, nullptr, 0), RUVOK_OUT_OF_RANGE);
    EXPECT_STREQ(ruvok_last_error(), "ruvok_breakdown_class: class_id out of range");
    EXPECT_EQ(ruvok_breakdown_class(0, nullptr, &length, nullptr, 0), RUVOK_INVALID_ARGUMENT);
    EXPECT_STREQ(ruvok_last_error(), "ruvok_breakdown_class: out_kind must not be NULL");
}

TEST(BreakdownWaist, ListsTheClassesOfEachStreet) {
    std::vector<int32_t> every(RUVOK_BREAKDOWN_CLASS_COUNT);
    std::iota(every.begin(), every.end(), 0);
    std::vector<int32_t> turn = every;
    // The turn list is every class except this one.
    turn.erase(turn.begin() + 27);  // the backdoor flush draw
    EXPECT_EQ(board_classes(3), every);
    EXPECT_EQ(board_classes(4), turn);
    // The river lists only the made-hand classes, ids 0 to 22.
    EXPECT_EQ(board_classes(5), std::vector<int32_t>(every.begin(), every.begin() + 23));
    EXPECT_TRUE(board_classes(6).empty());
    EXPECT_TRUE(board_classes(0).empty());
}

// What ruvok_range_breakdown writes, weights -1 where it writes nothing.
struct Written {
    int32_t status = -9;
    int32_t combos = 0;
    double weight = 0;
    int32_t total = 0;
    // The -1 entries mark slots the call did not write.
    std::vector<double> weights = std::vector<double>(RUVOK_BREAKDOWN_CLASS_COUNT, -1.0);
};

Written breakdown_of(ruvok_range_t range, const char* board, uint64_t dead, int32_t capacity) {
    Written out;
    out.status = ruvok_range_breakdown(range, mask_of(board), dead, &out.combos, &out.weight, &out.total,
                                       out.weights.data(), capacity);
    return out;
}

TEST(BreakdownWaist, BreaksAnyHandDownOnARainbowFlop) {
    Owned range;
    ASSERT_EQ(ruvok_range_create_all(&range.handle, 0), RUVOK_OK);
    const Written out = breakdown_of(range.handle, "AsKd2c", 0, RUVOK_BREAKDOWN_CLASS_COUNT);
    ASSERT_EQ(out.status, RUVOK_OK);
    // 1176 = C(49, 2), the two-card combos left once the three board cards are removed.
    EXPECT_EQ(out.combos, 1176);
    EXPECT_EQ(out.weight, 1176.0);
    EXPECT_EQ(out.total, RUVOK_BREAKDOWN_CLASS_COUNT);
    EXPECT_EQ(std::accumulate(out.weights.begin(), out.weights.begin() + 23, 0.0), 1176.0);
    // Three combos for each of the three board ranks: 3 × 3 = 9.
    EXPECT_EQ(out.weights[10], 9.0);    // sets: AA, KK, 22
    // Nine offsuit combos for each of the three rank pairs: 3 × 9 = 27.
    EXPECT_EQ(out.weights[13], 27.0);   // two pair: AK, A2, K2
    EXPECT_EQ(out.weights[23], 0.0);    // no flush draw on a rainbow flop
    // 3 suits × C(12, 2) = 3 × 66 = 198.
    EXPECT_EQ(out.weights[27], 198.0);  // backdoor flush draws: C(12, 2) in each board suit
}

TEST(BreakdownWaist, LeavesOutDeadCardsAndListsTheRiversMadeClassesOnly) {
    Owned range;
    ASSERT_EQ(ruvok_range_create_from_string(&range.handle, "AA, KK:0.5", 0), RUVOK_OK);
    // Dead Ah leaves 3 AA combos at weight 1, and Ks on the board leaves 3 KK combos at 0.5: 6
    // combos and 3 + 1.5 = 4.5. A capacity of 1 limits what is written, not the reported total.
    const Written out = breakdown_of(range.handle, "Ks7d2c9h3s", mask_of("Ah"), 1);
    ASSERT_EQ(out.status, RUVOK_OK);
    EXPECT_EQ(out.combos, 6);
    EXPECT_EQ(out.weight, 4.5);
    EXPECT_EQ(out.total, 23);
    EXPECT_EQ(out.weights[0], 0.0);   // the one entry there was room for
    EXPECT_EQ(out.weights[1], -1.0);  // untouched
}

TEST(BreakdownWaist, LeavesOutCombosWithBitsAbove51) {
    // The second combo has bit 60 set, so only KhKd is counted.
    const uint64_t masks[] = {mask_of("KhKd"), mask_of("Ah") | (uint64_t{1} << 60)};
    Owned range;
    ASSERT_EQ(ruvok_range_create_from_combos(&range.handle, 2, masks, 0, nullptr), RUVOK_OK);
    const Written out = breakdown_of(range.handle, "AsKs2c", 0, RUVOK_BREAKDOWN_CLASS_COUNT);
    ASSERT_EQ(out.status, RUVOK_OK);
    EXPECT_EQ(out.combos, 1);
    EXPECT_EQ(out.weights[10], 1.0);  // the set of kings
}

TEST(BreakdownWaist, RefusesBadBoardsAndArguments) {
    Owned range;
    ASSERT_EQ(ruvok_range_create_all(&range.handle, 0), RUVOK_OK);
    // A two-card board is refused before the capacity of 0 matters.
    EXPECT_EQ(breakdown_of(range.handle, "AsKd", 0, 0).status, RUVOK_INVALID_ARGUMENT);
    EXPECT_STREQ(ruvok_last_error(), "range_breakdown: board must have 3 to 5 cards");
    // 2c is both dead and on the board.
    EXPECT_EQ(breakdown_of(range.handle, "AsKd2c", mask_of("2c"), 0).status, RUVOK_INVALID_ARGUMENT);
    EXPECT_STREQ(ruvok_last_error(), "range_breakdown: dead cards must not be on the board");
    int32_t combos = 0;
    double weight = 0;
    int32_t total = 0;
    EXPECT_EQ(ruvok_range_breakdown(nullptr, mask_of("AsKd2c"), 0, &combos, &weight, &total, nullptr, 0),
              RUVOK_INVALID_ARGUMENT);
    EXPECT_STREQ(ruvok_last_error(), "ruvok_range_breakdown: range must not be NULL");
    EXPECT_EQ(ruvok_range_breakdown(range.handle, mask_of("AsKd2c"), 0, &combos, &weight, nullptr, nullptr, 0),
              RUVOK_INVALID_ARGUMENT);
    EXPECT_STREQ(ruvok_last_error(), "ruvok_range_breakdown: out_total must not be NULL");
}

}  // namespace
