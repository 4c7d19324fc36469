// Cost per sampled trial of each Monte Carlo path, the tuned loops beside
// the plain ones of tests/cpp/sampled_chunks_reference.h in the same run.
// Both draw the same boards. Argument 0 is the plain loop on one thread,
// 1 and 2 the engine's chunks on that many threads; trials_per_second is
// per second of the process's CPU time (the ratio that means something on a
// loaded machine), Time the wall clock (the scaling of two threads).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/equity/hands/equity_job.h"
#include "engine/equity/hands/heads_up.h"
#include "engine/equity/hands/multiway.h"
#include "engine/equity/range_equity/aggregate_sampler.h"
#include "engine/workers/chunks.h"
#include "tests/cpp/card_text.h"
#include "tests/cpp/matchup_setup.h"
#include "tests/cpp/sampled_chunks_reference.h"

using namespace ruvok;

namespace {

// Each iteration performs one million trials, split into chunk_count(TRIALS) chunks on both the
// reference and engine paths.
constexpr std::int32_t TRIALS = 1000000;
constexpr std::uint64_t SEED = 42;

// kIsRate divides the trial total by measured time. With MeasureProcessCPUTime set below, that
// time is the process's CPU time.
void report(benchmark::State& state, std::uint64_t trials) {
    state.counters["trials_per_second"] = benchmark::Counter(static_cast<double>(trials), benchmark::Counter::kIsRate);
}

void run_hands(benchmark::State& state, const std::vector<std::string>& hands, GameType game) {
    const auto threads = static_cast<std::int32_t>(state.range(0));
    std::vector<CardMask> holes;
    for (const std::string& hand : hands) holes.push_back(mask_of(hand));
    SimulationOptions options = SimulationOptions::mc_seeded(TRIALS, SEED);
    options.threads = threads;
    std::vector<CardMask> seats;
    EquityJob job;
    // The job and seats are prepared once, outside the timed loop. options.threads is set before
    // this call and is not passed to the chunk functions later.
    prepare_equity_job(holes, 0, options, game, seats, job);
    // The heads-up path is only for Hold'em with two seats. PLO heads-up falls through to the
    // multiway functions.
    const bool heads_up = game == GameType::Holdem && seats.size() == 2;
    const std::size_t chunks = chunk_count(TRIALS);
    std::uint64_t trials = 0;
    for (auto _ : state) {
        // The threads == 0 test in the loop condition skips the reference loop entirely for
        // arguments 1 and 2. Argument 0 runs every chunk in sequence on the calling thread.
        for (std::size_t chunk = 0; threads == 0 && chunk < chunks; ++chunk) {
            if (heads_up) {
                benchmark::DoNotOptimize(sampled_reference::heads_up_chunk(job, chunk));
            } else {
                benchmark::DoNotOptimize(sampled_reference::multiway_chunk(job, chunk).trials);
            }
        }
        // Argument 0 skips both engine calls, so exactly one path runs per iteration.
        if (threads > 0 && heads_up) benchmark::DoNotOptimize(heads_up_chunks(job, 0, chunks).data());
        if (threads > 0 && !heads_up) benchmark::DoNotOptimize(multiway_chunks(job, 0, chunks).data());
        // Both paths cover all chunks, so each iteration counts the full TRIALS whichever path
        // ran.
        trials += TRIALS;
    }
    report(state, trials);
}

void run_aggregate(benchmark::State& state, const matchup_reference::SideRange& hero_range,
                   const matchup_reference::SideRange& villain_range, GameType game) {
    const auto threads = static_cast<std::int32_t>(state.range(0));
    // Both sides are built with board mask 0, so these are preflop ranges.
    const ComboList hero = matchup_reference::side_of(hero_range, game, 0);
    const ComboList villain = matchup_reference::side_of(villain_range, game, 0);
    // The alias pickers are built once, outside the timed loop, for the reference path. The engine
    // call below takes the combo lists and builds whatever it needs inside the timing.
    const AliasPicker hero_picker(hero.masks, hero.weights);
    const AliasPicker villain_picker(villain.masks, villain.weights);
    const std::size_t chunks = chunk_count(TRIALS);
    std::uint64_t trials = 0;
    for (auto _ : state) {
        for (std::size_t chunk = 0; threads == 0 && chunk < chunks; ++chunk) {
            benchmark::DoNotOptimize(
                sampled_reference::aggregate_chunk(hero_picker, villain_picker, 0, TRIALS, SEED, game, chunk));
        }
        if (threads > 0) {
            // Unlike run_hands, the thread count is passed straight to the engine call here.
            benchmark::DoNotOptimize(aggregate_chunk_sums(hero, villain, 0, TRIALS, SEED, threads, game, 0, chunks));
        }
        trials += TRIALS;
    }
    report(state, trials);
}

void BM_HeadsUpPreflop(benchmark::State& state) { run_hands(state, {"AhKh", "2c2d"}, GameType::Holdem); }

void BM_ThreeWayPreflop(benchmark::State& state) { run_hands(state, {"AcAd", "KsQs", "7h6h"}, GameType::Holdem); }

void BM_TenWayPreflop(benchmark::State& state) {
    run_hands(state, {"AsKs", "QhQd", "7c6c", "2d2h", "JcTc", "9h8h", "AdKc", "5s4s", "3c3s", "Th9d"},
              GameType::Holdem);
}

// Goes through the multiway functions, because heads_up requires Hold'em.
void BM_PloHeadsUpPreflop(benchmark::State& state) { run_hands(state, {"AcKcQhJh", "Td9d8s7s"}, GameType::Plo); }

void BM_PloFourWayPreflop(benchmark::State& state) {
    run_hands(state, {"AcKcQhJh", "Td9d8s7s", "6c6h5d5h", "AsKsQdJd"}, GameType::Plo);
}

void BM_AggregateHoldemPreflop(benchmark::State& state) {
    run_aggregate(state, {"QQ+, AKs, AKo", 1, false}, {"top:1.0", 1, false}, GameType::Holdem);
}

void BM_AggregatePloPreflop(benchmark::State& state) {
    run_aggregate(state, {"AA**ds", 1, false}, {"****", 1, false}, GameType::Plo);
}

}  // namespace

// MeasureProcessCPUTime makes the reported rate use CPU time summed over all threads, while Time
// stays wall-clock.
BENCHMARK(BM_HeadsUpPreflop)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_ThreeWayPreflop)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_TenWayPreflop)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PloHeadsUpPreflop)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PloFourWayPreflop)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_AggregateHoldemPreflop)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_AggregatePloPreflop)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
