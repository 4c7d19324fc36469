// Throughput of the strict relabelling and of the flop and turn enumerations.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/canonical/relabel.h"
#include "engine/canonical/situations.h"
#include "engine/random/generator.h"

namespace {

using namespace ruvok;

// Random disjoint deals of a two-card hero and a board of board_size cards.
std::vector<HeroBoard> random_deals(int count, int board_size) {
    Xoshiro256PlusPlus rng(99);
    std::vector<HeroBoard> deals;
    while (static_cast<int>(deals.size()) < count) {
        HeroBoard deal;
        for (int k = 0; k < 2 + board_size;) {
            const CardMask card = CardMask{1} << rng.bounded(52);
            if (((deal.hero_mask | deal.board_mask) & card) != 0) continue;
            (k < 2 ? deal.hero_mask : deal.board_mask) |= card;
            ++k;
        }
        deals.push_back(deal);
    }
    return deals;
}

void BM_CanonicalizeStrict(benchmark::State& state) {
    const std::vector<HeroBoard> deals = random_deals(4096, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (const HeroBoard& deal : deals) {
            HeroBoard canonical = canonicalize_strict(deal.hero_mask, deal.board_mask);
            benchmark::DoNotOptimize(canonical);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(deals.size()));
}
BENCHMARK(BM_CanonicalizeStrict)->ArgName("board")->Arg(3)->Arg(5);

// The argument is the hardware thread count the enumeration is told about:
// 1 runs on the calling thread, more start that many workers (at most four).
void BM_GenerateCanonicalSituations(benchmark::State& state) {
    const auto board_size = static_cast<int>(state.range(0));
    const auto threads = static_cast<unsigned>(state.range(1));
    for (auto _ : state) {
        auto situations = generate_canonical_situations(board_size, 2, threads, launch_thread);
        benchmark::DoNotOptimize(situations.data());
    }
    // Boards canonicalized per run: 1326 heroes times the boards beside each.
    const int64_t boards_per_hero = board_size == 3 ? 19600 : 230300;
    state.SetItemsProcessed(state.iterations() * 1326 * boards_per_hero);
}
BENCHMARK(BM_GenerateCanonicalSituations)
    ->ArgNames({"board", "threads"})
    ->Args({3, 1})
    ->Args({3, 2})
    ->Args({3, 4})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_GenerateCanonicalSituations)
    ->ArgNames({"board", "threads"})
    ->Args({4, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
