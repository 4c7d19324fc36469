#pragma once

#include <bit>
#include <cstdint>

namespace ruvok {

inline constexpr std::uint64_t SPLITMIX_INCREMENT = 0x9E3779B97F4A7C15ULL;

// The SplitMix64 output function.
constexpr std::uint64_t splitmix_mix(std::uint64_t z) noexcept {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// xoshiro256++ seeded with the first four outputs of a SplitMix64 stream
// started at the seed. Every random draw of the engine comes from it.
class Xoshiro256PlusPlus {
public:
    explicit constexpr Xoshiro256PlusPlus(std::uint64_t seed) noexcept {
        for (std::uint64_t k = 0; k < 4; ++k) s_[k] = splitmix_mix(seed + (k + 1) * SPLITMIX_INCREMENT);
    }

    constexpr std::uint64_t next() noexcept {
        const std::uint64_t result = std::rotl(s_[0] + s_[3], 23) + s_[0];
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = std::rotl(s_[3], 45);
        return result;
    }

    // Uniform in [0, n) for 1 <= n < 2^32: multiply-shift on the low 32 bits
    // of each output, rejecting the biased low products.
    constexpr std::uint32_t bounded(std::uint32_t n) noexcept {
        std::uint64_t m = static_cast<std::uint64_t>(static_cast<std::uint32_t>(next())) * n;
        if (static_cast<std::uint32_t>(m) < n) {
            const std::uint32_t threshold = static_cast<std::uint32_t>(-n) % n;
            while (static_cast<std::uint32_t>(m) < threshold) {
                m = static_cast<std::uint64_t>(static_cast<std::uint32_t>(next())) * n;
            }
        }
        return static_cast<std::uint32_t>(m >> 32);
    }

    // A double in [0, 1) with 53 random bits.
    constexpr double unit() noexcept { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

private:
    std::uint64_t s_[4]{};
};

}  // namespace ruvok
