// Range-versus-range equity: the per-combo engine exact on a flop and on
// sampled preflop boards, and the aggregate-only sampler on wide PLO ranges.

#include <benchmark/benchmark.h>

#include "bench/peak_memory.h"
#include "engine/equity/range_equity/range_equity.h"
#include "engine/range/range.h"
#include "engine/range/starting_hands.h"
#include "tests/cpp/card_text.h"

using namespace ruvok;

namespace {

// options arrives by value, so the benchmark argument can overwrite threads without touching the
// caller's copy. Whatever thread setting exact() or mc_seeded() chose is replaced.
void run(benchmark::State& state, const Range& hero, const Range& villain, CardMask board, SimulationOptions options,
         RangeEquityMode mode) {
    // The argument is the requested thread count, 1 or 2 as registered below.
    options.threads = static_cast<std::int32_t>(state.range(0));
    double equity = 0.0;
    for (auto _ : state) {
        const RangeEquityResult result = calculate_range_equity(hero, villain, board, options, mode);
        // Only the last iteration's equity is reported. Equal values across thread counts show
        // that the threads did not change the answer.
        equity = result.hero_aggregate_equity;
        benchmark::DoNotOptimize(result.hero.data());
    }
    state.counters["hero_equity"] = equity;
    // getrusage reports the peak of the whole process so far. Cases run earlier in the same
    // process can raise this value, so run a case alone to see its own peak.
    state.counters["peak_MiB"] = peak_memory_mib();
}

void BM_HoldemFlopExact(benchmark::State& state) {
    const Range hero = Range::from_string("QQ+, AKs", GameType::Holdem);
    const Range villain = generate_top_percent_range(0.2, GameType::Holdem);
    run(state, hero, villain, mask_of("Jd7c2s"), SimulationOptions::exact(), RangeEquityMode::PerCombo);
}

void BM_HoldemPreflopSampledBoards(benchmark::State& state) {
    const Range hero = Range::from_string("QQ+, AKs", GameType::Holdem);
    const Range villain = generate_top_percent_range(0.2, GameType::Holdem);
    // The board mask 0 means preflop, with 100,000 seeded board samples under seed 42.
    run(state, hero, villain, 0, SimulationOptions::mc_seeded(100000, 42), RangeEquityMode::PerCombo);
}

// AggregateOnly mode on a flop: aces double-suited against every PLO hand, sampled 1,000,000
// times.
void BM_PloFlopAggregateOnly(benchmark::State& state) {
    const Range hero = Range::from_string("AA**ds", GameType::Plo);
    const Range villain = Range::from_string("****", GameType::Plo);
    run(state, hero, villain, mask_of("Jd7c2s"), SimulationOptions::mc_seeded(1000000, 42),
        RangeEquityMode::AggregateOnly);
}

}  // namespace

// The argument is the requested thread count.
BENCHMARK(BM_HoldemFlopExact)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoldemPreflopSampledBoards)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PloFlopAggregateOnly)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
