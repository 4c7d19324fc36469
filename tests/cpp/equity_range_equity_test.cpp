/*
 * Checks `calculate_range_equity` against a slow direct reference. `all_completions` lists every
 * completion of a board, `reference_equity` scores every card-compatible pair over a given list of
 * boards, and `expect_matches` compares per-combo lines and aggregates against that reference.
 * Feeding the reference the boards replayed from the engine's own generator checks seeded sampling
 * to the same tolerance as enumeration. Further tests cover board-count rules, the aggregate-only
 * mode, independence from thread count and environment, dropped input combos, and the exact type,
 * text and order of failures. Both Hold'em sides come from CSV tables shared with the Python tests
 * and are read during static initialization.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/equity/range_equity/range_equity.h"
#include "engine/eval/evaluator.h"
#include "engine/eval/plo.h"
#include "engine/random/generator.h"
#include "tests/cpp/card_text.h"
#include "tests/cpp/shared_tables.h"
#include "tests/cpp/thread_environment.h"

using namespace ruvok;

namespace {

// PLO takes the best value its own evaluator finds for hole and board; Hold'em evaluates the union
// of hole and board as one mask.
PackedHandValue value_of(CardMask hole, CardMask board, GameType game) {
    return game == GameType::Plo ? best_plo_value(hole, board) : evaluate_mask_unchecked(hole | board);
}

// Every completion of board, built card by card without the engine's helpers.
std::vector<CardMask> all_completions(CardMask board) {
    // Grows the list by one card per pass until every entry has five cards; a river board comes
    // back as a one-element list.
    std::vector<CardMask> boards{board};
    for (int added = std::popcount(board); added < 5; ++added) {
        std::vector<CardMask> longer;
        for (CardMask partial : boards) {
            // Add only cards above the highest card added so far, so each set appears once.
            const int highest_added = std::bit_width(partial & ~board) - 1;
            for (int c = highest_added + 1; c < 52; ++c) {
                // Skips any card already in the partial board, whether it came from the original
                // board or was added.
                if ((partial >> c & 1) == 0) longer.push_back(partial | CardMask{1} << c);
            }
        }
        boards = std::move(longer);
    }
    return boards;
}

// `masks[i]` and `weights[i]` describe the same combo.
struct Side {
    std::vector<CardMask> masks;
    std::vector<double> weights;
};

// The slow, direct computation: every compatible pair over every board
// neither hand touches, lines as weighted averages, the aggregate weighted
// by the product of the two weights.
struct Reference {
    // Lines follow input order and hold only combos that met at least one compatible opponent.
    std::vector<RangeEquityEntry> hero;
    std::vector<RangeEquityEntry> villain;
    double aggregate = 0.0;
};

// For each pair, m is the hero's share of the playable boards, with a tie counted as half. A hero
// line averages m weighted by villain weight, a villain line averages 1 - m weighted by hero
// weight, and the aggregate weights m by the product of both weights.
Reference reference_equity(const Side& hero, const Side& villain, const std::vector<CardMask>& boards, GameType game) {
    std::vector<double> hero_sum(hero.masks.size()), hero_weight(hero.masks.size());
    std::vector<double> villain_sum(villain.masks.size()), villain_weight(villain.masks.size());
    double pair_sum = 0.0, pair_weight = 0.0;
    for (std::size_t h = 0; h < hero.masks.size(); ++h) {
        for (std::size_t v = 0; v < villain.masks.size(); ++v) {
            // Pairs that share a card never meet, so they add no weight anywhere.
            if (hero.masks[h] & villain.masks[v]) continue;
            double score = 0.0;
            int counted = 0;
            for (CardMask board : boards) {
                // Completions never hold board cards twice, but they can hold either hand's hole
                // cards; those boards are skipped for this pair only.
                if ((board & (hero.masks[h] | villain.masks[v])) != 0) continue;
                const PackedHandValue a = value_of(hero.masks[h], board, game);
                const PackedHandValue b = value_of(villain.masks[v], board, game);
                score += a > b ? 1.0 : (a == b ? 0.5 : 0.0);
                ++counted;
            }
            // A pair with no playable board adds neither score nor weight.
            if (counted == 0) continue;
            const double m = score / counted;
            hero_sum[h] += m * villain.weights[v];
            hero_weight[h] += villain.weights[v];
            villain_sum[v] += (1 - m) * hero.weights[h];
            villain_weight[v] += hero.weights[h];
            pair_sum += m * hero.weights[h] * villain.weights[v];
            pair_weight += hero.weights[h] * villain.weights[v];
        }
    }
    Reference ref;
    for (std::size_t h = 0; h < hero.masks.size(); ++h) {
        // Each entry keeps the combo's own weight, not the weight it accumulated from opponents.
        if (hero_weight[h] > 0) ref.hero.push_back({hero.masks[h], hero_sum[h] / hero_weight[h], hero.weights[h]});
    }
    for (std::size_t v = 0; v < villain.masks.size(); ++v) {
        if (villain_weight[v] > 0) {
            ref.villain.push_back({villain.masks[v], villain_sum[v] / villain_weight[v], villain.weights[v]});
        }
    }
    // With no compatible pair the aggregate is 0, matching what the engine reports for fully
    // blocked ranges.
    ref.aggregate = pair_weight > 0 ? pair_sum / pair_weight : 0.0;
    return ref;
}

Range range_of(const Side& side, GameType game, std::vector<Combo> extra = {}) {
    std::vector<Combo> combos;
    // `extra` combos go after the side's own, so a duplicate in `extra` is always the later
    // repeat.
    for (std::size_t i = 0; i < side.masks.size(); ++i) combos.push_back({side.masks[i], side.weights[i]});
    combos.insert(combos.end(), extra.begin(), extra.end());
    return Range(std::move(combos), game);
}

// Masks and weights must match bit for bit; equities only to 1e-12, because the engine may sum in
// another order.
void expect_lines(const std::vector<RangeEquityEntry>& got, const std::vector<RangeEquityEntry>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].combo_mask, want[i].combo_mask) << i;
        EXPECT_NEAR(got[i].equity, want[i].equity, 1e-12) << i;
        EXPECT_EQ(got[i].weight, want[i].weight) << i;
    }
}

void expect_matches(const RangeEquityResult& got, const Reference& want) {
    expect_lines(got.hero, want.hero);
    expect_lines(got.villain, want.villain);
    EXPECT_NEAR(got.hero_aggregate_equity, want.aggregate, 1e-12);
    EXPECT_NEAR(got.villain_aggregate_equity, 1.0 - want.aggregate, 1e-12);
    // The standard error must be exactly 0, which the tests below require both for exact runs and
    // for per-combo sampling.
    EXPECT_EQ(got.aggregate_std_error, 0.0);
}

// Compares doubles with `EXPECT_EQ`, so equities, aggregate, error and trials must agree bit for
// bit; masks and weights are not compared here.
void expect_identical(const RangeEquityResult& a, const RangeEquityResult& b) {
    ASSERT_EQ(a.hero.size(), b.hero.size());
    ASSERT_EQ(a.villain.size(), b.villain.size());
    for (std::size_t i = 0; i < a.hero.size(); ++i) EXPECT_EQ(a.hero[i].equity, b.hero[i].equity);
    for (std::size_t i = 0; i < a.villain.size(); ++i) EXPECT_EQ(a.villain[i].equity, b.villain[i].equity);
    EXPECT_EQ(a.hero_aggregate_equity, b.hero_aggregate_equity);
    EXPECT_EQ(a.aggregate_std_error, b.aggregate_std_error);
    EXPECT_EQ(a.trials, b.trials);
}

// The weighted combos of one side of the range tables shared with the Python tests.
Side shared_side(const std::string& game, const std::string& side) {
    // Rows are filtered by their game and side columns.
    Side combos;
    for (const test::TableRow& row : test::read_shared_table("range_equity_combos.csv")) {
        if (row.at("game") != game || row.at("side") != side) continue;
        combos.masks.push_back(mask_of(row.at("combo")));
        combos.weights.push_back(std::stod(row.at("weight")));
    }
    // Throwing when no row matches makes a table mistake fail at once, instead of testing empty
    // ranges.
    if (combos.masks.empty()) throw std::runtime_error("no " + game + " " + side + " combos in the shared table");
    return combos;
}

// Hold'em sides with overlapping cards, so card removal matters.
const Side HOLDEM_HERO = shared_side("holdem", "hero");
// Both sides are read before any test runs, so a missing table throws during start-up.
const Side HOLDEM_VILLAIN = shared_side("holdem", "villain");

}  // namespace

// Each table row names a game, a board and its board count; exact options must enumerate exactly
// that many boards and flag the result exact.
TEST(EquityRangeEquity, PerComboMatchesDirectEnumeration) {
    const std::vector<test::TableRow> cases = test::read_shared_table("range_equity_boards.csv");
    ASSERT_FALSE(cases.empty());
    for (const test::TableRow& c : cases) {
        const CardMask board = mask_of(c.at("board"));
        const GameType game = test::game_named(c.at("game"));
        const Side hero = shared_side(c.at("game"), "hero");
        const Side villain = shared_side(c.at("game"), "villain");
        const RangeEquityResult result = calculate_range_equity(range_of(hero, game), range_of(villain, game), board,
                                                                SimulationOptions::exact(), RangeEquityMode::PerCombo);
        SCOPED_TRACE(c.at("board"));
        expect_matches(result, reference_equity(hero, villain, all_completions(board), game));
        EXPECT_EQ(result.trials, std::stoull(c.at("boards")));
        EXPECT_TRUE(result.exact);
    }
}

TEST(EquityRangeEquity, UnusableCombosAreDropped) {
    // Board cards, bad weights and repeats are ignored; a repeat keeps its first weight.
    const CardMask board = mask_of("Ts8d3c4h");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Ts9s holds the board's Ts, the zero, negative, NaN and infinite weights are unusable, and
    // the last mask sets bit 60, outside the 52 cards.
    std::vector<Combo> junk = {{mask_of("Ts9s"), 1.0},
                               {mask_of("6c5c"), 0.0},
                               {mask_of("6h5h"), -1.0},
                               {mask_of("6d5d"), nan},
                               {mask_of("6s5s"), inf},
                               {mask_of("9c") | CardMask{1} << 60, 1.0}};  // one card below bit 52
    std::vector<Combo> hero_junk = junk;
    // The reference leaves these combos out, so the engine must drop them; with valid weights and
    // no board card, they can only go as repeats of combos already in the shared sides.
    hero_junk.push_back({mask_of("AhAd"), 0.1});
    hero_junk.push_back({mask_of("7s6s"), 0.9});
    std::vector<Combo> villain_junk = junk;
    villain_junk.push_back({mask_of("AsKs"), 0.1});
    const Range hero = range_of(HOLDEM_HERO, GameType::Holdem, hero_junk);
    const Range villain = range_of(HOLDEM_VILLAIN, GameType::Holdem, villain_junk);
    const RangeEquityResult result =
        calculate_range_equity(hero, villain, board, SimulationOptions::exact(), RangeEquityMode::PerCombo);
    expect_matches(result, reference_equity(HOLDEM_HERO, HOLDEM_VILLAIN, all_completions(board), GameType::Holdem));
}

// Seeded sampling must draw exactly the 300 boards rebuilt below, so the direct reference over
// that list matches to 1e-12.
TEST(EquityRangeEquity, SampledBoardsReplayTheGenerator) {
    const CardMask board = mask_of("Jd7c2s");
    constexpr std::int32_t DRAWS = 300;
    // Replays one generator's partial shuffles of the live cards, carried over between draws.
    Xoshiro256PlusPlus rng(42);
    std::vector<int> live;
    for (int c = 0; c < 52; ++c) {
        if ((board >> c & 1) == 0) live.push_back(c);
    }
    std::vector<CardMask> boards;
    for (int d = 0; d < DRAWS; ++d) {
        CardMask full = board;
        for (int j = 0; j < 2; ++j) {
            // A partial Fisher-Yates shuffle: slot j swaps with a uniform pick from j to the end,
            // and `live` keeps its shuffled order into the next draw instead of being reset.
            const std::size_t idx = j + rng.bounded(static_cast<std::uint32_t>(live.size() - j));
            std::swap(live[j], live[idx]);
            // Two cards per draw turn the flop into a full five-card board.
            full |= CardMask{1} << live[j];
        }
        boards.push_back(full);
    }
    const RangeEquityResult result =
        calculate_range_equity(range_of(HOLDEM_HERO, GameType::Holdem), range_of(HOLDEM_VILLAIN, GameType::Holdem),
                               board, SimulationOptions::mc_seeded(DRAWS, 42), RangeEquityMode::PerCombo);
    expect_matches(result, reference_equity(HOLDEM_HERO, HOLDEM_VILLAIN, boards, GameType::Holdem));
    EXPECT_EQ(result.trials, 300u);
    EXPECT_FALSE(result.exact);
}

TEST(EquityRangeEquity, BoardCountRules) {
    struct Case {
        std::string board;
        std::int32_t iterations;
        std::uint64_t trials;
        bool exact;
    };
    // A turn leaves 52 - 4 = 48 completions. With 48 iterations all of them are enumerated and the
    // result is exact; 47 iterations samples 47 boards instead.
    const std::vector<Case> cases = {
        {"Ts8d3c4h2s", 1000, 1, true},  // a river has one board whatever the count
        {"Ts8d3c4h", 48, 48, true},     // enough iterations for every completion
        {"Ts8d3c4h", 47, 47, false},
    };
    for (const Case& c : cases) {
        const RangeEquityResult result =
            calculate_range_equity(range_of(HOLDEM_HERO, GameType::Holdem), range_of(HOLDEM_VILLAIN, GameType::Holdem),
                                   mask_of(c.board), SimulationOptions::mc_seeded(c.iterations, 5),
                                   RangeEquityMode::PerCombo);
        EXPECT_EQ(result.trials, c.trials) << c.board << " " << c.iterations;
        EXPECT_EQ(result.exact, c.exact) << c.board << " " << c.iterations;
    }
}

// Aggregate-only enumeration must give aggregates identical to per-combo enumeration, no lines,
// and the 48 turn completions as trials.
TEST(EquityRangeEquity, AggregateOnlyExactKeepsAggregatesAndDropsLines) {
    const CardMask board = mask_of("Ts8d3c4h");
    const Range hero = range_of(HOLDEM_HERO, GameType::Holdem);
    const Range villain = range_of(HOLDEM_VILLAIN, GameType::Holdem);
    const RangeEquityResult per_combo =
        calculate_range_equity(hero, villain, board, SimulationOptions::exact(), RangeEquityMode::PerCombo);
    const RangeEquityResult aggregate =
        calculate_range_equity(hero, villain, board, SimulationOptions::exact(), RangeEquityMode::AggregateOnly);
    EXPECT_TRUE(aggregate.hero.empty());
    EXPECT_TRUE(aggregate.villain.empty());
    EXPECT_EQ(aggregate.hero_aggregate_equity, per_combo.hero_aggregate_equity);
    EXPECT_EQ(aggregate.villain_aggregate_equity, per_combo.villain_aggregate_equity);
    EXPECT_EQ(aggregate.trials, 48u);
    EXPECT_TRUE(aggregate.exact);
}

// A 100000-trial aggregate-only sample must land within five of its own standard errors of the
// exact aggregate, with an error below 0.01. The villain aggregate is exactly 1 minus the hero
// aggregate.
TEST(EquityRangeEquity, AggregateOnlySamplingEstimatesTheExactAggregate) {
    struct Case {
        std::string board;
        GameType game;
        Side hero;
        Side villain;
    };
    // The PLO case uses small inline sides with overlapping cards and unequal weights.
    const std::vector<Case> cases = {
        {"Jd7c2s", GameType::Holdem, HOLDEM_HERO, HOLDEM_VILLAIN},
        {"Ts8d3c4h2s", GameType::Holdem, HOLDEM_HERO, HOLDEM_VILLAIN},
        {"9d8c2h5s",
         GameType::Plo,
         {{mask_of("AsAhKsKh"), mask_of("JcTc7d6d")}, {1.0, 0.4}},
         {{mask_of("AdAcKdKc"), mask_of("7h6h5c4c"), mask_of("Th9h8h7s")}, {0.5, 1.0, 0.3}}},
    };
    for (const Case& c : cases) {
        const CardMask board = mask_of(c.board);
        const Reference exact = reference_equity(c.hero, c.villain, all_completions(board), c.game);
        const RangeEquityResult sampled =
            calculate_range_equity(range_of(c.hero, c.game), range_of(c.villain, c.game), board,
                                   SimulationOptions::mc_seeded(100000, 11), RangeEquityMode::AggregateOnly);
        SCOPED_TRACE(c.board);
        EXPECT_TRUE(sampled.hero.empty());
        EXPECT_TRUE(sampled.villain.empty());
        EXPECT_EQ(sampled.trials, 100000u);
        EXPECT_FALSE(sampled.exact);
        EXPECT_GT(sampled.aggregate_std_error, 0.0);
        EXPECT_LT(sampled.aggregate_std_error, 0.01);
        EXPECT_NEAR(sampled.hero_aggregate_equity, exact.aggregate, 5 * sampled.aggregate_std_error);
        EXPECT_EQ(sampled.villain_aggregate_equity, 1.0 - sampled.hero_aggregate_equity);
    }
}

TEST(EquityRangeEquity, ResultsDoNotDependOnThreads) {
    // 70 hero combos make 64 blocks of two, the last ones empty.
    std::vector<Combo> hero_combos, villain_combos;
    const Range all = Range::all(GameType::Holdem);
    // Hero takes every 18th combo of the full Hold'em range and villain every 31st starting at 5,
    // with weights cycling so that they are unequal.
    for (std::size_t i = 0; i < 70; ++i) hero_combos.push_back({all.combos()[i * 18].mask, 0.5 + i % 3});
    for (std::size_t i = 0; i < 40; ++i) villain_combos.push_back({all.combos()[i * 31 + 5].mask, 1.0 + i % 4});
    const Range hero(hero_combos, GameType::Holdem);
    const Range villain(villain_combos, GameType::Holdem);
    const CardMask board = mask_of("Kd9h4c");
    for (RangeEquityMode mode : {RangeEquityMode::PerCombo, RangeEquityMode::AggregateOnly}) {
        for (std::int32_t iterations : {0, 500, 200000}) {
            // The 200000-iteration run is only made in aggregate-only mode.
            if (mode == RangeEquityMode::PerCombo && iterations == 200000) continue;
            SimulationOptions options = SimulationOptions::mc_seeded(iterations, 77);
            options.threads = 1;
            const RangeEquityResult single = calculate_range_equity(hero, villain, board, options, mode);
            // Threads -1, 0 and several explicit counts must each reproduce the single-thread
            // result bit for bit.
            for (std::int32_t threads : {-1, 0, 2, 3, 16}) {
                options.threads = threads;
                SCOPED_TRACE(::testing::Message()
                             << "mode " << int(mode) << " iterations " << iterations << " threads " << threads);
                expect_identical(calculate_range_equity(hero, villain, board, options, mode), single);
            }
        }
    }
}

TEST(EquityRangeEquity, FailuresInCheckOrder) {
    const Range holdem = range_of(HOLDEM_HERO, GameType::Holdem);
    const Range plo = Range({{mask_of("AsAhKsKh"), 1.0}}, GameType::Plo);
    const Range all_holdem = Range::all(GameType::Holdem);
    const Range all_plo = Range::all(GameType::Plo);
    const SimulationOptions negative = SimulationOptions::mc_seeded(-5, 1);
    // Each cache estimate is combos * boards * 4 bytes in whole MB. Hold'em preflop is 1326 *
    // 2598960 boards, giving 13146 MB; PLO on a flop is 211876 * 1176 boards, giving 950 MB. Both
    // exceed the 512 MB limit.
    const std::string holdem_cache_mb = std::to_string(1326ull * 2598960 * 4 / 1048576);
    const std::string plo_cache_mb = std::to_string(211876ull * 1176 * 4 / 1048576);
    struct Case {
        std::string name;
        std::function<RangeEquityResult()> call;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"game mismatch before the other checks",
         [&] { return calculate_range_equity(holdem, plo, mask_of("As"), negative, RangeEquityMode::PerCombo); },
         "calculate_range_equity: hero range is Hold'em but villain range is PLO; both ranges must be the same game"},
        {"game mismatch, PLO hero",
         [&] {
             return calculate_range_equity(plo, holdem, 0, SimulationOptions::exact(), RangeEquityMode::AggregateOnly);
         },
         "calculate_range_equity: hero range is PLO but villain range is Hold'em; both ranges must be the same game"},
        {"negative iterations before the board",
         [&] { return calculate_range_equity(holdem, holdem, mask_of("As"), negative, RangeEquityMode::PerCombo); },
         "calculate_range_equity: iterations must be >= 0"},
        {"one board card",
         [&] {
             return calculate_range_equity(holdem, holdem, mask_of("As"), SimulationOptions::exact(),
                                           RangeEquityMode::PerCombo);
         },
         "calculate_range_equity: board must have 0 (preflop) or 3-5 (flop/turn/river) cards"},
        {"two board cards",
         [&] {
             return calculate_range_equity(holdem, holdem, mask_of("As2c"), SimulationOptions::exact(),
                                           RangeEquityMode::AggregateOnly);
         },
         "calculate_range_equity: board must have 0 (preflop) or 3-5 (flop/turn/river) cards"},
        {"six board cards",
         [&] {
             return calculate_range_equity(holdem, holdem, mask_of("As2c3c4c5c6c"), SimulationOptions::exact(),
                                           RangeEquityMode::PerCombo);
         },
         "calculate_range_equity: board must have 0 (preflop) or 3-5 (flop/turn/river) cards"},
        {"Hold'em cache limit",
         [&] {
             return calculate_range_equity(all_holdem, all_holdem, 0, SimulationOptions::exact(),
                                           RangeEquityMode::PerCombo);
         },
         "calculate_range_equity: would allocate ~" + holdem_cache_mb +
             " MB of evaluation cache (limit 512 MB). Reduce SimulationOptions::iterations or narrow the range / fix more board cards."},
        {"PLO cache limit",
         [&] {
             return calculate_range_equity(all_plo, all_plo, mask_of("Jd7c2s"), SimulationOptions::exact(),
                                           RangeEquityMode::AggregateOnly);
         },
         "calculate_range_equity: this PLO range-vs-range request would allocate ~" + plo_cache_mb +
             " MB of evaluation cache (limit 512 MB). PLO hands are 4 cards, so a range expands into far more combos than "
             "the Hold'em equivalent and the per-combo engine does not scale to wide PLO ranges. Use "
             "RangeEquityMode::AggregateOnly with SimulationOptions::mc_seeded(iterations, seed), or narrow the range / fix "
             "more board cards."},
    };
    for (const Case& c : cases) {
        std::string message;
        try {
            // A call that throws nothing, or throws another type, leaves `message` empty, and the
            // check below fails.
            c.call();
        } catch (const std::invalid_argument& e) {
            message = std::string("invalid_argument: ") + e.what();
        } catch (const std::runtime_error& e) {
            message = std::string("runtime_error: ") + e.what();
        }
        // `rfind` at position 0 is a prefix test: only the game-mismatch cases expect
        // `invalid_argument`.
        const std::string kind = c.name.rfind("game mismatch", 0) == 0 ? "invalid_argument: " : "runtime_error: ";
        EXPECT_EQ(message, kind + c.message) << c.name;
    }
}

// One combo on both sides blocks every pair. Per-combo enumeration still reports the 1176 flop
// completions as trials, with empty lines and zero aggregates. Aggregate-only sampling instead
// gives up after 10000 draws and throws.
TEST(EquityRangeEquity, RangesThatBlockEachOther) {
    const Range same = Range({{mask_of("AsKs"), 1.0}}, GameType::Holdem);
    const CardMask board = mask_of("Jd7c2h");
    const RangeEquityResult per_combo =
        calculate_range_equity(same, same, board, SimulationOptions::exact(), RangeEquityMode::PerCombo);
    EXPECT_TRUE(per_combo.hero.empty());
    EXPECT_TRUE(per_combo.villain.empty());
    EXPECT_EQ(per_combo.hero_aggregate_equity, 0.0);
    EXPECT_EQ(per_combo.villain_aggregate_equity, 0.0);
    EXPECT_EQ(per_combo.trials, 1176u);
    try {
        calculate_range_equity(same, same, board, SimulationOptions::mc_seeded(1000, 3),
                               RangeEquityMode::AggregateOnly);
        FAIL() << "expected the draw-limit error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(
            e.what(),
            "calculate_range_equity: no card-compatible hero/villain combo pair found after 10000 draws; the two "
            "ranges appear to block each other");
    }
}

TEST(EquityRangeEquity, SideWithoutUsableCombosGivesEmptyResult) {
    // Both combos hold As, which is on the board, so the side passed as villain below keeps no
    // combo.
    const Range blocked = Range({{mask_of("AsKs"), 1.0}, {mask_of("AsQd"), 1.0}}, GameType::Holdem);
    const Range villain = range_of(HOLDEM_VILLAIN, GameType::Holdem);
    for (std::int32_t iterations : {0, 50}) {
        for (RangeEquityMode mode : {RangeEquityMode::PerCombo, RangeEquityMode::AggregateOnly}) {
            const RangeEquityResult result = calculate_range_equity(villain, blocked, mask_of("As9h2c"),
                                                                    SimulationOptions::mc_seeded(iterations, 1), mode);
            EXPECT_TRUE(result.hero.empty());
            EXPECT_TRUE(result.villain.empty());
            EXPECT_EQ(result.trials, 0u);
            EXPECT_EQ(result.hero_aggregate_equity, 0.0);
            // With nothing to play, trials are 0 and the result counts as exact only when no
            // iterations were asked for.
            EXPECT_EQ(result.exact, iterations == 0);
        }
    }
}

TEST(EquityRangeEquity, ResultsDoNotDependOnTheEnvironment) {
    const Range hero = range_of(HOLDEM_HERO, GameType::Holdem);
    const Range villain = range_of(HOLDEM_VILLAIN, GameType::Holdem);
    const CardMask board = mask_of("Jd7c2s");
    // 200,000 trials with automatic threads consult the environment.
    const SimulationOptions sampled = SimulationOptions::mc_seeded(200000, 8);
    std::vector<RangeEquityResult> results;
    for (const char* setting : {"1", "3", "junk"}) {
        // Each setting, including one that is not a number, must leave the results bit for bit
        // unchanged.
        const ThreadEnvironment environment(setting, nullptr);
        results.push_back(calculate_range_equity(hero, villain, board, sampled, RangeEquityMode::AggregateOnly));
        results.push_back(calculate_range_equity(hero, villain, board, SimulationOptions::mc_seeded(700, 8),
                                                 RangeEquityMode::PerCombo));
    }
    // Results alternate aggregate-only and per-combo, so `i % 2` picks the first setting's result
    // of the same kind.
    for (std::size_t i = 2; i < results.size(); ++i) expect_identical(results[i], results[i % 2]);
}

TEST(EquityRangeEquity, SamplerStandardErrorOnARiver) {
    // On a river every pair has one fixed score, so the score variance over
    // weighted pairs is known exactly.
    const CardMask board = mask_of("Ts8d3c4h2s");
    double pairs = 0.0, score_sum = 0.0, square_sum = 0.0;
    for (std::size_t h = 0; h < HOLDEM_HERO.masks.size(); ++h) {
        for (std::size_t v = 0; v < HOLDEM_VILLAIN.masks.size(); ++v) {
            if (HOLDEM_HERO.masks[h] & HOLDEM_VILLAIN.masks[v]) continue;
            const PackedHandValue a = evaluate_mask_unchecked(HOLDEM_HERO.masks[h] | board);
            const PackedHandValue b = evaluate_mask_unchecked(HOLDEM_VILLAIN.masks[v] | board);
            const double g = a > b ? 1.0 : (a == b ? 0.5 : 0.0);
            // Each pair counts in proportion to the product of its two weights, the same weighting
            // the reference aggregate uses.
            const double w = HOLDEM_HERO.weights[h] * HOLDEM_VILLAIN.weights[v];
            pairs += w;
            score_sum += w * g;
            square_sum += w * g * g;
        }
    }
    const double mean = score_sum / pairs;
    constexpr int TRIALS = 150000;
    // The standard error of a mean over `TRIALS` independent weighted pair draws is the square
    // root of the score variance divided by `TRIALS`. The engine's reported error must come within
    // 5% of this value, and its mean within five errors.
    const double expected_error = std::sqrt((square_sum / pairs - mean * mean) / TRIALS);
    const RangeEquityResult result =
        calculate_range_equity(range_of(HOLDEM_HERO, GameType::Holdem), range_of(HOLDEM_VILLAIN, GameType::Holdem),
                               board, SimulationOptions::mc_seeded(TRIALS, 4), RangeEquityMode::AggregateOnly);
    EXPECT_NEAR(result.hero_aggregate_equity, mean, 5 * expected_error);
    EXPECT_NEAR(result.aggregate_std_error, expected_error, 0.05 * expected_error);
}
