/*
 * Checks the shared waist conventions. guarded_call turns each exception kind into a status and a
 * last-error message. The last error is kept per thread and is not cleared by success. Text and id
 * outputs report their full size while copying only what the caller's buffer holds.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <thread>

#include "waist/conventions.h"
#include "waist/ruvok.h"

namespace {

using ruvok::waist::guarded_call;

// One row of the guard table: a function that throws, plus the status and message guarded_call
// must turn it into.
struct GuardCase {
    const char* name;
    void (*raise)();
    int32_t status;
    const char* message;
};

struct NotAStandardError {};

// A plain logic_error lands on RUVOK_FAILURE, while its subclasses invalid_argument and
// out_of_range get their own statuses. For these rows to pass, the specific kinds must be matched
// before their base. A throw of any non-standard type yields "unknown exception".
const GuardCase kGuardCases[] = {
    {"invalid_argument", [] { throw std::invalid_argument("bad input"); }, RUVOK_INVALID_ARGUMENT, "bad input"},
    {"out_of_range", [] { throw std::out_of_range("too far"); }, RUVOK_OUT_OF_RANGE, "too far"},
    {"bad_alloc", [] { throw std::bad_alloc(); }, RUVOK_OUT_OF_MEMORY, "std::bad_alloc"},
    {"runtime_error", [] { throw std::runtime_error("went wrong"); }, RUVOK_FAILURE, "went wrong"},
    {"logic_error", [] { throw std::logic_error("a logic error"); }, RUVOK_FAILURE, "a logic error"},
    {"foreign", [] { throw NotAStandardError{}; }, RUVOK_FAILURE, "unknown exception"},
    {"int", [] { throw 42; }, RUVOK_FAILURE, "unknown exception"},
};

TEST(WaistGuard, MapsEveryErrorKindToItsStatusAndMessage) {
    for (const GuardCase& c : kGuardCases) {
        EXPECT_EQ(guarded_call(c.raise), c.status) << c.name;
        EXPECT_STREQ(ruvok_last_error(), c.message) << c.name;
    }
    // A callable that returns normally gives RUVOK_OK.
    EXPECT_EQ(guarded_call([] {}), RUVOK_OK);
}

TEST(WaistLastError, StartsEmptyOnEveryThreadAndStaysPerThread) {
    // Sets a failure on the main thread first, so the other thread's empty message shows it does
    // not inherit one.
    ASSERT_NE(ruvok_card_to_mask(nullptr, 1), RUVOK_OK);
    std::string seen_on_other_thread = "unset";
    std::string other_after_failure;
    std::thread([&] {
        seen_on_other_thread = ruvok_last_error();
        uint8_t id = 0;
        ruvok_card_from_string("zz", &id);
        other_after_failure = ruvok_last_error();
    }).join();
    EXPECT_EQ(seen_on_other_thread, "");
    EXPECT_EQ(other_after_failure, "Invalid rank char");
    EXPECT_STREQ(ruvok_last_error(), "ruvok_card_to_mask: out_mask must not be NULL");
}

TEST(WaistLastError, SuccessLeavesThePreviousFailureInPlace) {
    uint8_t id = 0;
    ASSERT_EQ(ruvok_card_from_string("Ax", &id), RUVOK_INVALID_ARGUMENT);
    // Success leaves the previous message in place, so callers must check the status before
    // reading ruvok_last_error.
    ASSERT_EQ(ruvok_card_from_string("As", &id), RUVOK_OK);
    EXPECT_EQ(id, 51);
    EXPECT_STREQ(ruvok_last_error(), "Invalid suit char");
}

TEST(WaistLastError, NullTextStoresTheEmptyString) {
    // Leaves a nonempty message first, so the empty text below comes from set_last_error and not
    // from an untouched thread.
    ruvok_card_from_id(nullptr, 0);
    // set_last_error returns its status argument, so a failing path can return it directly.
    EXPECT_EQ(ruvok::waist::set_last_error(-4, nullptr), -4);
    EXPECT_STREQ(ruvok_last_error(), "");
}

TEST(WaistOutputs, TextIsTruncatedToTheCapacityAndAlwaysTerminated) {
    char buffer[8] = "xxxxxxx";
    int32_t length = -1;
    // Capacity 2 holds "A" and its terminator, yet length reports 2, the size of the whole text
    // "As".
    ASSERT_EQ(ruvok_card_to_string(&length, 51, buffer, 2), RUVOK_OK);
    EXPECT_EQ(length, 2);
    EXPECT_STREQ(buffer, "A");

    std::string untouched = "zzzz";
    ASSERT_EQ(ruvok_card_to_string(&length, 51, untouched.data(), 0), RUVOK_OK);
    EXPECT_EQ(untouched, "zzzz");
    // A NULL buffer with nonzero capacity is skipped, which makes this a length query.
    ASSERT_EQ(ruvok_card_to_string(&length, 200, nullptr, 64), RUVOK_OK);
    EXPECT_EQ(length, 7);  // "Invalid"
}

TEST(WaistOutputs, IdListReportsTheTotalAndCopiesWhatFits) {
    uint8_t ids[3] = {99, 99, 99};
    int32_t total = 0;
    // Bits 2, 9, 20, 33 and 51 are set. With room for 3, the lowest three ids come back in
    // ascending order, and total still counts all 5.
    const uint64_t five = (1ULL << 2) | (1ULL << 9) | (1ULL << 20) | (1ULL << 33) | (1ULL << 51);
    ASSERT_EQ(ruvok_mask_to_ids(&total, five, ids, 3), RUVOK_OK);
    EXPECT_EQ(total, 5);
    EXPECT_EQ(ids[0], 2);
    EXPECT_EQ(ids[1], 9);
    EXPECT_EQ(ids[2], 20);
    // With every bit set the total is 52, so bits above 51 are not counted as ids.
    ASSERT_EQ(ruvok_mask_to_ids(&total, ~0ULL, nullptr, 0), RUVOK_OK);
    EXPECT_EQ(total, 52);
}

}  // namespace
