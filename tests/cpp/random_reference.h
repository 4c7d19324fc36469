/*
 * SplitMix64 expands one seed into the four state words that Xoshiro steps. Mt64 keeps its own
 * 312-word table, which it regenerates in one pass every 312 draws. bounded turns any of these
 * callables into a draw below b: it keeps the high word of a 128-bit product and redraws on the
 * few low words that would bias it. shuffled uses bounded to permute a copy of a pile. All state
 * lives inside the generator objects, so two generators built from the same seed give the same
 * sequence.
 */
#pragma once

// Slow, independent references for the tests: the published generators,
// the deck's 64-bit bounded draw (its 128-bit product built from 32-bit
// halves) and the shuffle, written out plainly.

#include <array>
#include <cstdint>
#include <vector>

namespace random_reference {

// k must lie in 1..63, since x >> 64 would be undefined; the callers pass only 23 and 45.
inline std::uint64_t rotate_left(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// Each call first advances state by a fixed odd step and then mixes a copy, so the sequence
// depends only on the starting state.
struct SplitMix64 {
    std::uint64_t state;
    std::uint64_t next() {
        state += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
};

struct Xoshiro {
    std::array<std::uint64_t, 4> s{};
    // The four state words are the first four SplitMix64 outputs of the seed, which keeps even a
    // zero seed from giving an all-zero state.
    explicit Xoshiro(std::uint64_t seed) {
        SplitMix64 mixer{seed};
        for (auto& word : s) word = mixer.next();
    }
    std::uint64_t operator()() {
        // The output is taken from the state before this call's update, so the first call already
        // returns a value derived from the seeded words.
        const std::uint64_t out = rotate_left(s[0] + s[3], 23) + s[0];
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotate_left(s[3], 45);
        return out;
    }
};

// The 64-bit Mersenne Twister from its published parameters.
struct Mt64 {
    static constexpr int N = 312;
    static constexpr int M = 156;
    std::array<std::uint64_t, N> mt{};
    // Starting at N makes the very first call regenerate the whole table before it hands out a
    // word.
    int index = N;
    explicit Mt64(std::uint64_t seed) {
        mt[0] = seed;
        for (int i = 1; i < N; ++i) {
            // Each word comes from the one before it, so mt[0] is the seed itself and the rest
            // follow in a fixed order.
            mt[i] = 6364136223846793005ULL * (mt[i - 1] ^ (mt[i - 1] >> 62)) + static_cast<std::uint64_t>(i);
        }
    }
    std::uint64_t operator()() {
        if (index == N) {
            // The table is updated in place, so for i at or above N - M the word mt[(i + M) % N]
            // has already been renewed in this pass. The last word also pairs with the new mt[0];
            // the order of the loop is part of the result.
            for (int i = 0; i < N; ++i) {
                // y joins the upper 33 bits of mt[i] with the lower 31 bits of the next word,
                // wrapping to mt[0] at the end.
                const std::uint64_t y = (mt[i] & 0xFFFFFFFF80000000ULL) | (mt[(i + 1) % N] & 0x7FFFFFFFULL);
                mt[i] = mt[(i + M) % N] ^ (y >> 1) ^ ((y & 1) ? 0xB5026F5AA96619E9ULL : 0);
            }
            index = 0;
        }
        // Each draw uses one table word and then tempers it with the shifts and masks below; after
        // N draws index is back at N and the next call regenerates the table.
        std::uint64_t x = mt[index++];
        x ^= (x >> 29) & 0x5555555555555555ULL;
        x ^= (x << 17) & 0x71D67FFFEDA60000ULL;
        x ^= (x << 37) & 0xFFF7EEE000000000ULL;
        x ^= x >> 43;
        return x;
    }
};

struct Wide {
    std::uint64_t high;
    std::uint64_t low;
};

// x * b as a 128-bit value, by schoolbook multiplication of 32-bit halves.
inline Wide multiply(std::uint64_t x, std::uint64_t b) {
    // Each 32-bit half product fits in 64 bits. For example, x = b = 2^32 gives x1 = b1 = 1 and
    // p11 = 1, so the result is high 1, low 0, which is 2^64.
    const std::uint64_t x0 = x & 0xFFFFFFFFULL, x1 = x >> 32;
    const std::uint64_t b0 = b & 0xFFFFFFFFULL, b1 = b >> 32;
    const std::uint64_t p00 = x0 * b0, p01 = x0 * b1, p10 = x1 * b0, p11 = x1 * b1;
    // middle adds at most three values below 2^32, so it cannot overflow. Its upper half is the
    // carry into the high word, and its lower half becomes the upper half of the low word.
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFULL) + (p10 & 0xFFFFFFFFULL);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFFULL)};
}

template <class Generator>
std::uint64_t bounded(Generator& gen, std::uint64_t b) {
    Wide p = multiply(gen(), b);
    // UINT64_MAX - b + 1 is 2^64 - b, so threshold is 2^64 mod b. For b = 3 that is 1, so only a
    // low word of 0 is redrawn. For b = 1 it is 0, nothing is redrawn, and the result is always 0.
    const std::uint64_t threshold = (UINT64_MAX - b + 1) % b;
    while (p.low < b && p.low < threshold) p = multiply(gen(), b);
    return p.high;
}

template <class Generator>
std::vector<int> shuffled(std::vector<int> pile, Generator gen) {
    for (std::size_t t = 1; t < pile.size(); ++t) {
        // Position t swaps with a position k drawn from 0..t. Building the permutation forward
        // this way gives every one of the pile.size()! orders the same chance when the draws are
        // uniform.
        const std::size_t k = bounded(gen, t + 1);
        if (k != t) {
            const int held = pile[t];
            pile[t] = pile[k];
            pile[k] = held;
        }
    }
    return pile;
}

}  // namespace random_reference
