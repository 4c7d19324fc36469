// Counting canonical situations and writing them as rows of a caller's array.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "waist/ruvok.h"

namespace {

// Number of canonical flop situations under version 2, as CountAndRowsMatchTheHandle asserts; the
// capacity messages below spell out the same number.
constexpr int64_t FLOP = 1'286'792;

// A call of the count or the writer that must fail, with its status and message.
struct RefusedCall {
    // Used as the gtest parameter name through the lambda at the end of the instantiation, so each
    // refusal shows up as its own named test.
    const char* name;
    // A captureless lambda turned into a plain function pointer; it reaches the shared sinks
    // through globals instead of captures.
    int32_t (*call)();
    int32_t status;
    const char* message;
};

class CanonicalRowsRefuse : public ::testing::TestWithParam<RefusedCall> {};

// A sentinel that each refused call points at; the test resets it to -7 first, so a value left by
// an earlier case cannot hide a write.
int64_t total_out = -7;
// A function-local static, so the buffer of two words per flop situation is allocated once, and
// only when a case that needs a real rows pointer runs.
std::vector<uint64_t>& rows_out() {
    static std::vector<uint64_t> rows(2 * FLOP);
    return rows;
}

TEST_P(CanonicalRowsRefuse, WithStatusAndMessage) {
    total_out = -7;
    // Both the returned status and the thread's last error text must match, so a refusal for the
    // wrong reason fails even with the right status.
    EXPECT_EQ(GetParam().call(), GetParam().status);
    EXPECT_EQ(std::string(ruvok_last_error()), GetParam().message);
    EXPECT_EQ(total_out, -7);  // outputs are written only on success
}

constexpr const char* BOARD_SIZE_MESSAGE =
    "generate_canonical_situations: board_size must be 3 (flop), 4 (turn), or 5 (river)";

// Each case passes valid values for the arguments checked before the one it targets, so the
// intended check fails first. For example count_total passes board size 9 and version 9 but still
// gets the null message, so the null check comes first. count_version needs a valid board size 5
// to reach the version check. write_negative gets the same message as write_short, because -1 is
// below the count of 1,286,792.
INSTANTIATE_TEST_SUITE_P(
    Canonical, CanonicalRowsRefuse,
    ::testing::Values(
        RefusedCall{"count_total", [] { return ruvok_count_canonical_situations(nullptr, 9, 9); },
                    RUVOK_INVALID_ARGUMENT, "ruvok_count_canonical_situations: out_total must not be NULL"},
        RefusedCall{"count_board_size", [] { return ruvok_count_canonical_situations(&total_out, 2, 9); },
                    RUVOK_INVALID_ARGUMENT, BOARD_SIZE_MESSAGE},
        RefusedCall{"count_version", [] { return ruvok_count_canonical_situations(&total_out, 5, 3); },
                    RUVOK_INVALID_ARGUMENT, "unknown canonicalization version 3 (this build understands 2=strict)"},
        RefusedCall{"write_total", [] { return ruvok_write_canonical_situations(nullptr, nullptr, -1, 9, 9); },
                    RUVOK_INVALID_ARGUMENT, "ruvok_write_canonical_situations: out_total must not be NULL"},
        RefusedCall{"write_rows", [] { return ruvok_write_canonical_situations(&total_out, nullptr, -1, 9, 9); },
                    RUVOK_INVALID_ARGUMENT, "ruvok_write_canonical_situations: out_rows must not be NULL"},
        RefusedCall{"write_board_size",
                    [] { return ruvok_write_canonical_situations(&total_out, rows_out().data(), -1, 6, 9); },
                    RUVOK_INVALID_ARGUMENT, BOARD_SIZE_MESSAGE},
        RefusedCall{"write_version",
                    [] { return ruvok_write_canonical_situations(&total_out, rows_out().data(), -1, 3, 1); },
                    RUVOK_INVALID_ARGUMENT,
                    "canonicalization version 1 (legacy) was removed: this build cannot reproduce its keys, so every "
                    "lookup against a legacy-keyed artefact would miss. Rebuild the artefact with the strict "
                    "(canon=2) form, or read it with a build from before the removal."},
        RefusedCall{"write_short",
                    [] { return ruvok_write_canonical_situations(&total_out, rows_out().data(), FLOP - 1, 3, 2); },
                    RUVOK_INVALID_ARGUMENT,
                    "ruvok_write_canonical_situations: row_capacity must be >= the situation count (1286792)"},
        RefusedCall{"write_negative",
                    [] { return ruvok_write_canonical_situations(&total_out, rows_out().data(), -1, 3, 2); },
                    RUVOK_INVALID_ARGUMENT,
                    "ruvok_write_canonical_situations: row_capacity must be >= the situation count (1286792)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The count call, the handle's fill and the row writer must agree. The writer interleaves them, so
// situation i's hero is at rows[2*i] and its board at rows[2*i+1].
TEST(CanonicalRows, CountAndRowsMatchTheHandle) {
    int64_t total = 0;
    ASSERT_EQ(ruvok_count_canonical_situations(&total, 3, 2), RUVOK_OK);
    ASSERT_EQ(total, FLOP);

    ruvok_canonical_situations_t handle = nullptr;
    ASSERT_EQ(ruvok_generate_canonical_situations(&handle, 3, 2), RUVOK_OK);
    std::vector<uint64_t> heroes(FLOP), boards(FLOP);
    int64_t written = 0;
    // Fills every situation from offset 0 into separate hero and board arrays; these are the
    // reference for the interleaved rows.
    ASSERT_EQ(ruvok_canonical_situations_fill(handle, &written, 0, FLOP, heroes.data(), boards.data()), RUVOK_OK);
    ruvok_canonical_situations_destroy(handle);

    // Two spare rows after the situations stay as they were.
    std::vector<uint64_t> rows(2 * (FLOP + 2), 77);
    // A capacity above the count is accepted, and total still reports FLOP, not the capacity.
    ASSERT_EQ(ruvok_write_canonical_situations(&total, rows.data(), FLOP + 2, 3, 2), RUVOK_OK);
    ASSERT_EQ(total, FLOP);
    for (int64_t i = 0; i < FLOP; ++i) {
        ASSERT_EQ(rows[2 * i], heroes[i]) << i;
        ASSERT_EQ(rows[2 * i + 1], boards[i]) << i;
    }
    // The last four words are the two spare rows of two words each, pre-set to 77.
    EXPECT_EQ(std::vector<uint64_t>(rows.end() - 4, rows.end()), std::vector<uint64_t>(4, 77));
}

}  // namespace
