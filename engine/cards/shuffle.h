#pragma once

// The deck's shuffle, fixed draw by draw so that a seeded shuffle gives the
// same order on every platform instead of depending on a library shuffle.

#include <cstdint>
#include <span>
#include <utility>

namespace ruvok {

// Uniform integer in [0, b) for b >= 1 from full 64-bit outputs of next():
// multiply-shift on a 128-bit product, redrawing while the low half falls
// below (2^64 - b) mod b. Exactly one output is consumed unless rejected.
template <class Next>
std::uint64_t bounded64(Next& next, std::uint64_t b) {
    unsigned __int128 product = static_cast<unsigned __int128>(next()) * b;
    auto low = static_cast<std::uint64_t>(product);
    if (low < b) {
        const std::uint64_t threshold = (0 - b) % b;
        while (low < threshold) {
            product = static_cast<unsigned __int128>(next()) * b;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<std::uint64_t>(product >> 64);
}

// Forward Fisher-Yates: for t = 1..n-1, swap a[t] with a[bounded64(t + 1)]
// unless that draw is t itself.
template <class T, class Next>
void shuffle_ids(std::span<T> pile, Next& next) {
    for (std::size_t t = 1; t < pile.size(); ++t) {
        const auto k = static_cast<std::size_t>(bounded64(next, t + 1));
        if (k != t) std::swap(pile[t], pile[k]);
    }
}

// The random shuffle for one 32-bit draw of the random device: a fresh
// MT19937-64 seeded with it drives shuffle_ids.
void shuffle_ids_mt19937_64(std::span<std::uint8_t> pile, std::uint32_t seed);
// The reproducible shuffle: a fresh Xoshiro256PlusPlus seeded with seed
// drives shuffle_ids.
void shuffle_ids_seeded(std::span<std::uint8_t> pile, std::uint64_t seed);

}  // namespace ruvok
