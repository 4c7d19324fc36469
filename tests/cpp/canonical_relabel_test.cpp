/*
 * Checks the suit relabellings that turn a hero and board pair into a canonical form against slow
 * references. The strict form and its board-only variant are compared with a search over all 24
 * suit permutations, and the top-rank form with a stable sort that follows its three ordering
 * rules. Worked examples cover each form. Seeded random pairs drive the comparisons, with bits
 * above the 52-card deck added to show that they are dropped. The file also checks the two-card
 * hand class names, including that the card arithmetic accepts any byte, and the messages that
 * refuse unsupported canonicalization versions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/canonical/hand_class.h"
#include "engine/canonical/relabel.h"
#include "engine/canonical/version.h"
#include "engine/random/generator.h"
#include "tests/cpp/canonical_support.h"

namespace ruvok {
namespace {

using test::mask_of;
using test::rename_suits;

// Every bit outside the deck mask; tests OR it into inputs to show that the relabellings ignore
// it.
constexpr CardMask HIGH_BITS = ~FULL_DECK_MASK;

// Starting from the sorted order, next_permutation visits all 24 orders of the four suits once and
// then returns false, which ends the loop.
std::vector<std::array<int, 4>> all_suit_renamings() {
    std::array<int, 4> to{0, 1, 2, 3};
    std::vector<std::array<int, 4>> out;
    do out.push_back(to);
    while (std::next_permutation(to.begin(), to.end()));
    return out;
}

// Each suit holds a 13-bit block of ranks starting at bit 13*s, and 0x1FFF keeps 13 bits; for suit
// 2 these are bits 26 to 38.
std::uint32_t group(CardMask mask, int suit) { return static_cast<std::uint32_t>(mask >> (13 * suit) & 0x1FFF); }

// Strict form by search: of all 24 renamings, the one whose per-suit contents
// (board ranks, then hero ranks) read clubs..spades are lexicographically largest.
HeroBoard strict_by_search(CardMask hero, CardMask board) {
    // The input with its high bits cut is the starting best; a candidate replaces it only when its
    // contents compare strictly greater.
    HeroBoard best{hero & FULL_DECK_MASK, board & FULL_DECK_MASK};
    const auto contents = [](const HeroBoard& x) {
        // Board ranks and hero ranks alternate per suit, so board contents decide first and hero
        // ranks only split suits whose board ranks are equal; std::array compares
        // lexicographically.
        std::array<std::uint32_t, 8> c{};
        for (int s = 0; s < 4; ++s) {
            c[2 * s] = group(x.board_mask, s);
            c[2 * s + 1] = group(x.hero_mask, s);
        }
        return c;
    };
    for (const auto& to : all_suit_renamings()) {
        const HeroBoard candidate{rename_suits(hero, to), rename_suits(board, to)};
        if (contents(candidate) > contents(best)) best = candidate;
    }
    return best;
}

// Random masks: a hero of 0..4 cards and a board of 0..5 cards, overlapping or not.
struct RandomPair {
    CardMask hero;
    CardMask board;
};
std::vector<RandomPair> random_pairs(int n) {
    // A fixed seed gives the same pairs on every run.
    Xoshiro256PlusPlus rng(20261216);
    const auto draw = [&](int cards) {
        CardMask mask = 0;
        // Draws can repeat a card, so a mask may hold fewer cards than requested, and hero and
        // board may share cards; the relabellings must cope with both.
        for (int k = 0; k < cards; ++k) mask |= CardMask{1} << rng.bounded(52);
        return mask;
    };
    std::vector<RandomPair> out;
    for (int i = 0; i < n; ++i) {
        const auto hero_cards = static_cast<int>(rng.bounded(5));
        const auto board_cards = static_cast<int>(rng.bounded(6));
        out.push_back({draw(hero_cards), draw(board_cards)});
    }
    return out;
}

// A worked example of one of the two (hero, board) relabellings.
struct PairCase {
    // Selects the relabelling under test, either STRICT or TOP_RANKS below; the card strings
    // become masks through mask_of.
    HeroBoard (*relabel)(CardMask, CardMask);
    const char* hero;
    const char* board;
    const char* want_hero;
    const char* want_board;
};

constexpr auto STRICT = &canonicalize_strict;
constexpr auto TOP_RANKS = &canonicalize_hero_and_board;

class PairExamples : public ::testing::TestWithParam<PairCase> {};

TEST_P(PairExamples, RelabelAsWorkedOut) {
    const PairCase& c = GetParam();
    const HeroBoard got = c.relabel(mask_of(c.hero), mask_of(c.board));
    EXPECT_EQ(got.hero_mask, mask_of(c.want_hero));
    EXPECT_EQ(got.board_mask, mask_of(c.want_board));
}

INSTANTIATE_TEST_SUITE_P(Canonical, PairExamples,
                         ::testing::Values(
                             // Hearts hold two board cards, clubs one, spades only the hero's ace.
                             PairCase{STRICT, "As Kh", "Qh Jh Tc", "Ah Kc", "Qc Jc Td"},
                             PairCase{TOP_RANKS, "As Kh", "Qh Jh Tc", "Ah Kc", "Qc Jc Td"},
                             // Two suits tie on their top board rank: the strict form splits them on
                             // the lower cards, the top-rank order keeps input order, so isomorphic
                             // boards come out differently there.
                             PairCase{STRICT, "", "Ah Kh Ad 2d", "", "Ac Kc Ad 2d"},
                             PairCase{STRICT, "", "Ad Kd Ah 2h", "", "Ac Kc Ad 2d"},
                             PairCase{TOP_RANKS, "", "Ah Kh Ad 2d", "", "Ac 2c Ad Kd"},
                             PairCase{TOP_RANKS, "", "Ad Kd Ah 2h", "", "Ac Kc Ad 2d"},
                             // Without a board the hero's sets decide; a pair lands in clubs and diamonds.
                             PairCase{STRICT, "7s 2h", "", "7c 2d", ""}, PairCase{TOP_RANKS, "7s 2h", "", "7c 2d", ""},
                             PairCase{STRICT, "Qs Qd", "", "Qc Qd", ""},
                             // Equal board sets are split by the hero's cards in the strict form only.
                             PairCase{STRICT, "2s", "Kh Ks", "2c", "Kc Kd"},
                             PairCase{STRICT, "Ad", "Tc Td", "Ac", "Tc Td"},
                             PairCase{TOP_RANKS, "Ad", "Tc Td", "Ad", "Tc Td"}, PairCase{STRICT, "", "", "", ""},
                             PairCase{TOP_RANKS, "", "", "", ""}));

// For each random pair, the strict form must equal the search result, stay the same when
// canonicalized again, and be identical for all 24 suit renamings of the input.
TEST(CanonicalStrict, EveryRenamingGivesTheSearchedFormWhichIsAFixedPoint) {
    const auto renamings = all_suit_renamings();
    for (const RandomPair& p : random_pairs(3000)) {
        const HeroBoard want = strict_by_search(p.hero, p.board);
        ASSERT_EQ(canonicalize_strict(p.hero, p.board), want) << p.hero << " " << p.board;
        ASSERT_EQ(canonicalize_strict(want.hero_mask, want.board_mask), want);
        for (const auto& to : renamings)
            ASSERT_EQ(canonicalize_strict(rename_suits(p.hero, to), rename_suits(p.board, to)), want);
    }
}

TEST(CanonicalStrict, DropsBitsAboveTheDeck) {
    const HeroBoard plain = canonicalize_strict(mask_of("As Kh"), mask_of("Qh Jh Tc"));
    EXPECT_EQ(canonicalize_strict(mask_of("As Kh") | HIGH_BITS, mask_of("Qh Jh Tc") | HIGH_BITS), plain);
    // With only high bits set, nothing of the deck remains, so both masks come out empty.
    EXPECT_EQ(canonicalize_strict(HIGH_BITS, HIGH_BITS), (HeroBoard{0, 0}));
}

struct BoardCase {
    const char* board;
    const char* want;
};

class BoardExamples : public ::testing::TestWithParam<BoardCase> {};

TEST_P(BoardExamples, RelabelsAsWorkedOut) {
    EXPECT_EQ(canonicalize_board(mask_of(GetParam().board)), mask_of(GetParam().want));
}

INSTANTIATE_TEST_SUITE_P(Canonical, BoardExamples,
                         ::testing::Values(BoardCase{"Ah 2h Kd", "Ac 2c Kd"}, BoardCase{"9s 5s 2s", "9c 5c 2c"},
                                           BoardCase{"Kd Kh 3h", "Kc 3c Kd"}, BoardCase{"", ""},
                                           BoardCase{"Tc 9d 8h 7s", "Tc 9d 8h 7s"}));

// The board-only form equals the strict form's board for an empty hero, so the same search serves
// as its reference.
TEST(CanonicalBoard, AgreesWithSearchOnEveryRenamingAndDropsHighBits) {
    const auto renamings = all_suit_renamings();
    for (const RandomPair& p : random_pairs(3000)) {
        const CardMask want = strict_by_search(0, p.board).board_mask;
        ASSERT_EQ(canonicalize_board(p.board | HIGH_BITS), want);
        ASSERT_EQ(canonicalize_board(want), want);
        for (const auto& to : renamings) ASSERT_EQ(canonicalize_board(rename_suits(p.board, to)), want);
    }
}

// The three ordering rules read literally, applied with a stable sort.
HeroBoard hero_and_board_by_rules(CardMask hero, CardMask board) {
    // Index of the top rank in a suit, or -1 for an empty suit, since bit_width of 0 is 0.
    const auto top = [](CardMask mask, int s) { return static_cast<int>(std::bit_width(group(mask, s))) - 1; };
    std::array<int, 4> order{0, 1, 2, 3};
    // Suits holding board cards come before suits without them. Among board suits the higher top
    // board rank comes first, and among the rest the higher top hero rank comes first. The stable
    // sort keeps input order on ties, which is how the top-rank form can keep isomorphic boards
    // apart.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int ba = top(board, a), bb = top(board, b);
        if (ba >= 0 && bb < 0) return true;
        if (ba >= 0 && bb >= 0) return ba > bb;
        if (ba < 0 && bb < 0) return top(hero, a) > top(hero, b);
        return false;
    });
    std::array<int, 4> to{};
    // order lists the old suits by their new position, and this loop inverts it: order {2,0,1,3}
    // sends suit 2 to 0, suit 0 to 1 and suit 1 to 2.
    for (int k = 0; k < 4; ++k) to[order[k]] = k;
    return {rename_suits(hero, to), rename_suits(board, to)};
}

TEST(CanonicalHeroAndBoard, FollowsTheOrderingRulesAndDropsHighBits) {
    for (const RandomPair& p : random_pairs(5000))
        ASSERT_EQ(canonicalize_hero_and_board(p.hero | HIGH_BITS, p.board | HIGH_BITS),
                  hero_and_board_by_rules(p.hero, p.board))
            << p.hero << " " << p.board;
}

struct HandCase {
    std::vector<std::uint8_t> ids;
    const char* want;
};

class HandClasses : public ::testing::TestWithParam<HandCase> {};

TEST_P(HandClasses, NamesTheClass) { EXPECT_EQ(canonicalize_hand(GetParam().ids), GetParam().want); }

INSTANTIATE_TEST_SUITE_P(Canonical, HandClasses,
                         ::testing::Values(HandCase{{51, 50}, "AKs"},  // As Ks
                                           HandCase{{24, 51}, "AKo"},  // Kd As: higher rank first
                                           HandCase{{10, 36}, "QQ"},   // Qc Qh
                                           HandCase{{51, 51}, "AA"},   // no duplicate check
                                           HandCase{{8, 33}, "T9o"},   // Tc 9h
                                           HandCase{{0, 5}, "72s"},
                                           // Any byte is read by the arithmetic: 255 is rank 10 of suit 19, 64 an ace.
                                           HandCase{{255, 6}, "T8o"}, HandCase{{64, 12}, "AA"}));

// Empty, one-card and three-card inputs must all give the same message.
TEST(CanonicalHand, RejectsOtherThanTwoCards) {
    for (const std::vector<std::uint8_t>& ids :
         {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{51}, std::vector<std::uint8_t>{51, 50, 49}}) {
        try {
            canonicalize_hand(ids);
            ADD_FAILURE() << ids.size() << " cards accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "canonicalize_hand expects exactly 2 cards");
        }
    }
}

struct VersionCase {
    std::int32_t version;
    const char* message;
};

class RefusedVersions : public ::testing::TestWithParam<VersionCase> {};

TEST_P(RefusedVersions, ThrowInvalidArgument) {
    try {
        check_canonicalization_version(GetParam().version);
        FAIL() << "version accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

// Negative versions appear in the message as their unsigned 32-bit value, so -1 shows as
// 4294967295 and INT32_MIN as 2147483648. Version 1 has its own removal message.
INSTANTIATE_TEST_SUITE_P(
    Canonical, RefusedVersions,
    ::testing::Values(
        VersionCase{1,
                    "canonicalization version 1 (legacy) was removed: this build cannot reproduce its keys, so "
                    "every lookup against a legacy-keyed artefact would miss. Rebuild the artefact with the strict "
                    "(canon=2) form, or read it with a build from before the removal."},
        VersionCase{0, "unknown canonicalization version 0 (this build understands 2=strict)"},
        VersionCase{3, "unknown canonicalization version 3 (this build understands 2=strict)"},
        VersionCase{-1, "unknown canonicalization version 4294967295 (this build understands 2=strict)"},
        VersionCase{INT32_MIN, "unknown canonicalization version 2147483648 (this build understands 2=strict)"}));

TEST(CanonicalVersion, AcceptsStrict) { EXPECT_NO_THROW(check_canonicalization_version(2)); }

}  // namespace
}  // namespace ruvok
