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

// Per-card counters: one nibble per rank (13 nibbles) and one per suit (4),
// and the binomial coefficients that turn card ids into hand indexes.
struct CardTables {
    std::array<std::uint64_t, CARD_COUNT> rank{};
    std::array<std::uint32_t, CARD_COUNT> suit{};
    std::array<std::array<std::uint32_t, CARD_COUNT>, 5> choose{};
};

inline constexpr CardTables CARD_TABLES = [] {
    CardTables tables;
    for (std::uint8_t id = 0; id < CARD_COUNT; ++id) {
        tables.rank[id] = std::uint64_t{1} << (4 * (rank_of(id) - 2));
        tables.suit[id] = std::uint32_t{1} << (4 * suit_of(id));
        std::uint64_t c = 1;
        for (std::uint32_t k = 0; k <= 4; ++k) {
            tables.choose[k][id] = k <= id ? static_cast<std::uint32_t>(c) : 0;
            c = c * (id - k) / (k + 1);
        }
    }
    return tables;
}();

// Bit 3 of each of the 13 rank nibbles.
inline constexpr std::uint64_t RANK_GUARD = 0x8888888888888ULL;

// How many named cards of need a partial hand still lacks, summed over ranks.
constexpr int missing_ranks(std::uint64_t have, std::uint64_t need) noexcept {
    // Per nibble 8 + need - have: no borrow, as every count is at most 4.
    const std::uint64_t diff = (need | RANK_GUARD) - have;
    const std::uint64_t lacking = diff & (((diff & RANK_GUARD) >> 3) * 7);
    // The nibble sum (at most 4) gathers in nibble 12 of the product.
    return static_cast<int>(((lacking * 0x1111111111111ULL) >> 48) & 0xF);
}

// Whether a partial hand with these suit-count nibbles can still end in the
// shape; for a whole hand, whether it has the shape.
constexpr bool suits_fit(std::uint32_t suits, SuitShape shape) noexcept {
    const std::uint32_t two_or_more = ((suits >> 1) | (suits >> 2)) & 0x1111U;
    const std::uint32_t three_or_more = (suits & 0x4444U) | (suits & (suits >> 1) & 0x1111U);
    const std::uint32_t exactly_two = (suits >> 1) & ~suits & ~(suits >> 2) & 0x1111U;
    const int used = std::popcount((suits | (suits >> 1) | (suits >> 2)) & 0x1111U);
    switch (shape) {
        case SuitShape::None: return true;
        case SuitShape::Rainbow: return two_or_more == 0;
        case SuitShape::DoubleSuited: return three_or_more == 0 && used <= 2;
        case SuitShape::SingleSuited: return three_or_more == 0 && std::popcount(exactly_two) <= 1 && used <= 3;
    }
    return false;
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
// ascending mask order; index is plo_hand_index(mask). Walks the hands with
// running rank and suit counters and skips every partial hand that can no
// longer match, so it allocates nothing and rarely visits all 270725 hands.
template <class Visit>
void for_each_matching_hand(const PloPattern& pattern, Visit&& visit) {
    using namespace plo_detail;
    const std::uint64_t need = required_ranks(pattern);
    const SuitShape shape = pattern.shape;
    const auto& rank = CARD_TABLES.rank;
    const auto& suit = CARD_TABLES.suit;
    const auto& choose = CARD_TABLES.choose;
    const auto open = [&](std::uint64_t ranks, std::uint32_t suits, int cards_left) {
        return missing_ranks(ranks, need) <= cards_left && suits_fit(suits, shape);
    };
    for (std::size_t a = 3; a < CARD_COUNT; ++a) {
        if (!open(rank[a], suit[a], 3)) continue;
        for (std::size_t b = 2; b < a; ++b) {
            const std::uint64_t ranks_ab = rank[a] + rank[b];
            const std::uint32_t suits_ab = suit[a] + suit[b];
            if (!open(ranks_ab, suits_ab, 2)) continue;
            const CardMask mask_ab = (CardMask{1} << a) | (CardMask{1} << b);
            for (std::size_t c = 1; c < b; ++c) {
                const std::uint64_t ranks_abc = ranks_ab + rank[c];
                const std::uint32_t suits_abc = suits_ab + suit[c];
                if (!open(ranks_abc, suits_abc, 1)) continue;
                const CardMask mask_abc = mask_ab | (CardMask{1} << c);
                const int index_abc = static_cast<int>(choose[4][a] + choose[3][b] + choose[2][c]);
                for (std::size_t d = 0; d < c; ++d) {
                    const std::uint64_t ranks = ranks_abc + rank[d];
                    if ((((ranks | RANK_GUARD) - need) & RANK_GUARD) != RANK_GUARD) continue;
                    if (!suits_fit(suits_abc + suit[d], shape)) continue;
                    visit(index_abc + static_cast<int>(d), mask_abc | (CardMask{1} << d));
                }
            }
        }
    }
}

}  // namespace ruvok
