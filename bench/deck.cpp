// Deck shuffles and a shuffle-and-deal cycle as a table game would use them.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/cards/deck.h"

namespace {

void BM_DeckShuffleSeeded(benchmark::State& state) {
    ruvok::Deck deck;
    deck.reset(false);
    std::uint64_t seed = 1;
    for (auto _ : state) {
        deck.shuffle_seeded(seed++);
        benchmark::DoNotOptimize(deck.cards().data());
    }
}
BENCHMARK(BM_DeckShuffleSeeded);

// Includes the random-device read and the Mersenne Twister's 312-word seeding.
void BM_DeckShuffleRandom(benchmark::State& state) {
    ruvok::Deck deck;
    deck.reset(false);
    for (auto _ : state) {
        deck.shuffle();
        benchmark::DoNotOptimize(deck.cards().data());
    }
}
BENCHMARK(BM_DeckShuffleRandom);

// Reset, seeded shuffle and a nine-handed Hold'em deal with burns.
void BM_DeckHoldemHand(benchmark::State& state) {
    ruvok::Deck deck;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        deck.reset(false);
        deck.shuffle_seeded(seed++);
        benchmark::DoNotOptimize(deck.deal(18).data());
        for (int street : {3, 1, 1}) {
            deck.burn(1);
            benchmark::DoNotOptimize(deck.deal(street).data());
        }
    }
}
BENCHMARK(BM_DeckHoldemHand);

}  // namespace
