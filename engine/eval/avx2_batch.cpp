#include "engine/eval/avx2_batch.h"

#include <array>
#include <cstdint>

#include "engine/cpu/instruction_set.h"
#include "engine/eval/evaluator.h"
#include "engine/eval/rank_keys.h"
#include "engine/eval/rank_value_table.h"

#ifdef RUVOK_HAS_WIDE_FORMS
#include <immintrin.h>
#endif

namespace ruvok {

#ifdef RUVOK_HAS_WIDE_FORMS

namespace {

// As in the 512-bit form: a suit's hash is the sum of the hashes of its five
// lowest ranks, the next four and the top four, from tables small enough to
// sit in registers, looked up eight lanes at a time by permutations.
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
    __m256i low[4], middle[2], high[2];
};

RUVOK_AVX2_FORM inline __m256i pick(__m256i zero, __m256i one, __m256i sign) noexcept {
    return _mm256_castps_si256(
        _mm256_blendv_ps(_mm256_castsi256_ps(zero), _mm256_castsi256_ps(one), _mm256_castsi256_ps(sign)));
}

// Entry index & 15 of a sixteen-entry table; bit 3 of the index is read at
// bit 31 of select.
RUVOK_AVX2_FORM inline __m256i look_up16(const __m256i* table, __m256i index, __m256i select) noexcept {
    return pick(_mm256_permutevar8x32_epi32(table[0], index), _mm256_permutevar8x32_epi32(table[1], index), select);
}

// A suit's hash and its number of cards (in the low byte of each lane).
struct SuitParts {
    __m256i hash, cards;
};

RUVOK_AVX2_FORM inline SuitParts suit_parts(__m256i set, const PartTables& t) noexcept {
    const __m256i bit3 = _mm256_slli_epi32(set, 28);
    const __m256i low = pick(look_up16(t.low, set, bit3), look_up16(t.low + 2, set, bit3), _mm256_slli_epi32(set, 27));
    const __m256i middle = look_up16(t.middle, _mm256_srli_epi32(set, 5), _mm256_slli_epi32(set, 23));
    const __m256i high = look_up16(t.high, _mm256_srli_epi32(set, 9), _mm256_slli_epi32(set, 19));
    // Cards: bits counted by nibbles, then the two low bytes added.
    const __m256i nibble_bits = _mm256_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4, 0, 1, 1, 2, 1, 2, 2, 3,
                                                 1, 2, 2, 3, 2, 3, 3, 4);
    const __m256i nibbles = _mm256_set1_epi8(0x0F);
    const __m256i per_byte =
        _mm256_add_epi8(_mm256_shuffle_epi8(nibble_bits, _mm256_and_si256(set, nibbles)),
                        _mm256_shuffle_epi8(nibble_bits, _mm256_and_si256(_mm256_srli_epi16(set, 4), nibbles)));
    return {_mm256_add_epi32(low, _mm256_add_epi32(middle, high)), _mm256_add_epi8(per_byte, _mm256_srli_epi32(per_byte, 8))};
}

// The low (Half 0) or high (Half 1) 32 bits of the eight 64-bit lanes of
// first and second, in lane order.
template <int Half>
RUVOK_AVX2_FORM inline __m256i halves(__m256i first, __m256i second) noexcept {
    constexpr int which = Half == 0 ? _MM_SHUFFLE(2, 0, 2, 0) : _MM_SHUFFLE(3, 1, 3, 1);
    const __m256 mixed = _mm256_shuffle_ps(_mm256_castsi256_ps(first), _mm256_castsi256_ps(second), which);
    return _mm256_permute4x64_epi64(_mm256_castps_si256(mixed), _MM_SHUFFLE(3, 1, 2, 0));
}

RUVOK_AVX2_FORM inline __m256i load(const std::uint32_t* table) noexcept {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(table));
}

}  // namespace

RUVOK_AVX2_FORM void evaluate_masks_in_avx2(const CardMask* masks, PackedHandValue* values,
                                            std::size_t count) noexcept {
    const PartTables tables{{load(LOW_HASHES.data()), load(LOW_HASHES.data() + 8), load(LOW_HASHES.data() + 16),
                             load(LOW_HASHES.data() + 24)},
                            {load(MIDDLE_HASHES.data()), load(MIDDLE_HASHES.data() + 8)},
                            {load(HIGH_HASHES.data()), load(HIGH_HASHES.data() + 8)}};
    const RankValueTable::Arrays arrays = rank_value_table.arrays();
    const auto* displacements = reinterpret_cast<const int*>(arrays.displacements);
    const auto* slots = reinterpret_cast<const int*>(arrays.slots);
    const __m256i rank_bits = _mm256_set1_epi32(RANK_SET_MASK);
    const __m256i low_half = _mm256_set1_epi32(0xFFFF);
    const __m256i low_byte = _mm256_set1_epi32(0xFF);
    const __m256i four = _mm256_set1_epi32(4);
    const __m256i bucket_offsets = _mm256_set1_epi32(((1 << RankValueTable::BUCKET_BITS) - 1) << 1);
    for (std::size_t i = 0; i < count; i += 8) {
        const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(masks + i));
        const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(masks + i + 4));
        const __m256i low = halves<0>(first, second);
        const __m256i high = halves<1>(first, second);
        // Suits at bits 0, 13, 26 and 39; bits 52-63 fall away.
        const SuitParts s0 = suit_parts(_mm256_and_si256(low, rank_bits), tables);
        const SuitParts s1 = suit_parts(_mm256_and_si256(_mm256_srli_epi32(low, 13), rank_bits), tables);
        const SuitParts s2 = suit_parts(
            _mm256_and_si256(_mm256_or_si256(_mm256_srli_epi32(low, 26), _mm256_slli_epi32(high, 6)), rank_bits),
            tables);
        const SuitParts s3 = suit_parts(_mm256_and_si256(_mm256_srli_epi32(high, 7), rank_bits), tables);
        const __m256i hash =
            _mm256_add_epi32(_mm256_add_epi32(s0.hash, s1.hash), _mm256_add_epi32(s2.hash, s3.hash));
        const __m256i longest = _mm256_and_si256(
            _mm256_max_epu8(_mm256_max_epu8(s0.cards, s1.cards), _mm256_max_epu8(s2.cards, s3.cards)), low_byte);

        // As RankValueTable::at_hash, lane by lane (a flush lane's too).
        const __m256i home = _mm256_srli_epi32(hash, 32 - RankValueTable::SLOT_BITS);
        // Bits 1-13 of the hash are the bucket; as a byte offset they are twice it.
        const __m256i displacement =
            _mm256_i32gather_epi32(displacements, _mm256_and_si256(hash, bucket_offsets), 1);
        const __m256i slot = _mm256_xor_si256(_mm256_and_si256(displacement, low_half), home);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(values + i), _mm256_i32gather_epi32(slots, slot, 4));

        // There the flush suit decides.
        auto flushes = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(longest, four))));
        for (; flushes != 0; flushes &= flushes - 1) {
            const std::size_t k = i + static_cast<std::size_t>(__builtin_ctz(flushes));
            values[k] = evaluate_mask_unchecked(masks[k]);
        }
    }
}

#else

void evaluate_masks_in_avx2(const CardMask*, PackedHandValue*, std::size_t) noexcept {}

#endif

}  // namespace ruvok
