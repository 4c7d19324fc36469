// Multiway equity: exact enumeration and Monte Carlo, reported as boards
// evaluated per second.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/equity/hands/fixed_hands.h"
#include "tests/cpp/card_text.h"

namespace {

using ruvok::CardMask;
using ruvok::GameType;
using ruvok::SimulationOptions;

// Parses each hand and the board once, outside the timed loop, then calls calculate_equity once
// per iteration; the counters come from the trials each call reports, so exact and sampled runs
// are measured in the same unit.
void run(benchmark::State& state, const std::vector<std::string>& hands, const char* board, GameType game,
         SimulationOptions options) {
    std::vector<CardMask> holes;
    for (const std::string& hand : hands) holes.push_back(mask_of(hand));
    const CardMask board_mask = mask_of(board);
    // The trials each result reports, summed over all iterations.
    std::uint64_t boards = 0;
    bool exact = false;
    for (auto _ : state) {
        const ruvok::EquityResult result = ruvok::calculate_equity(holes, board_mask, options, game);
        benchmark::DoNotOptimize(result.players.data());
        boards += result.trials;
        // Only the last iteration's flag is kept.
        exact = result.exact;
    }
    // kIsRate divides the summed boards by the measured time, giving boards per second.
    state.counters["boards_per_second"] = benchmark::Counter(static_cast<double>(boards), benchmark::Counter::kIsRate);
    // Shows when a sampled run fell back to enumeration.
    state.counters["exact"] = exact ? 1 : 0;
}

// Monte Carlo options with the fixed seed 42, so repeated runs draw the same samples, and the
// given thread count.
SimulationOptions seeded(std::int32_t iterations, std::int32_t threads) {
    SimulationOptions options = SimulationOptions::mc_seeded(iterations, 42);
    options.threads = threads;
    return options;
}

void BM_HeadsUpPreflopExact(benchmark::State& state) {
    run(state, {"AsKs", "QhQd"}, "", GameType::Holdem, SimulationOptions::exact());
}
BENCHMARK(BM_HeadsUpPreflopExact)->Unit(benchmark::kMillisecond);

void BM_ThreeWayFlopExact(benchmark::State& state) {
    run(state, {"AcAd", "KsQs", "7h6h"}, "JsTs5h", GameType::Holdem, SimulationOptions::exact());
}
BENCHMARK(BM_ThreeWayFlopExact)->Unit(benchmark::kMicrosecond);

void BM_ThreeWayPreflopExact(benchmark::State& state) {
    run(state, {"AcAd", "KsQs", "7h6h"}, "", GameType::Holdem, SimulationOptions::exact());
}
BENCHMARK(BM_ThreeWayPreflopExact)->Unit(benchmark::kMillisecond);

void BM_HeadsUpMonteCarlo(benchmark::State& state) {
    // state.range(0) is the thread count, 1 or 2 from the Arg calls below.
    run(state, {"AsKs", "QhQd"}, "", GameType::Holdem, seeded(1000000, static_cast<std::int32_t>(state.range(0))));
}
// UseRealTime reports wall time, so the two-thread run is judged by elapsed time rather than the
// main thread's processor time.
BENCHMARK(BM_HeadsUpMonteCarlo)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Six hands leave 658,008 preflop boards, so a million trials would be an
// exact run; half a million stays sampled.
void BM_SixWayMonteCarlo(benchmark::State& state) {
    run(state, {"AsKs", "QhQd", "7c6c", "2d2h", "JcTc", "9h8h"}, "", GameType::Holdem,
        seeded(500000, static_cast<std::int32_t>(state.range(0))));
}
BENCHMARK(BM_SixWayMonteCarlo)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PloFourWayFlopExact(benchmark::State& state) {
    // Four-card PLO hands on a flop, enumerated exactly over the remaining turn and river cards.
    run(state, {"AcKcQhJh", "Td9d8s7s", "6c6h5d5h", "AsKsQdJd"}, "2s3h4c", GameType::Plo, SimulationOptions::exact());
}
BENCHMARK(BM_PloFourWayFlopExact)->Unit(benchmark::kMicrosecond);

void BM_PloFourWayPreflopMonteCarlo(benchmark::State& state) {
    // PLO preflop is sampled with 200,000 seeded trials per iteration.
    run(state, {"AcKcQhJh", "Td9d8s7s", "6c6h5d5h", "AsKsQdJd"}, "", GameType::Plo,
        seeded(200000, static_cast<std::int32_t>(state.range(0))));
}
BENCHMARK(BM_PloFourWayPreflopMonteCarlo)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
