#pragma once

// The packed hand value: category in bits 20-23 and up to five rank nibbles
// below it, so that comparing two values as unsigned integers compares the
// hands they stand for.

#include <array>
#include <bit>
#include <cstdint>

#include "engine/cards/suits.h"

namespace ruvok {

using PackedHandValue = std::uint32_t;

enum class HandCategory : std::uint8_t {
    HighCard = 1,
    OnePair = 2,
    TwoPair = 3,
    ThreeOfAKind = 4,
    Straight = 5,
    Flush = 6,
    FullHouse = 7,
    FourOfAKind = 8,
    StraightFlush = 9,
};

inline constexpr int CATEGORY_SHIFT = 20;

// The category alone, shifted into place.
constexpr PackedHandValue category_bits(HandCategory category) noexcept {
    return PackedHandValue{static_cast<std::uint8_t>(category)} << CATEGORY_SHIFT;
}

// A hand value taken apart: category, ranks most significant first, and how
// many of the ranks are in use.
struct UnpackedHandValue {
    std::uint8_t category = 0;
    std::array<std::uint8_t, 5> kickers{};
    std::uint8_t kicker_count = 0;

    friend constexpr bool operator==(const UnpackedHandValue&, const UnpackedHandValue&) = default;
};

// Highest rank in the set (2..14); 1 for an empty set.
constexpr int highest_rank(RankSet set) noexcept { return std::bit_width(set) + 1; }

// ORs the n highest ranks of set into nibbles start, start - 1, ... of base,
// stopping early when set runs out.
constexpr PackedHandValue fill_kickers(RankSet set, int n, PackedHandValue base, int start) noexcept {
    for (int nibble = start; n > 0 && set != 0 && nibble >= 0; --n, --nibble) {
        const int rank = highest_rank(set);
        base |= static_cast<PackedHandValue>(rank) << (4 * nibble);
        set &= ~(RankSet{1} << (rank - 2));
    }
    return base;
}

// The counted kickers back in nibbles 4, 3, ... under the category: the
// inverse of unpack_hand_value for the values the evaluators produce.
constexpr PackedHandValue pack_hand_value(const UnpackedHandValue& value) noexcept {
    PackedHandValue packed = PackedHandValue{value.category} << CATEGORY_SHIFT;
    for (int i = 0; i < value.kicker_count && i < 5; ++i) {
        packed |= PackedHandValue{value.kickers[static_cast<std::size_t>(i)]} << (4 * (4 - i));
    }
    return packed;
}

// Category from bits 20-27, kickers from nibbles 4..0, and the count of
// kickers up to the lowest non-zero nibble.
constexpr UnpackedHandValue unpack_hand_value(PackedHandValue value) noexcept {
    UnpackedHandValue out;
    out.category = static_cast<std::uint8_t>(value >> CATEGORY_SHIFT);
    for (int i = 0; i < 5; ++i) {
        out.kickers[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (4 * (4 - i)) & 0xF);
        if (out.kickers[static_cast<std::size_t>(i)] != 0) out.kicker_count = static_cast<std::uint8_t>(i + 1);
    }
    return out;
}

}  // namespace ruvok
