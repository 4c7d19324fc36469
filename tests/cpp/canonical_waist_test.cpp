/*
 * Tests the C interface to canonical forms: suit relabelling of hero and board masks, the strict
 * form, two-card hand class texts, and the situations handle with its generate, count and paged
 * fill calls. Every refusal must return RUVOK_INVALID_ARGUMENT and leave an exact text in
 * ruvok_last_error. The cases order their arguments so that one named check fails first. One flop
 * handle is generated lazily by some_handle and shared by the null-argument cases and the paged
 * fill test. Situations releases that handle at program exit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/cpp/canonical_support.h"
#include "waist/ruvok.h"

namespace {

using ruvok::test::mask_of;

// Owns a situations handle in a test.
struct Situations {
    ruvok_canonical_situations_t handle = nullptr;
    // Calls destroy even when generation failed and left the handle null;
    // FailedGenerationLeavesANullHandle shows that destroy ignores a null handle.
    ~Situations() { ruvok_canonical_situations_destroy(handle); }
};

// Copies the C string into std::string, so EXPECT_EQ compares text rather than pointers.
std::string last_error() { return ruvok_last_error(); }

TEST(CanonicalWaist, RelabelsMasks) {
    uint64_t hero = 0, board = 0;
    // The expected masks show the renaming. Hearts, the suit with two board cards, become clubs,
    // so Qh Jh and the hero's Kh become Qc Jc Kc. The board's club becomes diamonds (Tc to Td),
    // and the hero-only spade becomes hearts (As to Ah).
    ASSERT_EQ(ruvok_canonicalize_hero_and_board(&hero, &board, mask_of("As Kh"), mask_of("Qh Jh Tc")), RUVOK_OK);
    EXPECT_EQ(hero, mask_of("Ah Kc"));
    EXPECT_EQ(board, mask_of("Qc Jc Td"));
    // Bit 63 lies above the 52 card bits. The result equals the plain three-card form, so the high
    // bit is dropped. Hearts become clubs and diamonds stay.
    ASSERT_EQ(ruvok_canonicalize_board(&board, mask_of("Ah 2h Kd") | 1ull << 63), RUVOK_OK);
    EXPECT_EQ(board, mask_of("Ac 2c Kd"));
}

// Suits that tie on their board cards are told apart by the hero's cards, so
// both spellings of one situation meet in one form.
TEST(CanonicalWaist, StrictFormJoinsSuitsThatTieOnTheBoard) {
    // Clubs and diamonds each hold one queen, so they tie on the board. The two hands differ only
    // in which tied suit they use.
    const uint64_t board = mask_of("Qd Qc Th");
    for (const char* hand : {"7c 5c", "7d 5d"}) {
        uint64_t hero_out = 0, board_out = 0;
        ASSERT_EQ(ruvok_canonicalize_hero_and_board_strict(&hero_out, &board_out, mask_of(hand), board), RUVOK_OK);
        EXPECT_EQ(hero_out, mask_of("7c 5c")) << hand;
        EXPECT_EQ(board_out, mask_of("Qc Qd Th")) << hand;
    }
}

// One argument check of the C interface: the call that trips it and the exact last-error text it
// must leave.
struct NullCase {
    const char* name;
    int32_t (*call)();
    const char* message;
};

class CanonicalWaistNulls : public ::testing::TestWithParam<NullCase> {};

TEST_P(CanonicalWaistNulls, AreArgumentErrors) {
    EXPECT_EQ(GetParam().call(), RUVOK_INVALID_ARGUMENT);
    EXPECT_EQ(last_error(), GetParam().message);
}

// Sinks whose addresses make earlier out-pointers non-null, so a case reaches the check after
// them; their values are never compared.
uint64_t mask_out;
int32_t length_out;
int64_t total_out;

// A real handle for the checks that come after the handle's own.
ruvok_canonical_situations_t some_handle() {
    // Generated once on the first call and shared by later tests. The status is not checked here;
    // CountAndPagedFill asserts that the handle is non-null.
    static Situations flop = [] {
        Situations s;
        ruvok_generate_canonical_situations(&s.handle, 3, 2);
        return s;
    }();
    return flop.handle;
}

// Order of checks shown by the cases: output pointer, then count sign, then the ids pointer, which
// may be null only when count is 0. A handle is checked before its out-pointer, and a fill's
// offset before its count. The generate case fails on its null out-pointer even though board size
// 9 and version 9 are also invalid.
INSTANTIATE_TEST_SUITE_P(
    Canonical, CanonicalWaistNulls,
    ::testing::Values(
        NullCase{"hero_and_board_hero", [] { return ruvok_canonicalize_hero_and_board(nullptr, nullptr, 1, 2); },
                 "ruvok_canonicalize_hero_and_board: out_hero_mask must not be NULL"},
        NullCase{"hero_and_board_board", [] { return ruvok_canonicalize_hero_and_board(&mask_out, nullptr, 1, 2); },
                 "ruvok_canonicalize_hero_and_board: out_board_mask must not be NULL"},
        NullCase{"strict_hero", [] { return ruvok_canonicalize_hero_and_board_strict(nullptr, nullptr, 1, 2); },
                 "ruvok_canonicalize_hero_and_board_strict: out_hero_mask must not be NULL"},
        NullCase{"strict_board", [] { return ruvok_canonicalize_hero_and_board_strict(&mask_out, nullptr, 1, 2); },
                 "ruvok_canonicalize_hero_and_board_strict: out_board_mask must not be NULL"},
        NullCase{"board", [] { return ruvok_canonicalize_board(nullptr, 1); },
                 "ruvok_canonicalize_board: out_board_mask must not be NULL"},
        NullCase{"hand_ids_length", [] { return ruvok_canonicalize_hand_ids(nullptr, -1, nullptr, nullptr, 0); },
                 "ruvok_canonicalize_hand_ids: out_length must not be NULL"},
        NullCase{"hand_ids_count", [] { return ruvok_canonicalize_hand_ids(&length_out, -1, nullptr, nullptr, 0); },
                 "ruvok_canonicalize_hand_ids: count must not be negative"},
        NullCase{"hand_ids_ids", [] { return ruvok_canonicalize_hand_ids(&length_out, 2, nullptr, nullptr, 0); },
                 "ruvok_canonicalize_hand_ids: ids must not be NULL when count > 0"},
        NullCase{"hand_mask", [] { return ruvok_canonicalize_hand_mask(nullptr, 3, nullptr, 0); },
                 "ruvok_canonicalize_hand_mask: out_length must not be NULL"},
        NullCase{"generate", [] { return ruvok_generate_canonical_situations(nullptr, 9, 9); },
                 "ruvok_generate_canonical_situations: out_situations must not be NULL"},
        NullCase{"count_handle", [] { return ruvok_canonical_situations_count(nullptr, nullptr); },
                 "ruvok_canonical_situations_count: situations must not be NULL"},
        NullCase{"count_total", [] { return ruvok_canonical_situations_count(some_handle(), nullptr); },
                 "ruvok_canonical_situations_count: out_total must not be NULL"},
        NullCase{"fill_handle",
                 [] { return ruvok_canonical_situations_fill(nullptr, nullptr, -1, -1, nullptr, nullptr); },
                 "ruvok_canonical_situations_fill: situations must not be NULL"},
        NullCase{"fill_written",
                 [] { return ruvok_canonical_situations_fill(some_handle(), nullptr, -1, -1, nullptr, nullptr); },
                 "ruvok_canonical_situations_fill: out_written must not be NULL"},
        NullCase{"fill_offset",
                 [] { return ruvok_canonical_situations_fill(some_handle(), &total_out, -1, -1, nullptr, nullptr); },
                 "ruvok_canonical_situations_fill: offset must not be negative"},
        NullCase{"fill_count",
                 [] { return ruvok_canonical_situations_fill(some_handle(), &total_out, 0, -1, nullptr, nullptr); },
                 "ruvok_canonical_situations_fill: count must not be negative"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CanonicalWaist, HandClassFromIdsAndMask) {
    struct Case {
        std::vector<uint8_t> ids;
        const char* want;
    };
    // Ids follow suit*13 + rank index: 24 is Kd and 51 is As (offsuit AK), 10 is Qc and 36 is Qh
    // (QQ), and 51, 50 are As Ks (suited).
    for (const Case& c : {Case{{24, 51}, "AKo"}, Case{{10, 36}, "QQ"}, Case{{51, 50}, "AKs"},
                          // Bytes above 51 reach the engine as 255 (rank 10), not as 53 (rank 3).
                          Case{{53, 51}, "ATo"}}) {
        // Zero-filled, and its full size is passed as the capacity, so the text and its terminator
        // both fit.
        char text[8] = {};
        int32_t length = 0;
        ASSERT_EQ(ruvok_canonicalize_hand_ids(&length, 2, c.ids.data(), text, sizeof text), RUVOK_OK);
        // The reported length counts the class text without the terminator.
        EXPECT_EQ(length, static_cast<int32_t>(std::string(c.want).size()));
        EXPECT_STREQ(text, c.want);
    }
    // Ids of the mask ascending, bits above 51 ignored; a short buffer truncates.
    char text[3] = {};
    int32_t length = 0;
    // Ks and As share a suit, so the class is AKs. A capacity of 3 holds only "AK" plus the
    // terminator, while the length still reports all 3 characters.
    ASSERT_EQ(ruvok_canonicalize_hand_mask(&length, mask_of("Ks As") | 1ull << 60, text, sizeof text), RUVOK_OK);
    EXPECT_EQ(length, 3);
    EXPECT_STREQ(text, "AK");
}

TEST(CanonicalWaist, HandClassNeedsTwoCards) {
    int32_t length = -7;
    // Zero ids and a three-card mask are both refused with the same engine message. The unchanged
    // -7 shows that length is written only on success.
    EXPECT_EQ(ruvok_canonicalize_hand_ids(&length, 0, nullptr, nullptr, 0), RUVOK_INVALID_ARGUMENT);
    EXPECT_EQ(last_error(), "canonicalize_hand expects exactly 2 cards");
    EXPECT_EQ(ruvok_canonicalize_hand_mask(&length, mask_of("As Ks Qs"), nullptr, 0), RUVOK_INVALID_ARGUMENT);
    EXPECT_EQ(last_error(), "canonicalize_hand expects exactly 2 cards");
    EXPECT_EQ(length, -7);
}

TEST(CanonicalWaist, FailedGenerationLeavesANullHandle) {
    struct Case {
        int32_t board_size, version;
        const char* message;
    };
    for (const Case& c :
         {Case{6, 2, "generate_canonical_situations: board_size must be 3 (flop), 4 (turn), or 5 (river)"},
          Case{3, 0, "unknown canonicalization version 0 (this build understands 2=strict)"}}) {
        // Pre-set to a non-null dummy value, so the test can see that a failed generation
        // overwrites the handle with null.
        auto handle = reinterpret_cast<ruvok_canonical_situations_t>(&mask_out);
        EXPECT_EQ(ruvok_generate_canonical_situations(&handle, c.board_size, c.version), RUVOK_INVALID_ARGUMENT);
        EXPECT_EQ(handle, nullptr);
        EXPECT_EQ(last_error(), c.message);
        ruvok_canonical_situations_destroy(handle);  // a null handle is ignored
    }
}

TEST(CanonicalWaist, CountAndPagedFill) {
    const ruvok_canonical_situations_t flop = some_handle();
    ASSERT_NE(flop, nullptr);
    int64_t total = 0;
    ASSERT_EQ(ruvok_canonical_situations_count(flop, &total), RUVOK_OK);
    ASSERT_EQ(total, 1'286'792);

    // One fill of everything against pages of an awkward size.
    std::vector<uint64_t> heroes(static_cast<size_t>(total)), boards(static_cast<size_t>(total));
    int64_t written = 0;
    // A count five past the end is clipped: written equals total, with no error.
    ASSERT_EQ(ruvok_canonical_situations_fill(flop, &written, 0, total + 5, heroes.data(), boards.data()), RUVOK_OK);
    ASSERT_EQ(written, total);
    std::vector<uint64_t> page_heroes(1000), page_boards(1000);
    // The offset advances by the previous written value. With 1,286,792 situations that gives
    // 1,286 full pages of 1000 and a last page of 792.
    for (int64_t offset = 0; offset < total; offset += written) {
        ASSERT_EQ(ruvok_canonical_situations_fill(flop, &written, offset, 1000, page_heroes.data(), page_boards.data()),
                  RUVOK_OK);
        ASSERT_EQ(written, std::min<int64_t>(1000, total - offset));
        ASSERT_TRUE(std::equal(page_heroes.begin(), page_heroes.begin() + written, heroes.begin() + offset));
        ASSERT_TRUE(std::equal(page_boards.begin(), page_boards.begin() + written, boards.begin() + offset));
    }

    // Only the given array is written; without arrays the count is still reported.
    std::vector<uint64_t> untouched(3, 77);
    // The hero array is null and the board array is given. Only rows 10 to 12 of the boards are
    // written, and written still reports 3.
    ASSERT_EQ(ruvok_canonical_situations_fill(flop, &written, 10, 3, nullptr, untouched.data()), RUVOK_OK);
    EXPECT_EQ(written, 3);
    EXPECT_TRUE(std::equal(untouched.begin(), untouched.end(), boards.begin() + 10));
    // With both arrays null the fill only counts: from total-2, a request for 100 reports the 2
    // that remain.
    ASSERT_EQ(ruvok_canonical_situations_fill(flop, &written, total - 2, 100, nullptr, nullptr), RUVOK_OK);
    EXPECT_EQ(written, 2);

    // At or past the end nothing is written.
    for (const int64_t offset : {total, total + 1, INT64_MAX}) {
        std::vector<uint64_t> keep(2, 77);
        // One buffer serves as both outputs; it stays at 77 because nothing is written at or past
        // the end, even for offset INT64_MAX.
        ASSERT_EQ(ruvok_canonical_situations_fill(flop, &written, offset, 2, keep.data(), keep.data()), RUVOK_OK);
        EXPECT_EQ(written, 0);
        EXPECT_EQ(keep, (std::vector<uint64_t>{77, 77}));
    }
}

}  // namespace
