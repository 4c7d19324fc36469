// Exact equity of fixed hands: the rank-by-rank deal of calculate_equity
// beside the board-by-board enumeration it replaced, in the same run. Each
// iteration times the old path once and the new one over several rounds;
// the speedup counter is old processor time over new.

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <vector>

#include "engine/equity/hands/fixed_hands.h"
#include "tests/cpp/board_by_board.h"
#include "tests/cpp/card_text.h"

namespace {

using ruvok::CardMask;
using ruvok::GameType;

constexpr int NEW_ROUNDS = 10;

// Processor time rather than wall time: the machine is shared, and both
// paths run on this one thread.
double seconds_since(std::clock_t start) { return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC; }

void compare(benchmark::State& state, const std::vector<std::string>& hands, const char* board, GameType game) {
    std::vector<CardMask> holes;
    for (const std::string& hand : hands) holes.push_back(mask_of(hand));
    const CardMask board_mask = mask_of(board);
    double old_seconds = 0.0;
    double new_seconds = 0.0;
    for (auto _ : state) {
        std::clock_t start = std::clock();
        const board_by_board::Tally tally = board_by_board::tally(holes, board_mask, game);
        benchmark::DoNotOptimize(board_by_board::result(tally, game).players.data());
        old_seconds += seconds_since(start);
        start = std::clock();
        for (int round = 0; round < NEW_ROUNDS; ++round) {
            const ruvok::EquityResult result =
                ruvok::calculate_equity(holes, board_mask, ruvok::SimulationOptions::exact(), game);
            benchmark::DoNotOptimize(result.players.data());
        }
        new_seconds += seconds_since(start) / NEW_ROUNDS;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["old_ms"] = 1e3 * old_seconds / iterations;
    state.counters["new_ms"] = 1e3 * new_seconds / iterations;
    state.counters["speedup"] = old_seconds / new_seconds;
}

void BM_HoldemHeadsUpPreflopSuitedAgainstDeuces(benchmark::State& state) {
    compare(state, {"AhKh", "2c2d"}, "", GameType::Holdem);
}
void BM_HoldemHeadsUpPreflopAcesAgainstKings(benchmark::State& state) {
    compare(state, {"AsAh", "KsKh"}, "", GameType::Holdem);
}
void BM_HoldemHeadsUpPreflopSuitedAceKingAgainstQueens(benchmark::State& state) {
    compare(state, {"AsKs", "QhQd"}, "", GameType::Holdem);
}
void BM_HoldemThreeWayPreflop(benchmark::State& state) {
    compare(state, {"AcAd", "KsQs", "7h6h"}, "", GameType::Holdem);
}
void BM_HoldemHeadsUpFlop(benchmark::State& state) { compare(state, {"AhKh", "QsQd"}, "2h7h9s", GameType::Holdem); }
void BM_PloHeadsUpPreflop(benchmark::State& state) { compare(state, {"AsAhKsKh", "JdTd9c8c"}, "", GameType::Plo); }
void BM_PloFourWayFlop(benchmark::State& state) {
    compare(state, {"AcKcQhJh", "Td9d8s7s", "6c6h5d5h", "AsKsQdJd"}, "2s3h4c", GameType::Plo);
}

BENCHMARK(BM_HoldemHeadsUpPreflopSuitedAgainstDeuces)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoldemHeadsUpPreflopAcesAgainstKings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoldemHeadsUpPreflopSuitedAceKingAgainstQueens)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoldemThreeWayPreflop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoldemHeadsUpFlop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PloHeadsUpPreflop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PloFourWayFlop)->Unit(benchmark::kMillisecond);

}  // namespace
