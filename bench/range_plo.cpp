// Parsing typical PLO range texts, from one exact hand to the whole deck.

#include <benchmark/benchmark.h>

#include <set>
#include <string>

#include "engine/cards/card.h"
#include "engine/random/generator.h"
#include "engine/range/plo_notation.h"

namespace {

// Unlike the rate in range.cpp, this keeps only the last iteration's combo count, a size that is
// the same every time for a given text.
void parse(benchmark::State& state, const std::string& text) {
    std::size_t combos = 0;
    for (auto _ : state) {
        const auto parsed = ruvok::parse_plo_range(text);
        combos = parsed.size();
        benchmark::DoNotOptimize(parsed.data());
    }
    state.counters["combos"] = static_cast<double>(combos);
}

// A solver-style export: 1000 distinct exact hands with weights.
std::string many_exact_hands() {
    // Seed 7 makes the generated text, and so the measured input, the same on every run.
    ruvok::Xoshiro256PlusPlus rng(7);
    std::set<std::uint64_t> hands;
    std::string text;
    while (hands.size() < 1000) {
        std::uint64_t used = 0;
        std::string hand;
        // Cards are drawn until the hand text reaches eight characters. Ids already in used are
        // skipped, so no card repeats within a hand.
        while (hand.size() < 8) {
            const std::uint32_t id = rng.bounded(52);
            if ((used >> id & 1U) != 0) continue;
            used |= std::uint64_t{1} << id;
            hand += ruvok::card_to_string(static_cast<std::uint8_t>(id));
        }
        // Hands are keyed by their card mask, so the same four cards drawn in another order are
        // rejected rather than written twice.
        if (!hands.insert(used).second) continue;
        text += hand;
        // The 1000th hand has just been inserted when this runs, so it gets ":0.5" with no
        // trailing separator.
        text += hands.size() < 1000 ? ":0.5, " : ":0.5";
    }
    return text;
}

BENCHMARK_CAPTURE(parse, exact_hand, std::string("AsAdKhKc"));
BENCHMARK_CAPTURE(parse, one_pattern, std::string("AAKK"));
BENCHMARK_CAPTURE(parse, aces_ds, std::string("AA**ds"));
BENCHMARK_CAPTURE(parse, all_hands, std::string("****"));
BENCHMARK_CAPTURE(parse, pairs_jj_up, std::string("JJ**+"));
BENCHMARK_CAPTURE(parse, rundowns_down, std::string("JT98-"));
BENCHMARK_CAPTURE(parse, exact_hands_1000, many_exact_hands());
BENCHMARK_CAPTURE(parse, mixed, std::string("AA**ds, KK**ss:0.5, JT98+, AsAdKhKc, 99**r-66**r:0.25"));

}  // namespace
