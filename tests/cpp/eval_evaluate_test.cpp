/*
 * Tests evaluate_mask, evaluate_cards and evaluate_hand. They check the packed values of known
 * hands, the Hold'em and PLO hole-card rules, and the exception type and message for each bad
 * input. Several cases fail more than one check, which pins the order the checks run in. A packed
 * value keeps the category from bit 20 up and the kickers in descending nibbles below it, so
 * 0x9E0000 is category 9 with top rank 14.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/eval/evaluate.h"
#include "tests/cpp/eval_reference.h"

namespace ruvok {
namespace {

using test::expect_error;
using test::ids_of;
using test::mask_of;

// Sets bits 52 to 63, the twelve bits above the 52 card ids. The cases OR these bits in to show
// they are not counted as cards.
const CardMask kHigh = CardMask{0xFFF} << 52;

TEST(Evaluate, MaskOfFiveToSevenCards) {
    EXPECT_EQ(evaluate_mask(mask_of("As Ks Qs Js Ts")), 0x9E0000U);
    // Four nines with a three kicker give category 8 with kickers 9 and 3, which is 0x893000. The
    // card count stays at five despite the extra bits.
    EXPECT_EQ(evaluate_mask(mask_of("9c 9d 9h 9s 3c") | kHigh), 0x893000U);  // high bits dropped
    // Seven cards make sevens full of kings, 0x77D000. The 2d and 3h play no part.
    EXPECT_EQ(evaluate_mask(mask_of("7c 7d 7h Ks Kc 2d 3h")), 0x77D000U);
    for (const char* cards : {"", "As Ks Qs Js", "As Ks Qs Js Ts 9s 8s 7s"}) {
        expect_error<std::runtime_error>([&] { evaluate_mask(mask_of(cards)); }, "evaluate_mask requires 5 to 7 cards");
    }
    // Four cards plus twelve high bits would be sixteen set bits, yet this still fails as too few
    // cards, so the count looks only at deck bits.
    expect_error<std::runtime_error>([&] { evaluate_mask(mask_of("As Ks Qs Js") | kHigh); },
                                     "evaluate_mask requires 5 to 7 cards");
}

TEST(Evaluate, CardsOfFiveToSevenIds) {
    EXPECT_EQ(evaluate_cards(ids_of("Ts Js Qs Ks As")), 0x9E0000U);
    // Six ids make a pair of aces with kickers K, 9 and 5, which packs as 0x2ED950.
    EXPECT_EQ(evaluate_cards(ids_of("Ac Ad Kh 9s 5c 3d")), 0x2ED950U);
    struct Case {
        std::vector<std::uint8_t> ids;
        bool invalid_argument;
        const char* message;
    };
    // The count is checked first, so four 255s fail on count and never on their ids. Ids are
    // checked next, then duplicates, so the last row reports its 255 ahead of the repeated 0.
    // Count errors are runtime_error; id and duplicate errors are invalid_argument.
    const std::vector<Case> cases = {
        {{}, false, "evaluate_cards requires 5 to 7 cards"},
        {{0, 1, 2, 3}, false, "evaluate_cards requires 5 to 7 cards"},
        {{0, 1, 2, 3, 4, 5, 6, 7}, false, "evaluate_cards requires 5 to 7 cards"},
        {{255, 255, 255, 255}, false, "evaluate_cards requires 5 to 7 cards"},  // count before ids
        {{0, 1, 2, 3, 52}, true, "cards_to_mask: invalid Card id"},
        {{0, 1, 2, 3, 255}, true, "cards_to_mask: invalid Card id"},
        {{0, 1, 2, 3, 3}, true, "evaluate_cards: duplicate cards in input"},
        {{0, 0, 1, 2, 3, 255}, true, "cards_to_mask: invalid Card id"},  // bad id before duplicate
    };
    for (const Case& c : cases) {
        if (c.invalid_argument) {
            expect_error<std::invalid_argument>([&] { evaluate_cards(c.ids); }, c.message);
        } else {
            expect_error<std::runtime_error>([&] { evaluate_cards(c.ids); }, c.message);
        }
    }
}

TEST(Evaluate, HandInEachGame) {
    const auto holdem = evaluate_hand(mask_of("Ah Kd 7c"), mask_of("Ac Ad"), GameType::Holdem);
    // The two hole aces and the board ace make trips, category 4. The kickers are K and 7, so
    // three counted ranks.
    EXPECT_EQ(holdem, (UnpackedHandValue{4, {14, 13, 7, 0, 0}, 3}));
    const auto royal = evaluate_hand(mask_of("Qs Js Ts 2c 3d"), mask_of("As Ah Ks Kh"), GameType::Plo);
    // PLO plays exactly two hole cards. As Ks with Qs Js Ts make the royal, category 9 with top
    // 14.
    EXPECT_EQ(royal, (UnpackedHandValue{9, {14, 0, 0, 0, 0}, 1}));
    const auto pair = evaluate_hand(mask_of("Qs Js Ts 9s 8s"), mask_of("2c 2d 3c 3d"), GameType::Plo);
    // The board alone is a straight flush, but PLO must take two hole cards. The best hand is then
    // a pair of threes with Q, J and T.
    EXPECT_EQ(pair, (UnpackedHandValue{2, {3, 12, 11, 10, 0}, 4}));
    // In Hold'em the same cards play the board's straight flush.
    const auto board_plays = evaluate_hand(mask_of("Qs Js Ts 9s 8s"), mask_of("2c 2d"), GameType::Holdem);
    EXPECT_EQ(board_plays, (UnpackedHandValue{9, {12, 0, 0, 0, 0}, 1}));
}

// Each row of the failure table. Its name becomes the test name through the lambda at the end of
// the instantiation.
struct HandFailure {
    const char* name;
    CardMask board;
    CardMask hole;
    GameType game;
    const char* message;
};

class EvaluateHandFailures : public ::testing::TestWithParam<HandFailure> {};

TEST_P(EvaluateHandFailures, ReportTheFirstFailingCheck) {
    const HandFailure& c = GetParam();
    expect_error<std::runtime_error>([&] { evaluate_hand(c.board, c.hole, c.game); }, c.message);
}

// The masks here are raw bits: 0x3 is ids 0 and 1, 0x7 is ids 0 to 2, and 0x3000 is ids 12 and 13.
// The rows pin the check order: board size first, even when the hole is also wrong, then the hole
// count for the game, then overlap. In the last row both masks carry the high bits. The deck-bit
// counts are valid, yet overlap is reported, because the intersection is taken over all 64 bits.
INSTANTIATE_TEST_SUITE_P(
    Table, EvaluateHandFailures,
    ::testing::Values(
        HandFailure{"ShortBoard", 0x3, 0x3000, GameType::Holdem, "evaluate_hand requires 3 to 5 board cards"},
        HandFailure{"LongBoard", 0x3F, 0x3000, GameType::Plo, "evaluate_hand requires 3 to 5 board cards"},
        HandFailure{"HighBitsAreNoBoard", 0x3 | kHigh, 0x3000, GameType::Holdem,
                    "evaluate_hand requires 3 to 5 board cards"},
        HandFailure{"BoardBeforeHole", 0x3, 0x1, GameType::Holdem, "evaluate_hand requires 3 to 5 board cards"},
        HandFailure{"HoldemOneCard", 0x7, 0x1000, GameType::Holdem,
                    "evaluate_hand: Hold'em requires exactly 2 hole cards"},
        HandFailure{"HoldemFourCards", 0x7, 0xF000, GameType::Holdem,
                    "evaluate_hand: Hold'em requires exactly 2 hole cards"},
        HandFailure{"PloTwoCards", 0x7, 0x3000, GameType::Plo, "evaluate_hand: PLO requires exactly 4 hole cards"},
        HandFailure{"CountBeforeOverlap", 0x7, 0x7, GameType::Holdem,
                    "evaluate_hand: Hold'em requires exactly 2 hole cards"},
        HandFailure{"HoldemOverlap", 0x7, 0x1001, GameType::Holdem, "evaluate_hand: board and hole overlap"},
        HandFailure{"PloOverlap", 0x7, 0x7001, GameType::Plo, "evaluate_hand: board and hole overlap"},
        // Overlap is judged on all 64 bits, beyond the cards themselves.
        HandFailure{"HighBitOverlap", 0x7 | kHigh, 0x3000 | kHigh, GameType::Holdem,
                    "evaluate_hand: board and hole overlap"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ruvok
