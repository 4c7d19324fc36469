#include "engine/eval/vector_batch.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/cpu/instruction_set.h"
#include "engine/eval/evaluator.h"
#include "engine/eval/rank_keys.h"
#include "engine/eval/rank_value_table.h"

#ifdef RUVOK_HAS_WIDE_FORMS
#include <immintrin.h>
#define RUVOK_VECTOR_EVALUATION 1
#if !defined(__clang__)
// GCC 12 takes the intrinsics' deliberately undefined start values for
// uninitialised variables.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
#define RUVOK_VECTOR_TARGET __attribute__((target("avx512f,avx512vpopcntdq")))
#endif

namespace ruvok {

#ifdef RUVOK_VECTOR_EVALUATION
namespace {

// A suit's hash is the sum of the hashes of three parts of its rank set:
// the five lowest ranks, the next four and the top four. Their tables are
// small enough to live in vector registers, where a permutation looks up
// sixteen lanes at once.
template <int Shift, int Bits>
constexpr std::array<std::uint32_t, std::size_t{1} << Bits> part_hashes() {
    std::array<std::uint32_t, std::size_t{1} << Bits> table{};
    for (std::uint32_t part = 0; part < table.size(); ++part) {
        table[part] = RankValueTable::hash(rank_set_keys[part << Shift]);
    }
    return table;
}
constexpr auto LOW_HASHES = part_hashes<0, 5>();
constexpr auto MIDDLE_HASHES = part_hashes<5, 4>();
constexpr auto HIGH_HASHES = part_hashes<9, 4>();

struct PartTables {
    __m512i low_first, low_second, middle, high;
};

// A suit's hash and its number of cards.
struct SuitParts {
    __m512i hash, cards;
};

// The two-table permutation reads the low five bits of each index, the
// one-table permutation the low four, so no masking is needed. The set is
// read last by the two-table permutation, which may then overwrite it
// instead of a copy of a table.
RUVOK_VECTOR_TARGET inline SuitParts suit_parts(__m512i set, const PartTables& tables) noexcept {
    const __m512i cards = _mm512_popcnt_epi32(set);
    const __m512i middle = _mm512_permutexvar_epi32(_mm512_srli_epi32(set, 5), tables.middle);
    const __m512i high = _mm512_permutexvar_epi32(_mm512_srli_epi32(set, 9), tables.high);
    const __m512i low = _mm512_permutex2var_epi32(tables.low_first, set, tables.low_second);
    return {_mm512_add_epi32(low, _mm512_add_epi32(middle, high)), cards};
}

// Flush lanes are few: the main loop lists them, and a short loop after
// each round of masks sets their values.
constexpr std::size_t ROUND_MASKS = 1024;

RUVOK_VECTOR_TARGET std::size_t evaluate_in_vectors(const CardMask* masks, PackedHandValue* values,
                                                    std::size_t count) noexcept {
    const PartTables tables{_mm512_loadu_si512(LOW_HASHES.data()), _mm512_loadu_si512(LOW_HASHES.data() + 16),
                            _mm512_loadu_si512(MIDDLE_HASHES.data()), _mm512_loadu_si512(HIGH_HASHES.data())};
    const RankValueTable::Arrays arrays = rank_value_table.arrays();
    const __m512i rank_bits = _mm512_set1_epi32(RANK_SET_MASK);
    const __m512i low_half = _mm512_set1_epi32(0xFFFF);
    const __m512i bucket_offsets = _mm512_set1_epi32(((1 << RankValueTable::BUCKET_BITS) - 1) << 1);
    const __m512i five = _mm512_set1_epi32(5);
    // 32-bit lanes of two vectors of eight masks: the even ones (bits 0-31) and the odd ones (bits 32-63).
    const __m512i even_lanes = _mm512_set_epi32(30, 28, 26, 24, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2, 0);
    const __m512i odd_lanes = _mm512_set_epi32(31, 29, 27, 25, 23, 21, 19, 17, 15, 13, 11, 9, 7, 5, 3, 1);
    const __m512i first_lanes = _mm512_set_epi32(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    const __m512i lane_step = _mm512_set1_epi32(static_cast<int>(VECTOR_LANES));
    constexpr int A_AND_B_XOR_C = 0x6A;  // ternary-logic truth tables
    constexpr int A_OR_B_AND_C = 0xA8;

    const std::size_t done = count - count % VECTOR_LANES;
    // Room for a whole vector stored at the end of the list.
    alignas(64) std::array<std::uint32_t, ROUND_MASKS + VECTOR_LANES> flush_lanes;
    for (std::size_t round = 0; round < done; round += ROUND_MASKS) {
        const std::size_t end = std::min(done, round + ROUND_MASKS);
        std::size_t flushes = 0;
        __m512i lanes = first_lanes;  // of the masks in this round
        for (std::size_t i = round; i < end; i += VECTOR_LANES, lanes = _mm512_add_epi32(lanes, lane_step)) {
            const __m512i first = _mm512_loadu_si512(masks + i);
            const __m512i second = _mm512_loadu_si512(masks + i + 8);
            const __m512i low = _mm512_permutex2var_epi32(first, even_lanes, second);
            const __m512i high = _mm512_permutex2var_epi32(first, odd_lanes, second);
            // Suits at bits 0, 13, 26 and 39; bits 52-63 fall away.
            const SuitParts s0 = suit_parts(_mm512_and_si512(low, rank_bits), tables);
            const SuitParts s1 = suit_parts(_mm512_and_si512(_mm512_srli_epi32(low, 13), rank_bits), tables);
            const SuitParts s2 =
                suit_parts(_mm512_ternarylogic_epi32(_mm512_srli_epi32(low, 26), _mm512_slli_epi32(high, 6), rank_bits,
                                                     A_OR_B_AND_C),
                           tables);
            const SuitParts s3 = suit_parts(_mm512_and_si512(_mm512_srli_epi32(high, 7), rank_bits), tables);
            const __m512i hash =
                _mm512_add_epi32(_mm512_add_epi32(s0.hash, s1.hash), _mm512_add_epi32(s2.hash, s3.hash));
            // Seven cards hold one suit of five or more at most.
            const __m512i longest =
                _mm512_max_epu32(_mm512_max_epu32(s0.cards, s1.cards), _mm512_max_epu32(s2.cards, s3.cards));

            // As RankValueTable::at_hash, lane by lane (a flush lane's too).
            const __m512i home = _mm512_srli_epi32(hash, 32 - RankValueTable::SLOT_BITS);
            // Bits 1-13 of the hash are the bucket; as a byte offset they are twice it.
            const __m512i bucket_offset = _mm512_and_si512(hash, bucket_offsets);
            const __m512i displacement = _mm512_i32gather_epi32(bucket_offset, arrays.displacements, 1);
            const __m512i slot = _mm512_ternarylogic_epi32(displacement, low_half, home, A_AND_B_XOR_C);
            _mm512_storeu_si512(values + i, _mm512_i32gather_epi32(slot, arrays.slots, 4));

            const __mmask16 flush = _mm512_cmpge_epu32_mask(longest, five);
            _mm512_storeu_si512(flush_lanes.data() + flushes, _mm512_maskz_compress_epi32(flush, lanes));
            flushes += static_cast<std::size_t>(__builtin_popcount(flush));
        }
        // There the flush suit decides.
        for (std::size_t k = 0; k < flushes; ++k) {
            const std::size_t i = round + flush_lanes[k];
            values[i] = evaluate_mask_unchecked(masks[i]);
        }
    }
    return done;
}

// One pass that only gathers the fewest and most cards and every bit above
// the deck: cheap, and enough to clear an array of good masks.
RUVOK_VECTOR_TARGET std::size_t good_in_vectors(const CardMask* masks, std::size_t count) noexcept {
    constexpr std::size_t MASK_LANES = 8;
    const std::size_t whole = count - count % MASK_LANES;
    __m512i fewest = _mm512_set1_epi64(5);
    __m512i most = _mm512_set1_epi64(7);
    __m512i every = _mm512_setzero_si512();
    for (std::size_t i = 0; i < whole; i += MASK_LANES) {
        const __m512i mask = _mm512_loadu_si512(masks + i);
        const __m512i cards = _mm512_popcnt_epi64(mask);
        fewest = _mm512_min_epu64(fewest, cards);
        most = _mm512_max_epu64(most, cards);
        every = _mm512_or_si512(every, mask);
    }
    const bool good = _mm512_reduce_min_epu64(fewest) == 5 && _mm512_reduce_max_epu64(most) == 7 &&
                      (static_cast<CardMask>(_mm512_reduce_or_epi64(every)) & ~FULL_DECK_MASK) == 0;
    return good ? whole : 0;
}

}  // namespace

bool vector_evaluation_available() noexcept { return vector_popcount(); }

std::size_t evaluate_masks_in_vectors(const CardMask* masks, PackedHandValue* values, std::size_t count) noexcept {
    return evaluate_in_vectors(masks, values, count);
}

std::size_t good_masks_in_vectors(const CardMask* masks, std::size_t count) noexcept {
    return good_in_vectors(masks, count);
}

#else

bool vector_evaluation_available() noexcept { return false; }

std::size_t evaluate_masks_in_vectors(const CardMask*, PackedHandValue*, std::size_t) noexcept { return 0; }

std::size_t good_masks_in_vectors(const CardMask*, std::size_t) noexcept { return 0; }

#endif

}  // namespace ruvok
