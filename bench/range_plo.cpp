// Parsing typical PLO range texts, from one exact hand to the whole deck.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/range/plo_notation.h"

namespace {

void parse(benchmark::State& state, const std::string& text) {
    std::size_t combos = 0;
    for (auto _ : state) {
        const auto parsed = ruvok::parse_plo_range(text);
        combos = parsed.size();
        benchmark::DoNotOptimize(parsed.data());
    }
    state.counters["combos"] = static_cast<double>(combos);
}

BENCHMARK_CAPTURE(parse, exact_hand, std::string("AsAdKhKc"));
BENCHMARK_CAPTURE(parse, one_pattern, std::string("AAKK"));
BENCHMARK_CAPTURE(parse, aces_ds, std::string("AA**ds"));
BENCHMARK_CAPTURE(parse, all_hands, std::string("****"));
BENCHMARK_CAPTURE(parse, pairs_jj_up, std::string("JJ**+"));
BENCHMARK_CAPTURE(parse, rundowns_down, std::string("JT98-"));
BENCHMARK_CAPTURE(parse, mixed, std::string("AA**ds, KK**ss:0.5, JT98+, AsAdKhKc, 99**r-66**r:0.25"));

}  // namespace
