#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>
#include <random>
#include <vector>

#include "engine/eval/plo.h"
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

}  // namespace
}  // namespace ruvok
