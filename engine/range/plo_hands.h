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
        std::uint64_t c = 1;  // C(id, k)
        for (std::uint32_t k = 0; k <= 4; ++k) {
            tables.choose[k][id] = static_cast<std::uint32_t>(c);
            c = k < id ? c * (id - k) / (k + 1) : 0;
        }
    }
    return tables;
}();

// Bit 3 of each of the 13 rank nibbles.
inline constexpr std::uint64_t RANK_GUARD = 0x8888888888888ULL;

// Per rank nibble, how many named cards of need a partial hand still lacks.
constexpr std::uint64_t lacking_ranks(std::uint64_t have, std::uint64_t need) noexcept {
    // Per nibble 8 + need - have: no borrow, as every count is at most 4.
    const std::uint64_t diff = (need | RANK_GUARD) - have;
    return diff & (((diff & RANK_GUARD) >> 3) * 7);
}

// The lacking cards summed over ranks.
constexpr int missing_ranks(std::uint64_t have, std::uint64_t need) noexcept {
    // The nibble sum (at most 4) gathers in nibble 12 of the product.
    return static_cast<int>(((lacking_ranks(have, need) * 0x1111111111111ULL) >> 48) & 0xF);
}

// Whether a partial hand with these suit-count nibbles can still end in the
// shape; for a whole hand, whether it has the shape.
constexpr bool suits_fit(std::uint32_t suits, SuitShape shape) noexcept {
    const auto three_or_more = [suits] { return ((suits & 0x4444U) | (suits & (suits >> 1) & 0x1111U)) != 0; };
    const auto used = [suits] { return std::popcount((suits | (suits >> 1) | (suits >> 2)) & 0x1111U); };
    switch (shape) {
        case SuitShape::None: return true;
        case SuitShape::Rainbow: return (((suits >> 1) | (suits >> 2)) & 0x1111U) == 0;
        case SuitShape::DoubleSuited: return !three_or_more() && used() <= 2;
        case SuitShape::SingleSuited: {
            const std::uint32_t exactly_two = (suits >> 1) & ~suits & ~(suits >> 2) & 0x1111U;
            return !three_or_more() && std::popcount(exactly_two) <= 1 && used() <= 3;
        }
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

// Walks the hands in ascending mask order. With Filter, skips every
// partial hand that can no longer hold need's ranks in shape; without it,
// visits all 270725 hands.
template <bool Filter, class Visit>
void walk_hands(std::uint64_t need, SuitShape shape, Visit& visit) {
    const auto& rank = CARD_TABLES.rank;
    const auto& suit = CARD_TABLES.suit;
    const auto& choose = CARD_TABLES.choose;
    const auto open = [&](std::uint64_t ranks, std::uint32_t suits, int cards_left) {
        return !Filter || (missing_ranks(ranks, need) <= cards_left && suits_fit(suits, shape));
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
                if constexpr (Filter) {
                    // One named card is still missing: only the four cards of
                    // its rank (those below c) can finish the hand.
                    if (const std::uint64_t lacking = lacking_ranks(ranks_abc, need); lacking != 0) {
                        for (auto d = static_cast<std::size_t>(std::countr_zero(lacking) / 4); d < c; d += 13) {
                            if (!suits_fit(suits_abc + suit[d], shape)) continue;
                            visit(index_abc + static_cast<int>(d), mask_abc | (CardMask{1} << d));
                        }
                        continue;
                    }
                }
                for (std::size_t d = 0; d < c; ++d) {
                    if constexpr (Filter) {
                        const std::uint64_t ranks = ranks_abc + rank[d];
                        if ((((ranks | RANK_GUARD) - need) & RANK_GUARD) != RANK_GUARD) continue;
                        if (!suits_fit(suits_abc + suit[d], shape)) continue;
                    }
                    visit(index_abc + static_cast<int>(d), mask_abc | (CardMask{1} << d));
                }
            }
        }
    }
}

}  // namespace plo_detail

// Calls visit(index, mask) for every four-card hand matching pattern, in
// ascending mask order; index is plo_hand_index(mask). Allocates nothing,
// and skips hopeless partial hands, so a narrow pattern visits few hands.
template <class Visit>
void for_each_matching_hand(const PloPattern& pattern, Visit&& visit) {
    const std::uint64_t need = plo_detail::required_ranks(pattern);
    if (need == 0 && pattern.shape == SuitShape::None) {
        plo_detail::walk_hands<false>(need, pattern.shape, visit);
    } else {
        plo_detail::walk_hands<true>(need, pattern.shape, visit);
    }
}

}  // namespace ruvok
