// Evaluator and judge throughput.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <numeric>
#include <vector>

#include "engine/eval/evaluator.h"
#include "engine/eval/judge.h"
#include "engine/eval/plo.h"
#include "engine/random/generator.h"

namespace {

using namespace ruvok;

constexpr std::size_t kSamples = 1 << 16;

// Disjoint random hands: each call takes the next cards of a fresh shuffle.
class Dealer {
public:
    explicit Dealer(std::uint64_t seed) : rng_(seed) {}

    void shuffle() {
        std::iota(deck_.begin(), deck_.end(), 0);
        next_ = 0;
    }

    CardMask deal(int n) {
        CardMask mask = 0;
        for (int i = 0; i < n; ++i, ++next_) {
            const std::uint32_t pick = next_ + rng_.bounded(static_cast<std::uint32_t>(52 - next_));
            std::swap(deck_[next_], deck_[pick]);
            mask |= CardMask{1} << deck_[next_];
        }
        return mask;
    }

private:
    Xoshiro256PlusPlus rng_;
    std::array<int, 52> deck_{};
    std::uint32_t next_ = 0;
};

void BM_EvaluateRandomSeven(benchmark::State& state) {
    Dealer dealer(1);
    std::vector<CardMask> masks(kSamples);
    for (CardMask& mask : masks) {
        dealer.shuffle();
        mask = dealer.deal(7);
    }
    for (auto _ : state) {
        PackedHandValue sum = 0;
        for (const CardMask mask : masks) sum += evaluate_mask_unchecked(mask);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(masks.size()));
}
BENCHMARK(BM_EvaluateRandomSeven);

// All 133,784,560 seven-card hands in lexicographic order of their ids.
void BM_EvaluateAllSeven(benchmark::State& state) {
    std::int64_t hands = 0;
    for (auto _ : state) {
        PackedHandValue sum = 0;
        for (int a = 0; a < 52; ++a) {
            const CardMask ma = CardMask{1} << a;
            for (int b = a + 1; b < 52; ++b) {
                const CardMask mb = ma | CardMask{1} << b;
                for (int c = b + 1; c < 52; ++c) {
                    const CardMask mc = mb | CardMask{1} << c;
                    for (int d = c + 1; d < 52; ++d) {
                        const CardMask md = mc | CardMask{1} << d;
                        for (int e = d + 1; e < 52; ++e) {
                            const CardMask me = md | CardMask{1} << e;
                            for (int f = e + 1; f < 52; ++f) {
                                const CardMask mf = me | CardMask{1} << f;
                                for (int g = f + 1; g < 52; ++g) sum += evaluate_mask_unchecked(mf | CardMask{1} << g);
                            }
                        }
                    }
                }
            }
        }
        benchmark::DoNotOptimize(sum);
        hands += 133784560;
    }
    state.SetItemsProcessed(hands);
}
BENCHMARK(BM_EvaluateAllSeven)->Unit(benchmark::kMillisecond);

// Items are PLO hands (60 five-card evaluations each on a river board).
void BM_BestPloValueRiver(benchmark::State& state) {
    Dealer dealer(2);
    std::vector<std::pair<CardMask, CardMask>> hands(kSamples);
    for (auto& [hole, board] : hands) {
        dealer.shuffle();
        hole = dealer.deal(4);
        board = dealer.deal(5);
    }
    for (auto _ : state) {
        PackedHandValue sum = 0;
        for (const auto& [hole, board] : hands) sum += best_plo_value(hole, board);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(hands.size()));
}
BENCHMARK(BM_BestPloValueRiver);

// Items are showdowns of state.range(0) players on a river board.
void BM_JudgeHoldemMask(benchmark::State& state) {
    const auto players = static_cast<std::size_t>(state.range(0));
    constexpr std::size_t kShowdowns = 4096;
    Dealer dealer(3);
    std::vector<CardMask> boards(kShowdowns);
    std::vector<CardMask> holes(kShowdowns * players);
    for (std::size_t s = 0; s < kShowdowns; ++s) {
        dealer.shuffle();
        boards[s] = dealer.deal(5);
        for (std::size_t p = 0; p < players; ++p) holes[s * players + p] = dealer.deal(2);
    }
    for (auto _ : state) {
        WinnerMask sum = 0;
        for (std::size_t s = 0; s < kShowdowns; ++s) {
            sum += judge_holdem_mask(std::span(holes).subspan(s * players, players), boards[s]);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kShowdowns));
}
BENCHMARK(BM_JudgeHoldemMask)->Arg(2)->Arg(6)->Arg(10);

}  // namespace
