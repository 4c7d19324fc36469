#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "engine/cards/card.h"
#include "engine/cards/mask.h"
#include "engine/range/plo_pattern.h"

namespace ruvok {

// Number of four-card hands from one deck: C(52, 4).
inline constexpr int PLO_HAND_COUNT = 270725;

// Position of a four-card hand in ascending mask order among all four-card
// hands (0 for 2c3c4c5c, PLO_HAND_COUNT - 1 for JsQsKsAs); mask must hold
// exactly four cards of ids 0..51.
int plo_hand_index(CardMask mask) noexcept;

namespace plo_detail {

// Per-card counters: one nibble per rank (13 nibbles) and one per suit (4).
struct CardCounters {
    std::array<std::uint64_t, CARD_COUNT> rank{};
    std::array<std::uint32_t, CARD_COUNT> suit{};
};

inline constexpr CardCounters CARD_COUNTERS = [] {
    CardCounters counters;
    for (int id = 0; id < CARD_COUNT; ++id) {
        counters.rank[static_cast<std::size_t>(id)] = std::uint64_t{1} << (4 * (rank_of(static_cast<std::uint8_t>(id)) - 2));
        counters.suit[static_cast<std::size_t>(id)] = std::uint32_t{1} << (4 * suit_of(static_cast<std::uint8_t>(id)));
    }
    return counters;
}();

// Bit 3 of each of the 13 rank nibbles: a nibble that keeps it after the
// subtraction in matches() had at least the required count.
inline constexpr std::uint64_t RANK_GUARD = 0x8888888888888ULL;

// Suit shape of a hand from its four suit-count nibbles.
constexpr SuitShape shape_of(std::uint32_t suits) noexcept {
    const std::uint32_t three_or_more = (suits & 0x4444U) | (suits & (suits >> 1) & 0x1111U);
    if (three_or_more != 0) return SuitShape::None;
    const std::uint32_t used = (suits | (suits >> 1)) & 0x1111U;
    switch (std::popcount(used)) {
        case 4: return SuitShape::Rainbow;
        case 3: return SuitShape::SingleSuited;
        case 2: return SuitShape::DoubleSuited;
        default: return SuitShape::None;
    }
}

// Rank counts a hand needs to match: one nibble per named rank.
constexpr std::uint64_t required_ranks(const PloPattern& pattern) noexcept {
    std::uint64_t need = 0;
    for (const std::uint8_t rank : pattern.ranks) {
        if (rank != 0) need += std::uint64_t{1} << (4 * (rank - 2));
    }
    return need;
}

}  // namespace plo_detail

// Calls visit(index, mask) for every four-card hand matching pattern, in
// ascending mask order; index is plo_hand_index(mask). Walks all hands once
// with running rank and suit counters, so it allocates nothing.
template <class Visit>
void for_each_matching_hand(const PloPattern& pattern, Visit&& visit) {
    using namespace plo_detail;
    const std::uint64_t need = required_ranks(pattern);
    const SuitShape shape = pattern.shape;
    const auto& rank = CARD_COUNTERS.rank;
    const auto& suit = CARD_COUNTERS.suit;
    int index = 0;
    for (std::size_t a = 3; a < CARD_COUNT; ++a) {
        for (std::size_t b = 2; b < a; ++b) {
            const std::uint64_t ranks_ab = rank[a] + rank[b];
            const std::uint32_t suits_ab = suit[a] + suit[b];
            const CardMask mask_ab = (CardMask{1} << a) | (CardMask{1} << b);
            for (std::size_t c = 1; c < b; ++c) {
                const std::uint64_t ranks_abc = ranks_ab + rank[c];
                const std::uint32_t suits_abc = suits_ab + suit[c];
                const CardMask mask_abc = mask_ab | (CardMask{1} << c);
                for (std::size_t d = 0; d < c; ++d, ++index) {
                    const std::uint64_t ranks = ranks_abc + rank[d];
                    if ((((ranks | RANK_GUARD) - need) & RANK_GUARD) != RANK_GUARD) continue;
                    if (shape != SuitShape::None && shape_of(suits_abc + suit[d]) != shape) continue;
                    visit(index, mask_abc | (CardMask{1} << d));
                }
            }
        }
    }
}

}  // namespace ruvok
