// The matchup stage of per-combo range equity: the pair-by-pair stage the
// engine first had (kept with the tests) beside the stage it runs now, on the
// same evaluation cache in the same run; the counter "ratio" is the old
// stage's time over the new one's. The whole calculation is timed alongside.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <ctime>

#include "engine/equity/matchups/matchups.h"
#include "engine/equity/range_equity/range_equity.h"
#include "tests/cpp/matchup_setup.h"
#include "tests/cpp/pairwise_matchups.h"

using namespace ruvok;
using matchup_reference::MatchupCase;
using matchup_reference::StageSetup;

namespace {

// Peak resident memory of the process so far, in MiB.
double peak_memory_mib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Processor time, so that other work on a shared machine does not count;
// both stages run on one thread here.
template <class Stage>
double seconds_of(Stage&& stage) {
    timespec start{};
    timespec end{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
    benchmark::DoNotOptimize(stage());
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
    return static_cast<double>(end.tv_sec - start.tv_sec) + 1e-9 * static_cast<double>(end.tv_nsec - start.tv_nsec);
}

// Each iteration runs the old stage and then the new one on the same cache.
void compare_stages(benchmark::State& state, const MatchupCase& c) {
    const StageSetup setup(c);
    const MatchupInputs inputs = setup.inputs(1);
    double old_seconds = 0.0;
    double new_seconds = 0.0;
    for (auto _ : state) {
        old_seconds += seconds_of([&] { return matchup_reference::pairwise_matchups(inputs, setup.cache); });
        new_seconds += seconds_of([&] { return cheaper_matchups(inputs, setup.boards.exact); });
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["old_cpu_s"] = old_seconds / iterations;
    state.counters["new_cpu_s"] = new_seconds / iterations;
    state.counters["ratio"] = old_seconds / new_seconds;
    state.counters["peak_MiB"] = peak_memory_mib();
}

void whole_call(benchmark::State& state, const MatchupCase& c, RangeEquityMode mode) {
    const Range hero = Range::from_string(c.hero.text, c.game);
    const Range villain = c.villain.text.starts_with("top:")
                              ? generate_top_percent_range(std::stod(c.villain.text.substr(4)), c.game)
                              : Range::from_string(c.villain.text, c.game);
    SimulationOptions options = SimulationOptions::mc_seeded(c.iterations, 7);
    options.threads = static_cast<std::int32_t>(state.range(0));
    double equity = 0.0;
    for (auto _ : state) {
        const RangeEquityResult result = calculate_range_equity(hero, villain, mask_of(c.board), options, mode);
        equity = result.hero_aggregate_equity;
        benchmark::DoNotOptimize(result.hero.data());
    }
    state.counters["hero_equity"] = equity;
    state.counters["peak_MiB"] = peak_memory_mib();
}

const MatchupCase ACES_KINGS_PREFLOP{"", GameType::Holdem, {"AA", 1, false}, {"KK", 1, false}, "", 0};
const MatchupCase TOP_PAIRS_FLOP{"", GameType::Holdem, {"QQ+, AKs", 1, false}, {"top:0.2", 1, false}, "Jd7c2s", 0};
const MatchupCase EVERY_COMBO_SAMPLED{"",   GameType::Holdem, {"QQ+, AKs, AKo", 1, false}, {"top:1.0", 1, false}, "",
                                      90000};
const MatchupCase PLO_FLOP{"", GameType::Plo, {"AA**,KK**", 1, false}, {"QQ**", 1, false}, "Jd7c2s", 0};
const MatchupCase PLO_WIDE_SAMPLED{"", GameType::Plo, {"AA**ds", 1, false}, {"****", 1, false}, "", 1000000};

void BM_StageAcesKingsPreflop(benchmark::State& state) { compare_stages(state, ACES_KINGS_PREFLOP); }
void BM_StageTopPairsFlop(benchmark::State& state) { compare_stages(state, TOP_PAIRS_FLOP); }
void BM_StageEveryComboSampled(benchmark::State& state) { compare_stages(state, EVERY_COMBO_SAMPLED); }
void BM_StagePloFlop(benchmark::State& state) { compare_stages(state, PLO_FLOP); }
void BM_CallAcesKingsPreflop(benchmark::State& state) {
    whole_call(state, ACES_KINGS_PREFLOP, RangeEquityMode::PerCombo);
}
void BM_CallTopPairsFlop(benchmark::State& state) { whole_call(state, TOP_PAIRS_FLOP, RangeEquityMode::PerCombo); }
void BM_CallEveryComboSampled(benchmark::State& state) {
    whole_call(state, EVERY_COMBO_SAMPLED, RangeEquityMode::PerCombo);
}
void BM_CallPloFlop(benchmark::State& state) { whole_call(state, PLO_FLOP, RangeEquityMode::PerCombo); }
void BM_CallPloWideAggregateOnly(benchmark::State& state) {
    whole_call(state, PLO_WIDE_SAMPLED, RangeEquityMode::AggregateOnly);
}

}  // namespace

// Stages on one thread; for whole calls the argument is the requested thread count.
BENCHMARK(BM_StageAcesKingsPreflop)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StageTopPairsFlop)->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StageEveryComboSampled)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StagePloFlop)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CallAcesKingsPreflop)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CallTopPairsFlop)->Arg(1)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CallEveryComboSampled)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CallPloFlop)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CallPloWideAggregateOnly)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);
