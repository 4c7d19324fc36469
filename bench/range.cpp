// Range notation parsing and set operations, reported as combos per second.

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/random/generator.h"
#include "engine/range/holdem_notation.h"
#include "engine/range/range.h"

namespace {

using ruvok::Combo;
using ruvok::GameType;
using ruvok::Range;

// Counts every combo parsed across all iterations. kIsRate divides that total by the elapsed time,
// and DoNotOptimize keeps the parse result from being discarded.
void parse(benchmark::State& state, const std::string& text) {
    std::size_t combos = 0;
    for (auto _ : state) {
        const std::vector<Combo> parsed = ruvok::parse_holdem_range(text);
        benchmark::DoNotOptimize(parsed.data());
        combos += parsed.size();
    }
    state.counters["combos_per_second"] = benchmark::Counter(static_cast<double>(combos), benchmark::Counter::kIsRate);
}

void BM_ParseHoldemShort(benchmark::State& state) { parse(state, "QQ+, AKs, A5s-A2s:0.5, KQo+"); }
BENCHMARK(BM_ParseHoldemShort);

void BM_ParseHoldemOpening(benchmark::State& state) {
    parse(state, "22+, A2s+, K9s+, Q9s+, J9s+, T8s+, 97s+, 86s+, 75s+, 65s, 54s, ATo+, KTo+, QTo+, JTo");
}
BENCHMARK(BM_ParseHoldemOpening);

void BM_ParseHoldemWeighted(benchmark::State& state) {
    parse(state,
          "AA-QQ, JJ:0.75, TT-77:0.5, AKs, AQs:0.85, AJs-ATs:0.4, KQs:0.6, AKo:0.9, AQo:0.3, "
          "65s-54s:0.25, 76s:0.125, Kh9h, QhJh:0.5");
}
BENCHMARK(BM_ParseHoldemWeighted);

// The text is built once, before parse starts timing, so string building is not part of the
// measured rate.
void BM_ParseHoldemExactCombos(benchmark::State& state) {
    // 169 named combos: every heart with every spade.
    const std::string ranks = "23456789TJQKA";
    std::string text;
    for (char heart : ranks) {
        // Six characters per entry, such as "2h3s, ". The 13 × 13 entries all end in ", ",
        // including the last.
        for (char spade : ranks) text += std::string{heart, 'h', spade, 's', ',', ' '};
    }
    parse(state, text);
}
BENCHMARK(BM_ParseHoldemExactCombos);

using SetOperation = Range (*)(const Range&, const Range&);

// The counted work is the size of both inputs, not of the result. Operations on the same inputs
// are rated on the same basis however many combos they return.
void set_operation(benchmark::State& state, SetOperation operation, const Range& left, const Range& right) {
    std::size_t combos = 0;
    for (auto _ : state) {
        const Range result = operation(left, right);
        benchmark::DoNotOptimize(result.combos().data());
        combos += left.size() + right.size();
    }
    state.counters["input_combos_per_second"] =
        benchmark::Counter(static_cast<double>(combos), benchmark::Counter::kIsRate);
}

// A function-local static is built on the first call and then reused by every benchmark. Ranges
// that several cases share are therefore constructed only once.
const Range& full_plo() {
    static const Range full = Range::all(GameType::Plo);
    return full;
}

// Every other PLO combo with weight 0.5, in ascending mask order.
const Range& half_plo() {
    static const Range half = [] {
        std::vector<Combo> combos;
        // Stepping by two takes indices 0, 2, 4 and so on, so n combos yield (n + 1) / 2. The
        // ascending order follows from reading full_plo's combos in their stored order.
        for (std::size_t i = 0; i < full_plo().size(); i += 2) combos.push_back({full_plo().combos()[i].mask, 0.5});
        return Range(std::move(combos), GameType::Plo);
    }();
    return half;
}

// The full PLO range in a shuffled order, so the operations must sort it.
const Range& shuffled_plo() {
    static const Range shuffled = [] {
        std::vector<Combo> combos(full_plo().combos().begin(), full_plo().combos().end());
        ruvok::Xoshiro256PlusPlus rng(42);
        // A Fisher–Yates shuffle: each step swaps element i − 1 with a position drawn by
        // rng.bounded(i). Seed 42 makes every run shuffle into the same order.
        for (std::size_t i = combos.size(); i > 1; --i) {
            std::swap(combos[i - 1], combos[rng.bounded(static_cast<std::uint32_t>(i))]);
        }
        return Range(std::move(combos), GameType::Plo);
    }();
    return shuffled;
}

// Both inputs are the full range, so every combo is in both sides.
void BM_PloUnionFullFull(benchmark::State& state) { set_operation(state, &ruvok::range_union, full_plo(), full_plo()); }
BENCHMARK(BM_PloUnionFullFull)->Unit(benchmark::kMillisecond);

void BM_PloIntersectionFullHalf(benchmark::State& state) {
    set_operation(state, &ruvok::range_intersection, full_plo(), half_plo());
}
BENCHMARK(BM_PloIntersectionFullHalf)->Unit(benchmark::kMillisecond);

void BM_PloDifferenceFullHalf(benchmark::State& state) {
    set_operation(state, &ruvok::range_difference, full_plo(), half_plo());
}
BENCHMARK(BM_PloDifferenceFullHalf)->Unit(benchmark::kMillisecond);

void BM_PloUnionShuffled(benchmark::State& state) {
    set_operation(state, &ruvok::range_union, shuffled_plo(), half_plo());
}
BENCHMARK(BM_PloUnionShuffled)->Unit(benchmark::kMillisecond);

// Measures building the full PLO range on every iteration, the cost the static helpers above pay
// only once.
void BM_PloFullRange(benchmark::State& state) {
    for (auto _ : state) {
        const Range full = Range::all(GameType::Plo);
        benchmark::DoNotOptimize(full.combos().data());
    }
}
BENCHMARK(BM_PloFullRange)->Unit(benchmark::kMillisecond);

}  // namespace
