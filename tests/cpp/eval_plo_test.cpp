#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>
#include <random>
#include <vector>

#include "engine/eval/plo.h"
#include "tests/cpp/bitmask_evaluator.h"
#include "tests/cpp/eval_reference.h"

namespace ruvok {
namespace {

using test::mask_of;
using test::reference_five;

TEST(Plo, BoardTriplesInLexicographicOrderOfPositions) {
    BoardTriples triples{};
    const std::vector<int> ids = {3, 10, 20, 30, 40};
    const CardMask board = mask_of("5c Qc 9d 6h 3s");  // ids 3, 10, 20, 30, 40
    ASSERT_EQ(board_triples(board, triples), 10);
    std::vector<CardMask> expected;
    for (int a = 0; a < 5; ++a)
        for (int b = a + 1; b < 5; ++b)
            for (int c = b + 1; c < 5; ++c) {
                expected.push_back(CardMask{1} << ids[a] | CardMask{1} << ids[b] | CardMask{1} << ids[c]);
            }
    EXPECT_EQ(std::vector<CardMask>(triples.begin(), triples.end()), expected);
}

TEST(Plo, BoardTriplesCountByBoardSize) {
    const std::vector<std::pair<const char*, int>> cases = {
        {"", 0}, {"2c 3c", 0}, {"2c 3c 4c", 1}, {"2c 3c 4c 5c", 4}, {"2c 3c 4c 5c 6c", 10}};
    for (const auto& [cards, count] : cases) {
        BoardTriples triples{};
        EXPECT_EQ(board_triples(mask_of(cards), triples), count) << cards;
    }
    // A sixth card is beyond the five lowest and never used.
    BoardTriples triples{};
    ASSERT_EQ(board_triples(mask_of("2c 3c 4c 5c 6c As") | CardMask{1} << 60, triples), 10);
    for (const CardMask t : triples) EXPECT_EQ(t & mask_of("As"), 0U);
}

struct PloCase {
    const char* hole;
    const char* board;
    PackedHandValue value;
};

TEST(Plo, ExactlyTwoHoleCardsAndThreeBoardCards) {
    const std::vector<PloCase> cases = {
        {"As Ah Ks Kh", "Qs Js Ts 2c 3d", 0x9E0000},  // A-K of spades make the royal
        {"2c 2d 3c 3d", "Qs Js Ts 9s 8s", 0x23CBA0},  // the board's straight flush does not play
        {"Ah Kh Qh Jh", "2h 7c 8d", 0x1ED872},        // four hearts, one on board: no flush
        {"Ah Kh 2c 3d", "4h 7h 9h", 0x6ED974},        // two hearts plus three on board
        {"As Ac Ad 2c", "Kc Kd 3s", 0x3ED300},        // a third ace cannot play: two pair
        {"9c 9d 4s 5s", "9h 9s Kd", 0x89D000},        // two nines in the hole, two on board
        {"Ac Kd Qh Js", "Tc 2d 3h 4s 8c", 0x1EDA84},  // broadway would need four hole cards
        {"Ac Kd 2h 3s", "Qc Jd Th 4s 8c", 0x5E0000},  // A-K with Q-J-T
    };
    for (const PloCase& c : cases) {
        EXPECT_EQ(best_plo_value(mask_of(c.hole), mask_of(c.board)), c.value) << c.hole << " | " << c.board;
    }
}

TEST(Plo, NothingFormedGivesZero) {
    EXPECT_EQ(best_plo_value(mask_of("As Ah Ks Kh"), mask_of("2c 3c")), 0U);
    EXPECT_EQ(best_plo_value(mask_of("As"), mask_of("2c 3c 4c")), 0U);
    BoardTriples triples{};
    const int count = board_triples(mask_of("2c 3c 4c"), triples);
    EXPECT_EQ(best_plo_value_for_triples(mask_of("As Ah"), triples, 0), 0U);
    EXPECT_NE(best_plo_value_for_triples(mask_of("As Ah"), triples, count), 0U);
}

// The best hand found another way: every five-card subset of hole and board
// that holds exactly two hole cards.
PackedHandValue slow_plo_value(CardMask hole, CardMask board) {
    const std::vector<int> ids = mask_to_ids(hole | board);
    std::vector<bool> chosen(ids.size(), false);
    std::fill(chosen.end() - 5, chosen.end(), true);
    PackedHandValue best = 0;
    do {
        std::array<std::uint8_t, 5> hand{};
        std::size_t k = 0;
        int from_hole = 0;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (!chosen[i]) continue;
            hand[k++] = static_cast<std::uint8_t>(ids[i]);
            from_hole += (hole >> ids[i] & 1) != 0;
        }
        if (from_hole == 2) best = std::max(best, reference_five(hand));
    } while (std::next_permutation(chosen.begin(), chosen.end()));
    return best;
}

TEST(Plo, RandomHandsMatchTheSlowSearch) {
    std::mt19937_64 rng(99);
    for (int trial = 0; trial < 3000; ++trial) {
        const std::array<int, 52> deck = test::shuffled_deck(rng);
        const CardMask hole = test::mask_of_ids(deck, 0, 4);
        const CardMask board = test::mask_of_ids(deck, 4, 3 + static_cast<std::size_t>(trial) % 3);
        ASSERT_EQ(best_plo_value(hole, board), slow_plo_value(hole, board)) << hole << " " << board;
    }
}

// Hands chosen where the flush and rank paths meet: suited triples with and
// without two hole cards of the suit, paired boards where a full house or
// quads beats the flush, a straight flush beside quads, and short boards.
TEST(Plo, CraftedFlushAndPairedBoardsMatchTheCombinationSearch) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Ah Kh 2c 3d", "4h 7h 9h Jc Qd"},  // flush, unpaired board
        {"Ah 2c 3d 4s", "5h 7h 9h Jh Qh"},  // one heart in the hole: no flush
        {"Ah Kh Qh Jh", "2h 3h 4c 5d 6s"},  // two hearts on board: no flush
        {"Ah Kh 7c 7d", "7h 2h 9h 9c Qd"},  // flush or full house: full house
        {"Ah Kh 9d 9s", "9h 9c 2h 3h Qd"},  // quads beat the flush
        {"Ah Kh 2d 3s", "Qh Qc 5h 8h Jd"},  // paired board, flush is best
        {"6h 7h 8c 8d", "8h 9h Th 8s Ac"},  // straight flush beside quads
        {"Ah 2h Kd Ks", "3h 4h 5h Kh Kc"},  // steel wheel against quads
        {"As Ks Qs Js", "Ts 9s 8s"},        // three-card board, straight flush
        {"Kc Kd 2s 3s", "Kh 4s 5s 9s"},     // four-card board, trips or flush
        {"2c 3d 4h 5s", "6c 7d 8h 9s Tc"},  // straight from two hole cards
        {"Ac Ad Ah As", "Kc Kd Ks 2c 3c"},  // four aces in the hole: full house
        {"Tc Jc 2d 2h", "Qc Kc Ac 2c 2s"},  // royal against quads on a paired board
    };
    for (const auto& [hole, board] : cases) {
        EXPECT_EQ(best_plo_value(mask_of(hole), mask_of(board)), test::bitmask_plo_value(mask_of(hole), mask_of(board)))
            << hole << " | " << board;
    }
}

// Many random hands on boards of three to five cards, and the prepared board
// shared by several holes or seats, against the earlier combination search.
TEST(Plo, RandomHandsMatchTheCombinationSearch) {
    std::mt19937_64 rng(2026);
    for (int trial = 0; trial < 100000; ++trial) {
        const std::array<int, 52> deck = test::shuffled_deck(rng);
        const CardMask board = test::mask_of_ids(deck, 0, 3 + static_cast<std::size_t>(trial) % 3);
        const PloBoard prepared(board);
        for (std::size_t player = 0; player < 3; ++player) {
            const CardMask hole = test::mask_of_ids(deck, 5 + 4 * player, 4);
            const PackedHandValue expected = test::bitmask_plo_value(hole, board);
            ASSERT_EQ(prepared.best_value(hole), expected) << hole << " " << board;
            ASSERT_EQ(best_plo_value(hole, board), expected) << hole << " " << board;
            // A seat's table of every triple costs a few thousand look-ups: one trial in ten.
            if (trial % 10 == 0) {
                ASSERT_EQ(prepared.best_value(PloSeat(hole)), expected) << hole << " " << board;
            }
        }
    }
}

// Holes of two or three cards have fewer than six pairs, which the search
// pads with repeats; boards of three and four cards have fewer triples.
TEST(Plo, ShortHolesMatchTheCombinationSearch) {
    std::mt19937_64 rng(5);
    for (int trial = 0; trial < 30000; ++trial) {
        const std::array<int, 52> deck = test::shuffled_deck(rng);
        const CardMask board = test::mask_of_ids(deck, 0, 3 + static_cast<std::size_t>(trial) % 3);
        const CardMask hole = test::mask_of_ids(deck, 5, 2 + static_cast<std::size_t>(trial / 3) % 2);
        const PackedHandValue expected = test::bitmask_plo_value(hole, board);
        ASSERT_EQ(best_plo_value(hole, board), expected) << hole << " " << board;
        if (trial % 10 == 0) {
            ASSERT_EQ(PloBoard(board).best_value(PloSeat(hole)), expected) << hole << " " << board;
        }
        BoardTriples triples{};
        const int count = board_triples(board, triples);
        ASSERT_EQ(best_plo_value_for_triples(hole, triples, count), test::bitmask_plo_value(hole, board));
    }
}

// Suits hardly ever reach the flush path at random: boards of one or two
// suits and holes of those suits do.
TEST(Plo, RandomTwoSuitHandsMatchTheCombinationSearch) {
    std::mt19937_64 rng(77);
    std::vector<int> two_suits(26);
    std::iota(two_suits.begin(), two_suits.end(), 13);  // diamonds and hearts
    for (int trial = 0; trial < 100000; ++trial) {
        std::shuffle(two_suits.begin(), two_suits.end(), rng);
        CardMask hole = 0, board = 0;
        for (std::size_t i = 0; i < 4; ++i) hole |= CardMask{1} << two_suits[i];
        const std::size_t board_size = 3 + static_cast<std::size_t>(trial) % 3;
        for (std::size_t i = 4; i < 4 + board_size; ++i) board |= CardMask{1} << two_suits[i];
        const PackedHandValue expected = test::bitmask_plo_value(hole, board);
        ASSERT_EQ(best_plo_value(hole, board), expected) << hole << " " << board;
        if (trial % 10 == 0) {
            ASSERT_EQ(PloBoard(board).best_value(PloSeat(hole)), expected) << hole << " " << board;
        }
    }
}

// Every flush a five-card board allows: each set of three to five board ranks
// in hearts against each set of two to four hole ranks in hearts, the board
// filled up with clubs and the hole with spades. Straight flushes and the
// best flush beside them are all in here.
TEST(Plo, EverySuitedBoardAndHoleMatchesTheCombinationSearch) {
    constexpr int HEARTS = 26, CLUBS = 0, SPADES = 39;
    const auto cards_of = [](RankSet ranks, int suit_base) { return static_cast<CardMask>(ranks) << suit_base; };
    for (RankSet board_hearts = 0; board_hearts < 8192; ++board_hearts) {
        const int board_count = std::popcount(board_hearts);
        if (board_count < 3 || board_count > 5) continue;
        const CardMask board = cards_of(board_hearts, HEARTS) | cards_of((RankSet{1} << (5 - board_count)) - 1, CLUBS);
        for (RankSet hole_hearts = 0; hole_hearts < 8192; ++hole_hearts) {
            const int hole_count = std::popcount(hole_hearts);
            if (hole_count < 2 || hole_count > 4 || (hole_hearts & board_hearts) != 0) continue;
            const CardMask hole =
                cards_of(hole_hearts, HEARTS) | cards_of((RankSet{1} << (4 - hole_count)) - 1, SPADES);
            ASSERT_EQ(std::popcount(board), 5);
            ASSERT_EQ(std::popcount(hole), 4);
            ASSERT_EQ(best_plo_value(hole, board), test::bitmask_plo_value(hole, board)) << hole << " " << board;
        }
    }
}

}  // namespace
}  // namespace ruvok
