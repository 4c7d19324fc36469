// Dead cards in the equity calculations of fixed hands and of ranges: every
// way of counting against a plain enumeration of the boards that avoid
// them, sampled runs that never deal them and that stay the same for every
// thread count and split, and the errors that name a dead card in play.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/equity/completions.h"
#include "engine/equity/hands/fixed_hands.h"
#include "engine/equity/hands/split_equity.h"
#include "engine/equity/matchups/flop_classes.h"
#include "engine/equity/matchups/matchups.h"
#include "engine/equity/matchups/suit_symmetry.h"
#include "engine/equity/range_equity/board_list.h"
#include "engine/equity/range_equity/pair_deals.h"
#include "engine/equity/range_equity/per_combo.h"
#include "engine/equity/range_equity/range_equity.h"
#include "engine/equity/range_equity/split_per_combo.h"
#include "engine/equity/range_equity/split_range_equity.h"
#include "engine/equity/range_equity/usable_combos.h"
#include "engine/range/range.h"
#include "tests/cpp/bitmask_evaluator.h"
#include "tests/cpp/board_by_board.h"
#include "tests/cpp/card_text.h"
#include "tests/cpp/shared_tables.h"

using namespace ruvok;

namespace {

// Keeps the order of the texts, so index 0 is the seat the error messages call hand 1.
std::vector<CardMask> seats(const std::vector<std::string>& texts) {
    std::vector<CardMask> masks;
    for (const std::string& text : texts) masks.push_back(mask_of(text));
    return masks;
}

// ---- Fixed hands, exact ----------------------------------------------------

struct FixedCase {
    // Becomes the gtest name through the generator at the instantiation, so it must be a unique
    // identifier.
    const char* name;
    // One text per seat: two cards for Hold'em, four for PLO.
    std::vector<std::string> holes;
    const char* board;
    const char* dead;
    GameType game;
};

class DeadFixedHands : public ::testing::TestWithParam<FixedCase> {};

// The exact engine must match a plain enumeration of every board that avoids the holes, the board
// and the dead cards. Win and chop rates are compared exactly, because both sides divide integer
// counts by the same trial count; equity gets a 1e-12 tolerance because pot shares are fractional
// sums.
TEST_P(DeadFixedHands, EqualBoardByBoard) {
    const FixedCase& c = GetParam();
    const std::vector<CardMask> holes = seats(c.holes);
    const CardMask board = mask_of(c.board);
    const CardMask dead = mask_of(c.dead);
    const board_by_board::Tally tally = board_by_board::tally(holes, board, c.game, dead);
    const EquityResult result = calculate_equity(holes, board, SimulationOptions::exact(), c.game, 0.0, nullptr, dead);

    // Confirms the result came from enumeration rather than sampling.
    ASSERT_TRUE(result.exact);
    // The trial count is the number of boards that avoid every known card, so a dead card dealt as
    // live would raise it.
    ASSERT_EQ(result.trials, tally.trials);
    EXPECT_EQ(result.chop_rate, static_cast<double>(tally.ties) / static_cast<double>(tally.trials));
    for (std::size_t seat = 0; seat < holes.size(); ++seat) {
        EXPECT_EQ(result.players[seat].winrate,
                  static_cast<double>(tally.wins[seat]) / static_cast<double>(tally.trials))
            << "seat " << seat;
        EXPECT_NEAR(result.players[seat].equity, tally.pot_shares[seat] / static_cast<double>(tally.trials), 1e-12)
            << "seat " << seat;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, DeadFixedHands,
    ::testing::Values(
        // Dead cards of one suit make that suit unlike the others the holes leave alike.
        FixedCase{"HeadsUpPreflopOneDead", {"AsAh", "KsKh"}, "", "Kc", GameType::Holdem},
        FixedCase{"HeadsUpPreflopFlushCardsDead", {"AhKh", "2c2d"}, "", "QhJhTh", GameType::Holdem},
        FixedCase{"HeadsUpFlopDeadOuts", {"AhKh", "QsQd"}, "2h7h9s", "3h4hQc", GameType::Holdem},
        FixedCase{"HeadsUpTurn", {"AsKd", "QhQd"}, "2s7s9sTs", "Js8sKh", GameType::Holdem},
        FixedCase{"HeadsUpRiverDeadIgnoredByDeal", {"AsKd", "QhQd"}, "2s7s9sTsJc", "Ac", GameType::Holdem},
        FixedCase{"ThreeWayFlopMonotone", {"AhKh", "QhJd", "9c9d"}, "2h7h8h", "ThTd", GameType::Holdem},
        FixedCase{"ThreeWayTurnSymmetricDead", {"AcKd", "AdKc", "7s7h"}, "2c2d5s9h", "QcQd", GameType::Holdem},
        FixedCase{"FourWayFlop", {"AhKh", "2c2d", "QsJs", "9d8d"}, "3c4h5s", "6c6d6h6s", GameType::Holdem},
        FixedCase{"PloHeadsUpFlop", {"AsAhKsKh", "JdTd9c8c"}, "2s7h9d", "QsQd", GameType::Plo},
        FixedCase{"PloThreeWayTurn", {"AsKs2h3h", "QsJsTd9d", "7c7d8c8d"}, "4s5s9sKd", "6s6h", GameType::Plo}),
    [](const ::testing::TestParamInfo<FixedCase>& info) { return std::string(info.param.name); });

// Same comparison with no board and three seats, checking equity only.
TEST(DeadFixedHands, PreflopThreeWayEqualsBoardByBoard) {
    const std::vector<CardMask> holes = seats({"AcAd", "KsQs", "7h6h"});
    const CardMask dead = mask_of("5h8hJs");
    const board_by_board::Tally tally = board_by_board::tally(holes, 0, GameType::Holdem, dead);
    const EquityResult result =
        calculate_equity(holes, 0, SimulationOptions::exact(), GameType::Holdem, 0.0, nullptr, dead);
    ASSERT_EQ(result.trials, tally.trials);
    for (std::size_t seat = 0; seat < holes.size(); ++seat) {
        EXPECT_NEAR(result.players[seat].equity, tally.pot_shares[seat] / static_cast<double>(tally.trials), 1e-12);
    }
}

// ---- Fixed hands, sampled ---------------------------------------------------

// On this turn the villain wins only with an eight or a king, all dead,
// and a third seat never wins: a dead card dealt would show. Fewer trials
// than the live rivers (32 and more), so that the run samples.
struct SampledCase {
    // Used as the gtest name suffix.
    const char* name;
    std::vector<std::string> holes;
    GameType game;
};

class DeadSampledHands : public ::testing::TestWithParam<SampledCase> {};

// Every sample on this turn must give seat 0 the whole pot; a single dealt eight or king would
// lower it, so exact 1.0 and 0.0 are expected for each seed.
TEST_P(DeadSampledHands, NeverDealsThem) {
    const SampledCase& c = GetParam();
    const std::vector<CardMask> holes = seats(c.holes);
    // Three seeds, so one lucky draw sequence cannot hide a dealt dead card.
    for (const std::uint64_t seed : {1U, 2U, 3U}) {
        const EquityResult result = calculate_equity(holes, mask_of("2c7d9hTs"), SimulationOptions::mc_seeded(30, seed),
                                                     c.game, 0.0, nullptr, mask_of("8c8d8h8sKcKdKhKs"));
        // Thirty trials is below the live river count, so the sampled path runs.
        ASSERT_FALSE(result.exact);
        EXPECT_EQ(result.players[0].equity, 1.0);
        for (std::size_t seat = 1; seat < holes.size(); ++seat) EXPECT_EQ(result.players[seat].equity, 0.0);
    }
}

// Preflop with dead cards of both players' suits: every thread count and a
// split into parts give the bits of one run, which lies near the exact figure.
TEST_P(DeadSampledHands, IgnoreThreadsAndSplits) {
    const SampledCase& c = GetParam();
    const std::vector<CardMask> holes = seats(c.holes);
    const CardMask board = 0;
    const CardMask dead = mask_of("JdQd8c6h");
    // One seed for all runs; the thread loop below changes only options.threads.
    SimulationOptions options = SimulationOptions::mc_seeded(200000, 91);
    std::vector<EquityResult> results;
    for (const std::int32_t threads : {1, 2, 3, 16}) {
        options.threads = threads;
        results.push_back(calculate_equity(holes, board, options, c.game, 0.0, nullptr, dead));
    }
    // Exact reference for the same dead cards.
    const EquityResult exact = calculate_equity(holes, board, SimulationOptions::exact(), c.game, 0.0, nullptr, dead);
    for (std::size_t seat = 0; seat < holes.size(); ++seat) {
        // Five standard errors is a loose band that a correct sampled estimate stays inside.
        EXPECT_NEAR(results[0].players[seat].equity, exact.players[seat].equity,
                    5 * results[0].players[seat].std_error);
    }
    for (const EquityResult& result : results) {
        // Each run plays exactly the trials asked for, whatever the thread count.
        ASSERT_EQ(result.trials, 200000U);
        for (std::size_t seat = 0; seat < holes.size(); ++seat) {
            // Bitwise equality: a sampled run must not depend on how its work is spread over
            // threads.
            EXPECT_EQ(result.players[seat].equity, results[0].players[seat].equity);
            EXPECT_EQ(result.players[seat].std_error, results[0].players[seat].std_error);
        }
    }
    // At least two chunks are needed, or the split below would test nothing.
    const std::size_t chunks = equity_split_chunks(holes, board, options, c.game, dead);
    ASSERT_GE(chunks, 2U);
    // Chunk 0 alone, then chunks 1 up to chunks from a second call, in order; merged, they must
    // reproduce the single run bit for bit.
    std::vector<EquityTally> tallies = equity_chunk_tallies(holes, board, options, c.game, 0, 1, dead);
    for (EquityTally& tally : equity_chunk_tallies(holes, board, options, c.game, 1, chunks, dead)) {
        tallies.push_back(std::move(tally));
    }
    const EquityResult merged = merge_equity_chunks(tallies, c.game);
    for (std::size_t seat = 0; seat < holes.size(); ++seat) {
        EXPECT_EQ(merged.players[seat].equity, results[0].players[seat].equity);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, DeadSampledHands,
                         ::testing::Values(SampledCase{"HeadsUp", {"AhAd", "JcQc"}, GameType::Holdem},
                                           SampledCase{"ThreeWay", {"AhAd", "JcQc", "3c4c"}, GameType::Holdem},
                                           SampledCase{"Plo", {"AhAd5s5c", "QcJc3d4d"}, GameType::Plo}),
                         [](const ::testing::TestParamInfo<SampledCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- Errors ------------------------------------------------------------------

template <class Call>
void expect_message(Call call, const std::string& message) {
    // Reaching the ADD_FAILURE line means the call returned normally. Only std::invalid_argument
    // is caught, so any other exception type fails the test.
    try {
        call();
        ADD_FAILURE() << "no error; expected " << message;
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), message);
    }
}

TEST(DeadCardErrors, NameTheCardInPlay) {
    const std::vector<CardMask> holes = seats({"AsAh", "KsKd"});
    // Builds one call per board and dead-card pair; holes is captured by reference, and the texts
    // are string literals that last for the whole program.
    const auto equity = [&](const char* board, const char* dead) {
        return [&holes, board, dead] {
            calculate_equity(holes, mask_of(board), SimulationOptions::exact(), GameType::Holdem, 0.0, nullptr,
                             mask_of(dead));
        };
    };
    // Only Jc collides with the board, so only Jc is named.
    expect_message(equity("Jc7d2h", "JcQd"), "calculate_equity: dead card Jc is on the board");
    // Hands are numbered from 1, so KsKd is hand 2.
    expect_message(equity("", "Kd"), "calculate_equity: dead card Kd is in hand 2");
    // 2c is out of play and Ah is in the first hand; the message names the card in play.
    expect_message(equity("", "2cAh"), "calculate_equity: dead card Ah is in hand 1");
    // The range entry point checks dead cards against the board too, under its own prefix.
    const Range hero = Range::from_string("AA", GameType::Holdem);
    expect_message(
        [&] {
            calculate_range_equity(hero, hero, mask_of("Jc7d2h"), SimulationOptions::exact(), RangeEquityMode::PerCombo,
                                   0.0, nullptr, CacheLimit::Refuse, mask_of("7d"));
        },
        "calculate_range_equity: dead card 7d is on the board");
}

// ---- Ranges, exact -----------------------------------------------------------

struct RangeCase {
    const char* name;
    const char* hero;
    const char* villain;
    const char* board;
    const char* dead;
    // Defaults to Hold'em, so only the PLO case names a game.
    GameType game = GameType::Holdem;
};

// Reference values from the test evaluators: PLO goes through bitmask_plo_value, Hold'em evaluates
// the seven cards together. A higher value wins, as used in the scoring below.
PackedHandValue plain_value(CardMask hole, CardMask board, GameType game) {
    return game == GameType::Plo ? test::bitmask_plo_value(hole, board) : test::bitmask_evaluate(hole | board);
}

// Lines and aggregate by a plain walk: every compatible pair on every
// board that avoids both hands and the dead cards.
RangeEquityResult plain_range_equity(const ComboList& hero, const ComboList& villain, CardMask board, CardMask dead,
                                     GameType game) {
    std::vector<double> hero_sum(hero.size()), hero_weight(hero.size());
    std::vector<double> villain_sum(villain.size()), villain_weight(villain.size());
    double equity_sum = 0.0;
    double weight_sum = 0.0;
    // Cards still to deal; on a river this is zero, and the walk then sees one completion.
    const int missing = 5 - std::popcount(board);
    for (std::size_t h = 0; h < hero.size(); ++h) {
        for (std::size_t v = 0; v < villain.size(); ++v) {
            // Pairs sharing a card cannot be dealt together and add no weight.
            if ((hero.masks[h] & villain.masks[v]) != 0) continue;
            std::uint64_t boards = 0;
            std::uint64_t score = 0;
            // Deals only cards outside the board, the dead cards and both hands.
            for_each_completion(live_cards(board | dead | hero.masks[h] | villain.masks[v]), missing, board,
                                [&](CardMask full) {
                                    const auto a = plain_value(hero.masks[h], full, game);
                                    const auto b = plain_value(villain.masks[v], full, game);
                                    // A win scores 2 and a tie 1, so share = score / (2 * boards).
                                    // For example, 6 wins, 2 ties and 2 losses on 10 boards score
                                    // 14, a share of 0.7.
                                    score += a > b ? 2 : a == b ? 1 : 0;
                                    ++boards;
                                });
            const double share = static_cast<double>(score) / (2.0 * static_cast<double>(boards));
            // A hero line is averaged over villain weights, and the villain gets the complement
            // weighted by hero weights.
            hero_sum[h] += villain.weights[v] * share;
            hero_weight[h] += villain.weights[v];
            villain_sum[v] += hero.weights[h] * (1.0 - share);
            villain_weight[v] += hero.weights[h];
            // The aggregate weights each pair by the product of the two weights.
            equity_sum += hero.weights[h] * villain.weights[v] * share;
            weight_sum += hero.weights[h] * villain.weights[v];
        }
    }
    const MatchupTotals totals{hero_sum, hero_weight, villain_sum, villain_weight, equity_sum, weight_sum};
    return per_combo_result(hero, villain, totals, 0, true);
}

// Hero combo masks must match in order, so the lines compared are the same combos; aggregate and
// line equities get a 1e-12 tolerance.
void expect_same_lines(const RangeEquityResult& got, const RangeEquityResult& want, const std::string& what) {
    EXPECT_NEAR(got.hero_aggregate_equity, want.hero_aggregate_equity, 1e-12) << what;
    ASSERT_EQ(got.hero.size(), want.hero.size()) << what;
    ASSERT_EQ(got.villain.size(), want.villain.size()) << what;
    for (std::size_t i = 0; i < got.hero.size(); ++i) {
        EXPECT_EQ(got.hero[i].combo_mask, want.hero[i].combo_mask) << what;
        EXPECT_NEAR(got.hero[i].equity, want.hero[i].equity, 1e-12) << what << " hero " << i;
    }
    for (std::size_t i = 0; i < got.villain.size(); ++i) {
        EXPECT_NEAR(got.villain[i].equity, want.villain[i].equity, 1e-12) << what << " villain " << i;
    }
}

class DeadRanges : public ::testing::TestWithParam<RangeCase> {};

// Every way the matchup stage plays a question - the sweep and the pair
// tallies, on every board or one per class of suit-symmetric boards, and
// the pairs dealt one per class - and the whole call.
TEST_P(DeadRanges, EveryStageEqualsPlainWalk) {
    // Each stage must give the same lines as plain_range_equity, for one thread and for three.
    const RangeCase& c = GetParam();
    const CardMask board = mask_of(c.board);
    const CardMask dead = mask_of(c.dead);
    const Range hero_range = Range::from_string(c.hero, c.game);
    const Range villain_range = Range::from_string(c.villain, c.game);
    // Combos that touch the board or a dead card are dropped before either side is built.
    const ComboList hero = usable_combos(hero_range, board | dead);
    const ComboList villain = usable_combos(villain_range, board | dead);
    const RangeEquityResult want = plain_range_equity(hero, villain, board, dead, c.game);
    // Guards against a case whose ranges leave nothing to compare.
    ASSERT_FALSE(want.hero.empty());

    const BoardList boards = range_equity_boards(board, 0, 0, dead);
    // The board list must have left out every board holding a dead card.
    ASSERT_EQ(boards.boards.size(), completion_count(board, dead));
    // The rows are built once and shared by both thread counts.
    const ComboRows rows(hero, villain, c.game);
    for (const std::int32_t threads : {1, 3}) {
        MatchupInputs inputs{hero,  villain, rows.hero_rows, rows.villain_rows, rows.values(), boards.boards,
                             board, c.game,  threads};
        // The dead cards are set after the aggregate initialiser, since the braced list stops at
        // threads.
        inputs.dead = dead;
        // Dead cards enter the symmetry, because a dead card of one suit makes that suit unlike
        // the others.
        const SuitSymmetry symmetry = suit_symmetry(hero, villain, board, dead);
        const auto check = [&](const MatchupTotals& totals, const char* stage) {
            expect_same_lines(per_combo_result(hero, villain, totals, boards.boards.size(), true), want,
                              std::string(stage) + " threads " + std::to_string(threads));
        };
        check(sweep_matchups(inputs), "sweep");
        check(pair_matchups(inputs), "pairs");
        check(symmetric_sweep_matchups(inputs, symmetry), "symmetric sweep");
        check(symmetric_pair_matchups(inputs, symmetry), "symmetric pairs");
        check(dealt_pair_matchups(inputs, pair_classes(hero, villain, board, dead), 0), "dealt pairs");
    }
    const RangeEquityResult whole =
        calculate_range_equity(hero_range, villain_range, board, SimulationOptions::exact(), RangeEquityMode::PerCombo,
                               0.0, nullptr, CacheLimit::Refuse, dead);
    expect_same_lines(whole, want, "calculate_range_equity");
    // Trials count the completions that avoid the board and the dead cards.
    EXPECT_EQ(whole.trials, completion_count(board, dead));
}

INSTANTIATE_TEST_SUITE_P(Tables, DeadRanges,
                         ::testing::Values(RangeCase{"SymmetricFlop", "AA, KK", "QQ+, AKs", "2c2d2h", "Ks"},
                                           RangeCase{"SymmetricFlopTwoDead", "AA, KQs", "TT+, AK", "2c2d2h", "KsTs"},
                                           RangeCase{"WeightedTurn", "AA, KQs:0.5", "TT+, AK", "Jd7c2s4h", "Kh9c"},
                                           RangeCase{"River", "AK, 88", "QQ+, T8s", "Jd7c2s4h9h", "Ac"},
                                           RangeCase{"FlopDeadBlockers", "KK, QQ", "AK, 77", "As7h2d", "KsKdQc"},
                                           RangeCase{"PloTurn", "AAKK", "QQJJ, T987ds", "2c7d9h4s", "AhQs",
                                                     GameType::Plo}),
                         [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

// AsAh against any hand preflop with Kc out of the deck: a published
// figure, the aggregate and the one hero line alike.
TEST(DeadRanges, AcesAgainstAnyHandKingOfClubsDead) {
    // The hero range is a single combo, so the aggregate and the only hero line must agree.
    const RangeEquityResult result =
        calculate_range_equity(Range::from_string("AsAh", GameType::Holdem), Range::all(GameType::Holdem), 0,
                               SimulationOptions::exact(), RangeEquityMode::PerCombo, 0.0, nullptr, CacheLimit::AnySize,
                               mask_of("Kc"));
    EXPECT_NEAR(result.hero_aggregate_equity, 0.8510219957, 1e-9);
    ASSERT_EQ(result.hero.size(), 1U);
    EXPECT_NEAR(result.hero[0].equity, 0.8510219957, 1e-9);
    // Every villain hand but the 3 * 51 - 3 holding As, Ah or Kc.
    EXPECT_EQ(result.villain.size(), 1326U - 150U);
}

// ---- Ranges, sampled and split ------------------------------------------------

TEST(DeadRanges, SampledAggregateNeverDealsThemAndIgnoresThreadsAndSplits) {
    const Range hero = Range::from_string("AhAd", GameType::Holdem);
    const Range villain = Range::from_string("QcJc, QdJd", GameType::Holdem);
    const CardMask board = mask_of("2c7d9hTs");
    // With every eight and king dead, QJ on this turn has no live card that makes a straight, and
    // a single club on the board gives no flush, so the aces win every river.
    const CardMask dead = mask_of("8c8d8h8sKcKdKhKs");
    SimulationOptions options = SimulationOptions::mc_seeded(150000, 5);
    std::vector<RangeEquityResult> results;
    for (const std::int32_t threads : {1, 2, 3, 16}) {
        options.threads = threads;
        results.push_back(calculate_range_equity(hero, villain, board, options, RangeEquityMode::AggregateOnly, 0.0,
                                                 nullptr, CacheLimit::Refuse, dead));
    }
    // Exactly 1.0, because every sampled river is a hero win.
    EXPECT_EQ(results[0].hero_aggregate_equity, 1.0);
    for (const RangeEquityResult& result : results) {
        EXPECT_EQ(result.hero_aggregate_equity, results[0].hero_aggregate_equity);
        // Every thread count gives the same bits and draws the full trial count.
        EXPECT_EQ(result.trials, 150000U);
    }
    // An undecided question for the split: the same bits as the whole run.
    const CardMask flop = mask_of("2c7d9h");
    // Reuses options as the loop left them, with sixteen threads.
    const RangeEquityResult whole = calculate_range_equity(hero, villain, flop, options, RangeEquityMode::AggregateOnly,
                                                           0.0, nullptr, CacheLimit::Refuse, dead);
    const std::size_t chunks =
        range_equity_split_chunks(hero, villain, flop, options, RangeEquityMode::AggregateOnly, dead);
    ASSERT_GE(chunks, 2U);
    // Chunk 0, then the rest from a second call, merged, must equal the whole flop run bitwise.
    std::vector<ScoreSums> sums = range_equity_chunk_sums(hero, villain, flop, options, 0, 1, dead);
    for (const ScoreSums& part : range_equity_chunk_sums(hero, villain, flop, options, 1, chunks, dead)) {
        sums.push_back(part);
    }
    EXPECT_EQ(merge_range_equity_chunks(sums).hero_aggregate_equity, whole.hero_aggregate_equity);
}

TEST(DeadRanges, SplitBlocksEqualTheWholeRun) {
    const Range hero = Range::from_string("AK, 88, T9s", GameType::Holdem);
    const Range villain = Range::from_string("QQ+, JTs, 76s", GameType::Holdem);
    const CardMask board = mask_of("Jd7c2s4h");
    const CardMask dead = mask_of("AcKh9s");
    const SimulationOptions options = SimulationOptions::exact();
    const RangeEquityResult whole = calculate_range_equity(hero, villain, board, options, RangeEquityMode::PerCombo,
                                                           0.0, nullptr, CacheLimit::Refuse, dead);
    // Exact per-combo work split into blocks; at least two are needed for a real split.
    const std::size_t blocks = per_combo_split_blocks(hero, villain, board, options, RangeEquityMode::PerCombo, dead);
    ASSERT_GE(blocks, 2U);
    std::vector<ComboBlock> figures =
        per_combo_block_figures(hero, villain, board, options, 0, 1, CacheLimit::Refuse, dead);
    for (ComboBlock& block :
         per_combo_block_figures(hero, villain, board, options, 1, blocks, CacheLimit::Refuse, dead)) {
        figures.push_back(std::move(block));
    }
    // Merging needs the question again together with the block figures.
    const RangeEquityResult merged =
        merge_per_combo_blocks(hero, villain, board, options, RangeEquityMode::PerCombo, figures, dead);
    EXPECT_EQ(merged.hero_aggregate_equity, whole.hero_aggregate_equity);
    ASSERT_EQ(merged.hero.size(), whole.hero.size());
    // Each hero line must match the whole run bit for bit.
    for (std::size_t i = 0; i < whole.hero.size(); ++i) EXPECT_EQ(merged.hero[i].equity, whole.hero[i].equity);
}

// ---- Flop classes --------------------------------------------------------------

// The classes cover the flops without a dead card, and the flop report's
// weighting of one flop per class gives back the equity before the flop.
TEST(DeadFlopClasses, CoverTheLiveFlopsAndAddUpToThePreflopEquity) {
    const Range hero = Range::from_string("AA", GameType::Holdem);
    const Range villain = Range::from_string("KK", GameType::Holdem);
    const CardMask dead = mask_of("Kc");
    // Kc dead leaves AA with six combos and KK with three.
    const ComboList heroes = usable_combos(hero, dead);
    const ComboList villains = usable_combos(villain, dead);
    const SuitSymmetry symmetry = suit_symmetry(heroes, villains, 0, dead);
    // Only clubs differ from the other suits, so the permutations of diamonds, hearts and spades,
    // 3! = 6, keep the question the same.
    EXPECT_EQ(symmetry.permutations.size(), 6U);
    const std::vector<FlopClass> classes = flop_classes(symmetry, dead);
    std::uint64_t members = 0;
    double equity_sum = 0.0;
    double weight_sum = 0.0;
    for (const FlopClass& flop : classes) {
        EXPECT_EQ(flop.flop & dead, 0U);
        members += flop.members;
        // Counts the pairs that avoid this flop, since preflop equity weights each flop by the
        // pairs that can be dealt with it.
        double pairs = 0.0;
        for (const CardMask h : heroes.masks) {
            for (const CardMask v : villains.masks) pairs += (h & flop.flop) == 0 && (v & flop.flop) == 0 ? 1.0 : 0.0;
        }
        // A flop with no live pair adds no weight, and skipping it avoids asking for equity with
        // empty ranges.
        if (pairs == 0.0) continue;
        const RangeEquityResult result =
            calculate_range_equity(hero, villain, flop.flop, SimulationOptions::exact(), RangeEquityMode::AggregateOnly,
                                   0.0, nullptr, CacheLimit::Refuse, dead);
        // members is the number of flops the class stands for, each weighted by its live pairs.
        equity_sum += flop.members * pairs * result.hero_aggregate_equity;
        weight_sum += flop.members * pairs;
    }
    // The classes must cover every flop without Kc, C(51, 3) of them.
    EXPECT_EQ(members, binomial(51, 3));
    const RangeEquityResult preflop =
        calculate_range_equity(hero, villain, 0, SimulationOptions::exact(), RangeEquityMode::AggregateOnly, 0.0,
                               nullptr, CacheLimit::Refuse, dead);
    EXPECT_NEAR(equity_sum / weight_sum, preflop.hero_aggregate_equity, 1e-12);
}

}  // namespace
