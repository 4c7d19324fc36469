// Exact range against range as whole calls on one thread: the boards
// evaluated block by block as the matchup stage plays them, beside the same
// stage reading a cache of every board filled first (the way the engine
// worked before), with the peak memory of each. Run each case alone
// (--benchmark_filter) for its own peak.

#include <benchmark/benchmark.h>

#include <stdexcept>

#include "bench/peak_memory.h"
#include "engine/equity/matchups/evaluation_cache.h"
#include "engine/equity/matchups/matchups.h"
#include "engine/equity/range_equity/board_list.h"
#include "engine/equity/range_equity/pair_deals.h"
#include "engine/equity/range_equity/per_combo.h"
#include "engine/equity/range_equity/range_equity.h"
#include "engine/equity/range_equity/range_question.h"
#include "engine/range/range.h"
#include "tests/cpp/card_text.h"

using namespace ruvok;

namespace {

struct Case {
    const char* hero;
    const char* villain;
    const char* board;
    GameType game;
};

constexpr Case CASES[] = {
    {"AA", "KK", "", GameType::Holdem},
    {"QQ+, AKs, AKo", "JJ-99, AQs", "", GameType::Holdem},
    {"QQ+, AKs, AKo", "", "", GameType::Holdem},  // "" is every hand
    {"QQ+, AKs, AKo", "", "Jd7c2s", GameType::Holdem},
    {"AA**,KK**", "QQ**", "Jd7c2s", GameType::Plo},
    // Narrow and wider questions on each street, for the choice between
    // tallies and deals.
    {"AA", "KK", "Jd7c2s", GameType::Holdem},
    {"AA", "KK", "Jd7c2s4h", GameType::Holdem},
    {"AA", "KK", "Jd7c2s4h9s", GameType::Holdem},
    {"22+, AKs", "T9s, 87s", "", GameType::Holdem},
    {"AsAh", "KK, QQ", "", GameType::Holdem},
    {"AAKK", "QQJJ", "", GameType::Plo},
    {"AAKK", "QQJJ", "Jd7c2s", GameType::Plo},
};

Range range_of(const char* text, GameType game) {
    return *text == '\0' ? Range::all(game) : Range::from_string(text, game);
}

SimulationOptions one_thread() {
    SimulationOptions options = SimulationOptions::exact();
    options.threads = 1;
    return options;
}

RangeQuestion question_of(const Case& c) {
    return prepare_range_question(range_of(c.hero, c.game), range_of(c.villain, c.game), mask_of(c.board),
                                  one_thread());
}

// The whole call as it is made now, any size.
void BM_BlockByBlock(benchmark::State& state) {
    const Case& c = CASES[state.range(0)];
    const Range hero = range_of(c.hero, c.game);
    const Range villain = range_of(c.villain, c.game);
    double equity = 0.0;
    for (auto _ : state) {
        const RangeEquityResult result =
            calculate_range_equity(hero, villain, mask_of(c.board), one_thread(), RangeEquityMode::PerCombo, 0.0,
                                   nullptr, CacheLimit::AnySize);
        equity = result.hero_aggregate_equity;
    }
    state.counters["hero_equity"] = equity;
    state.counters["peak_MiB"] = peak_memory_mib();
}

// A cache of every board as the engine filled it before; past the limit,
// which the filling refuses, as one block with no size check (filled the
// same way or faster, so the comparison only flatters the old path).
EvaluationCache every_board_cache(const ComboRows& rows, const BoardList& boards) {
    try {
        return EvaluationCache(rows.distinct, boards.boards, rows.game, 1);
    } catch (const std::runtime_error&) {
        EvaluationCache cache;
        cache.fill_block(rows.distinct, boards.boards, rows.game, nullptr);
        return cache;
    }
}

// The same question with a cache of every board filled before the stage,
// the limit lifted.
void BM_EveryBoardCache(benchmark::State& state) {
    const RangeQuestion question = question_of(CASES[state.range(0)]);
    double equity = 0.0;
    for (auto _ : state) {
        const BoardList boards = range_equity_boards(question.board, 0, 0);
        const ComboRows rows(question.hero, question.villain, question.game);
        const EvaluationCache cache = every_board_cache(rows, boards);
        const MatchupInputs inputs{question.hero,
                                   question.villain,
                                   rows.hero_rows,
                                   rows.villain_rows,
                                   cache,
                                   boards.boards,
                                   question.board,
                                   question.game,
                                   1};
        const MatchupTotals totals = cheaper_matchups(inputs, true);
        equity = totals.equity_sum / totals.weight_sum;
    }
    state.counters["hero_equity"] = equity;
    state.counters["peak_MiB"] = peak_memory_mib();
}

// The two ways of an exact whole question's pair tallies, apart: values
// block by block into the tallies (or the sweep, where the plan picks it),
// and the deal of one pair per class. Arguments: the case, and 0 or 1.
void BM_TalliesOrDeals(benchmark::State& state) {
    const RangeQuestion question = question_of(CASES[state.range(0)]);
    double equity = 0.0;
    for (auto _ : state) {
        const ComboRows rows(question.hero, question.villain, question.game);
        MatchupInputs inputs{question.hero,     question.villain, rows.hero_rows,
                             rows.villain_rows, rows.values(),    {},
                             question.board,    question.game,    1};
        MatchupTotals totals;
        if (state.range(1) == 0) {
            const BoardList boards = range_equity_boards(question.board, 0, 0);
            inputs.boards = boards.boards;
            totals = cheaper_matchups(inputs, true);
        } else {
            totals = dealt_pair_matchups(inputs, pair_classes(question.hero, question.villain, question.board), 0);
        }
        equity = totals.equity_sum / totals.weight_sum;
    }
    state.counters["hero_equity"] = equity;
}

}  // namespace

// The argument is the case.
BENCHMARK(BM_BlockByBlock)->DenseRange(0, 11)->Unit(benchmark::kMillisecond);
// Case 1 fills 555 MB before playing and case 2 13 GB (run it alone, with
// the memory free); case 3 is case 2 on a flop, where the cache fits.
BENCHMARK(BM_EveryBoardCache)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TalliesOrDeals)->ArgsProduct({{0, 1, 3, 5, 6, 7, 8, 9, 10, 11}, {0, 1}})->Unit(benchmark::kMillisecond);
