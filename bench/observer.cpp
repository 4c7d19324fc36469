// What watching costs: each long calculation run without an observer and
// with one, alternately in the same iteration, on one thread. The cost
// counter is the watched run's processor time over the plain run's, less
// one, in percent.

#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "engine/canonical/situations.h"
#include "engine/equity/hands/fixed_hands.h"
#include "engine/equity/range_equity/range_equity.h"
#include "engine/observe/observer.h"
#include "engine/range/starting_hands.h"
#include "tests/cpp/card_text.h"

using namespace ruvok;

namespace {

// Each benchmark iteration runs the calculation three times plain and three times watched. That
// makes six calculations per iteration, and the counters divide by iterations times ROUNDS.
constexpr int ROUNDS = 3;

// std::clock counts processor time for the whole process, not wall time. The tick difference over
// CLOCKS_PER_SEC gives seconds, so time spent waiting or on other processes does not enter the
// sums.
double seconds_since(std::clock_t start) { return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC; }

// run(observer) with nullptr and with an observer, ROUNDS times each, alternating.
void compare(benchmark::State& state, const std::function<void(Observer*)>& run) {
    // Both totals accumulate across every iteration and round and are turned into per-run averages
    // only after the loop ends.
    double plain_seconds = 0.0;
    double watched_seconds = 0.0;
    // The first run pays for memory the later ones find ready.
    run(nullptr);
    // Each plain run is followed at once by a watched run, so slow drift in the machine's speed
    // falls on both totals alike.
    for (auto _ : state) {
        for (int round = 0; round < ROUNDS; ++round) {
            std::clock_t start = std::clock();
            run(nullptr);
            plain_seconds += seconds_since(start);
            // A fresh Observer is built for each round before its timer starts. Its construction
            // is therefore outside watched_seconds, and nothing it gathered in an earlier round
            // carries over.
            Observer observer;
            start = std::clock();
            run(&observer);
            watched_seconds += seconds_since(start);
        }
    }
    // The number of timed runs of each kind. For example, 4 iterations give 4 × 3 = 12.
    const double runs = static_cast<double>(state.iterations()) * ROUNDS;
    state.counters["plain_ms"] = 1e3 * plain_seconds / runs;
    state.counters["watched_ms"] = 1e3 * watched_seconds / runs;
    // For example, 1.05 s watched against 1.00 s plain gives 100 × (1.05 − 1) = 5. Noise can make
    // the value negative when the watched runs come out faster.
    state.counters["cost_percent"] = 100.0 * (watched_seconds / plain_seconds - 1.0);
}

// Takes the options by value and returns the copy with threads set to -1. Every sampled or exact
// call in this file except BM_PloHeadsUpExact goes through it.
SimulationOptions one_thread(SimulationOptions options) {
    options.threads = -1;
    return options;
}

// mask_of is applied to each text in order, so element i of the result is seat i's hole cards.
std::vector<CardMask> holes_of(const std::vector<std::string>& hands) {
    std::vector<CardMask> holes;
    for (const std::string& hand : hands) holes.push_back(mask_of(hand));
    return holes;
}

// A fixed seed of 1 makes the plain and watched runs draw the same boards, so both do identical
// work and the difference is the observer.
void BM_HeadsUpSampled(benchmark::State& state) {
    const std::vector<CardMask> holes = holes_of({"AsKs", "QhQd"});
    compare(state, [&](Observer* o) {
        // The board mask 0 means no board cards, so every board card is sampled.
        calculate_equity(holes, 0, one_thread(SimulationOptions::mc_seeded(1000000, 1)), GameType::Holdem, 0.0, o);
    });
}

void BM_PloThreeWaySampled(benchmark::State& state) {
    const std::vector<CardMask> holes = holes_of({"AsAhKsKh", "JdTd9c8c", "7h6h5d4d"});
    compare(state, [&](Observer* o) {
        calculate_equity(holes, 0, one_thread(SimulationOptions::mc_seeded(200000, 1)), GameType::Plo, 0.0, o);
    });
}

// These options come straight from exact(), without one_thread.
void BM_PloHeadsUpExact(benchmark::State& state) {
    const std::vector<CardMask> holes = holes_of({"AsAhKsKh", "JdTd9c8c"});
    compare(state, [&](Observer* o) { calculate_equity(holes, 0, SimulationOptions::exact(), GameType::Plo, 0.0, o); });
}

// Hero and villain come from the same top-50% generation, so the exact flop sweep pairs two
// identical wide ranges.
void BM_RangeFlopExactSweep(benchmark::State& state) {
    const Range hero = generate_top_percent_range(0.5, GameType::Holdem);
    const Range villain = generate_top_percent_range(0.5, GameType::Holdem);
    compare(state, [&](Observer* o) {
        calculate_range_equity(hero, villain, mask_of("Jd7c2s"), one_thread(SimulationOptions::exact()),
                               RangeEquityMode::PerCombo, 0.0, o);
    });
}

void BM_RangePreflopSampledPairs(benchmark::State& state) {
    const Range hero = Range::from_string("QQ+, AKs", GameType::Holdem);
    const Range villain = generate_top_percent_range(0.2, GameType::Holdem);
    compare(state, [&](Observer* o) {
        calculate_range_equity(hero, villain, 0, one_thread(SimulationOptions::mc_seeded(100000, 42)),
                               RangeEquityMode::PerCombo, 0.0, o);
    });
}

void BM_RangeAggregateSampler(benchmark::State& state) {
    const Range hero = Range::from_string("QQ+, AKs", GameType::Holdem);
    const Range villain = generate_top_percent_range(0.2, GameType::Holdem);
    compare(state, [&](Observer* o) {
        calculate_range_equity(hero, villain, 0, one_thread(SimulationOptions::mc_seeded(1000000, 42)),
                               RangeEquityMode::AggregateOnly, 0.0, o);
    });
}

void BM_CanonicalTurn(benchmark::State& state) {
    // The output vector is sized once, outside compare. Every plain and watched run writes into
    // the same storage, and its allocation is never timed.
    std::vector<CanonicalSituation> out(13960050);
    compare(state, [&](Observer* o) { write_canonical_situations(4, 2, out, 1, launch_thread, o); });
}

// The library's own time covers the whole iteration, both kinds of run together. The comparison
// lives in the counters.
BENCHMARK(BM_HeadsUpSampled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PloThreeWaySampled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PloHeadsUpExact)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RangeFlopExactSweep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RangePreflopSampledPairs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RangeAggregateSampler)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanonicalTurn)->Unit(benchmark::kMillisecond);

}  // namespace
