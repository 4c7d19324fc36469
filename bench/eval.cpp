// Evaluator and judge throughput. The Versus benchmarks run the earlier
// bitmask evaluator (the tests' reference) and today's path in turn on the
// same items and report both times per item and the speed-up.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <memory>
#include <numeric>
#include <vector>

#include "engine/eval/batch.h"
#include "engine/eval/evaluator.h"
#include "engine/eval/judge.h"
#include "engine/eval/partial_hand.h"
#include "engine/eval/plo.h"
#include "engine/eval/plo_rank_table.h"
#include "engine/eval/rank_value_table.h"
#include "engine/eval/vector_batch.h"
#include "engine/random/generator.h"
#include "tests/cpp/bitmask_evaluator.h"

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

std::vector<CardMask> random_sevens() {
    Dealer dealer(1);
    std::vector<CardMask> masks(kSamples);
    for (CardMask& mask : masks) {
        dealer.shuffle();
        mask = dealer.deal(7);
    }
    return masks;
}

std::vector<std::pair<CardMask, CardMask>> random_plo_rivers() {
    Dealer dealer(2);
    std::vector<std::pair<CardMask, CardMask>> hands(kSamples);
    for (auto& [hole, board] : hands) {
        dealer.shuffle();
        hole = dealer.deal(4);
        board = dealer.deal(5);
    }
    return hands;
}

double thread_cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// CPU seconds taken by pass, whose result is kept from the optimizer. CPU
// time keeps the ratio fair on a machine shared with other work.
template <class Pass>
double timed(Pass&& pass) {
    const double start = thread_cpu_seconds();
    benchmark::DoNotOptimize(pass());
    return thread_cpu_seconds() - start;
}

// The counters a comparison reports: each pass's time per item and the
// first's time over the second's.
struct VersusCounters {
    const char* first_ns = "bitmask_ns";
    const char* second_ns = "table_ns";
    const char* ratio = "speedup";
};

// Each iteration runs the first pass (by default the bitmask one), then the
// second (the table one), over items items. The passes take lambdas, not
// function pointers, so that both are inlined into their loops alike and
// independent hands can overlap.
template <class First, class Second>
void versus(benchmark::State& state, std::int64_t items, First first_pass, Second second_pass,
            VersusCounters names = {}) {
    double first_seconds = 0, second_seconds = 0;
    for (auto _ : state) {
        first_seconds += timed(first_pass);
        second_seconds += timed(second_pass);
    }
    const double per_item = 1e9 / static_cast<double>(state.iterations() * items);
    state.counters[names.first_ns] = first_seconds * per_item;
    state.counters[names.second_ns] = second_seconds * per_item;
    state.counters[names.ratio] = first_seconds / second_seconds;
}

// Calls visit(first six cards, seventh card) for all 133,784,560 seven-card
// hands in lexicographic order of their ids, the first six built once per
// run of the seventh, and returns the sum of what it gives.
template <class Hand, class Add, class Visit>
PackedHandValue sum_over_all_sevens(Add add, Visit visit) {
    PackedHandValue sum = 0;
    const auto go = [&](auto&& self, int from, int left, const Hand& hand) -> void {
        for (int id = from; id <= 52 - left; ++id) {
            if (left == 1) {
                sum += visit(hand, static_cast<CardId>(id));
            } else {
                Hand next = hand;
                add(next, static_cast<CardId>(id));
                self(self, id + 1, left - 1, next);
            }
        }
    };
    go(go, 0, 7, Hand{});
    return sum;
}

// A pass that adds up evaluate(mask) over masks.
template <class Evaluate>
auto summing_pass(const std::vector<CardMask>& masks, Evaluate evaluate) {
    return [&masks, evaluate] {
        PackedHandValue sum = 0;
        for (const CardMask mask : masks) sum += evaluate(mask);
        return sum;
    };
}

void BM_VersusRandomSeven(benchmark::State& state) {
    const std::vector<CardMask> masks = random_sevens();
    versus(state, static_cast<std::int64_t>(masks.size()),
           summing_pass(masks, [](CardMask m) { return test::bitmask_evaluate(m); }),
           summing_pass(masks, [](CardMask m) { return evaluate_mask_unchecked(m); }));
}
BENCHMARK(BM_VersusRandomSeven);

// What waiting for its tables costs the evaluation of random hands: the same
// loop over random hands and over as many hands drawn from only
// state.range(0) distinct ones, whose table entries stay in the first-level
// cache. The ratio bounds what any reordering of the same look-ups could
// gain. On an AMD EPYC (Zen 3, AVX2, no AVX-512) it was about 1.75x, while
// AVX2 forms of the batch (hashes from permuted register tables; two passes,
// the slot read apart and prefetched; smaller suit and slot tables) gained
// 1.0-1.15x, so such processors keep evaluating one mask at a time.
void BM_VersusRandomSevenCached(benchmark::State& state) {
    const std::vector<CardMask> masks = random_sevens();
    Xoshiro256PlusPlus rng(4);
    std::vector<CardMask> repeated(masks.size());
    for (CardMask& mask : repeated) mask = masks[rng.bounded(static_cast<std::uint32_t>(state.range(0)))];
    const auto evaluate = [](CardMask m) { return evaluate_mask_unchecked(m); };
    versus(state, static_cast<std::int64_t>(masks.size()), summing_pass(masks, evaluate),
           summing_pass(repeated, evaluate), {"random_ns", "cached_ns", "ceiling"});
}
BENCHMARK(BM_VersusRandomSevenCached)->Arg(64);

// The same masks through the batch evaluation on one thread, which checks
// them and then takes sixteen at a time where the processor allows.
void BM_VersusRandomSevenBatch(benchmark::State& state) {
    const std::vector<CardMask> masks = random_sevens();
    std::vector<PackedHandValue> values(masks.size());
    const auto bitmask_pass = [&masks] {
        PackedHandValue sum = 0;
        for (const CardMask mask : masks) sum += test::bitmask_evaluate(mask);
        return sum;
    };
    const auto batch_pass = [&masks, &values] {
        evaluate_masks(masks, values, 1);
        return values.back();
    };
    versus(state, static_cast<std::int64_t>(masks.size()), bitmask_pass, batch_pass);
    state.counters["vectors"] = vector_evaluation_available() ? 1 : 0;
}
BENCHMARK(BM_VersusRandomSevenBatch);

void BM_VersusAllSevenInOrder(benchmark::State& state) {
    const auto bitmask_pass = [] {
        return sum_over_all_sevens<CardMask>([](CardMask& mask, CardId id) { mask |= CardMask{1} << id; },
                                             [](CardMask mask, CardId id) {
                                                 return test::bitmask_evaluate(mask | CardMask{1} << id);
                                             });
    };
    const auto table_pass = [] {
        return sum_over_all_sevens<PartialHand>([](PartialHand& hand, CardId id) { hand.add(id); },
                                                [](PartialHand hand, CardId id) {
                                                    hand.add(id);
                                                    return hand.value();
                                                });
    };
    versus(state, 133784560, bitmask_pass, table_pass);
}
BENCHMARK(BM_VersusAllSevenInOrder)->Iterations(1)->Unit(benchmark::kMillisecond);

// Items are PLO hands on random river boards.
void BM_VersusPloRiver(benchmark::State& state) {
    const auto hands = random_plo_rivers();
    const auto pass = [&](auto best) {
        return [&hands, best] {
            PackedHandValue sum = 0;
            for (const auto& [hole, board] : hands) sum += best(hole, board);
            return sum;
        };
    };
    versus(state, static_cast<std::int64_t>(hands.size()),
           pass([](CardMask hole, CardMask board) { return test::bitmask_plo_value(hole, board); }),
           pass([](CardMask hole, CardMask board) { return best_plo_value(hole, board); }));
}
BENCHMARK(BM_VersusPloRiver);

// The tables built while the program loads: the rank value table, then the
// PLO table read from it. Their sizes are reported beside the time.
void BM_BuildLoadTimeTables(benchmark::State& state) {
    for (auto _ : state) {
        const auto values = std::make_unique<RankValueTable>();
        const auto plo = std::make_unique<PloRankTable>(*values);
        benchmark::DoNotOptimize(plo.get());
    }
    state.counters["rank_value_table_bytes"] = static_cast<double>(sizeof(RankValueTable));
    state.counters["plo_rank_table_bytes"] = static_cast<double>(sizeof(PloRankTable));
}
BENCHMARK(BM_BuildLoadTimeTables)->Unit(benchmark::kMillisecond);

void BM_EvaluateRandomSeven(benchmark::State& state) {
    const std::vector<CardMask> masks = random_sevens();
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

// Items are PLO hands on random river boards.
void BM_BestPloValueRiver(benchmark::State& state) {
    const auto hands = random_plo_rivers();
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
