#include "engine/cards/shuffle.h"

#include <random>

#include "engine/random/generator.h"

namespace ruvok {

void shuffle_ids_mt19937_64(std::span<std::uint8_t> pile, std::uint32_t seed) {
    // The standard engine is the published 64-bit Mersenne Twister with its
    // single-value seeding; the seed is zero-extended.
    std::mt19937_64 generator(seed);
    shuffle_ids(pile, generator);
}

void shuffle_ids_seeded(std::span<std::uint8_t> pile, std::uint64_t seed) {
    Xoshiro256PlusPlus generator(seed);
    auto next = [&generator] { return generator.next(); };
    shuffle_ids(pile, next);
}

}  // namespace ruvok
