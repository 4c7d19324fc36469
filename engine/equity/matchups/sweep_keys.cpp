#include "engine/equity/matchups/sweep_keys.h"

#include <algorithm>
#include <array>
#include <utility>

namespace ruvok {
namespace {

// Packed values use 24 bits: three byte-wide radix passes order them, or
// two of twelve bits once there are enough keys to pay for the larger counts.
constexpr int VALUE_BITS = 24;
constexpr std::size_t WIDE_RADIX_MIN_KEYS = 4096;
// Below this many keys a comparison sort is cheaper than the bucket counts.
constexpr std::size_t RADIX_MIN_KEYS = 96;

// Least significant digit first, Bits at a time; leaves the keys in
// keys[0, n) ordered by value.
template <int Bits, int ValueShift>
void radix_sort_by_value(std::uint64_t* keys, std::size_t n, std::uint64_t* spare) noexcept {
    constexpr std::size_t BUCKETS = std::size_t{1} << Bits;
    std::uint64_t* from = keys;
    std::uint64_t* to = spare;
    for (int low = 0; low < VALUE_BITS; low += Bits) {
        const int shift = ValueShift + low;
        std::array<std::size_t, BUCKETS> offsets{};
        for (std::size_t i = 0; i < n; ++i) ++offsets[from[i] >> shift & (BUCKETS - 1)];
        if (offsets[from[0] >> shift & (BUCKETS - 1)] == n) continue;  // one bucket: nothing moves
        std::size_t start = 0;
        for (std::size_t& offset : offsets) {
            const std::size_t count = offset;
            offset = start;
            start += count;
        }
        for (std::size_t i = 0; i < n; ++i) to[offsets[from[i] >> shift & (BUCKETS - 1)]++] = from[i];
        std::swap(from, to);
    }
    if (from != keys) std::copy(from, from + n, keys);
}

template <int ValueShift>
void sort_keys(std::uint64_t* keys, std::size_t n, std::uint64_t* spare) noexcept {
    if (n < RADIX_MIN_KEYS) {
        std::sort(keys, keys + n);
    } else if (n < WIDE_RADIX_MIN_KEYS) {
        radix_sort_by_value<8, ValueShift>(keys, n, spare);
    } else {
        radix_sort_by_value<12, ValueShift>(keys, n, spare);
    }
}

}  // namespace

void sort_by_value(std::uint64_t* keys, std::size_t n, std::uint64_t* spare, int value_shift) noexcept {
    // Shifts the compiler knows: a shift by a register costs more in the counting loops.
    if (value_shift == LANE_VALUE_SHIFT) {
        sort_keys<LANE_VALUE_SHIFT>(keys, n, spare);
    } else {
        sort_keys<KEY_VALUE_SHIFT>(keys, n, spare);
    }
}

}  // namespace ruvok
