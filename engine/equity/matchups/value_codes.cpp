#include "engine/equity/matchups/value_codes.h"

#include <array>
#include <cstring>

#include "engine/cpu/instruction_set.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace ruvok {
namespace {

// A value splits into its group, bits 12 and up (category, nibbles 4 and 3),
// and its three low nibbles.
constexpr int GROUP_SHIFT = 12;
constexpr std::size_t TABLE_SIZE = std::size_t{1} << GROUP_SHIFT;
constexpr PackedHandValue LOW_MASK = TABLE_SIZE - 1;

constexpr int choose(int n, int k) noexcept {
    if (n < k || k < 0) return 0;
    int result = 1;
    for (int i = 0; i < k; ++i) result = result * (n - i) / (i + 1);
    return result;
}

// Rank 2..14 counted from 0.
constexpr int rank_index(int nibble) noexcept { return nibble - 2; }

// The low nibbles of a group hold descending ranks followed by zeros; their
// colexicographic rank orders them as the nibbles do, and the sets below a
// rank r take the codes below choose(r, k).
constexpr int low_rank(int n2, int n1, int n0) noexcept {
    if (n2 == 0) return 0;
    if (n1 == 0) return rank_index(n2);
    if (n0 == 0) return choose(rank_index(n2), 2) + rank_index(n1);
    return choose(rank_index(n2), 3) + choose(rank_index(n1), 2) + rank_index(n0);
}

constexpr bool is_rank(int nibble) noexcept { return nibble >= 2 && nibble <= 14; }

// Codes a group needs: one past the largest low rank its category puts below
// nibble 3; none for groups no hand makes.
constexpr int group_codes(int category, int n4, int n3) noexcept {
    const auto kind = static_cast<HandCategory>(category);
    if (kind == HandCategory::Straight || kind == HandCategory::StraightFlush) return is_rank(n4) && n3 == 0 ? 1 : 0;
    if (!is_rank(n4) || !is_rank(n3) || n4 == n3) return 0;
    const int below = rank_index(n3);
    switch (kind) {
        case HandCategory::HighCard:
        case HandCategory::Flush: return n4 > n3 ? choose(below, 3) : 0;  // three kickers below n3
        case HandCategory::TwoPair: return n4 > n3 ? 13 : 0;              // one kicker of any rank
        case HandCategory::OnePair: return choose(below, 2);              // two kickers below n3
        case HandCategory::ThreeOfAKind: return below;                    // one kicker below n3
        case HandCategory::FullHouse:
        case HandCategory::FourOfAKind: return 1;  // no low nibbles
        default: return 0;
    }
}

// One spare entry at the end of each: the vector form reads 32 bits from a
// 16-bit entry.
struct CodeTables {
    std::array<ValueCode, TABLE_SIZE + 1> group{};
    std::array<ValueCode, TABLE_SIZE + 1> low{};
};

constexpr CodeTables make_tables() {
    CodeTables tables;
    // The value 0 keeps code 0 to itself.
    int next = 1;
    for (std::size_t g = 1; g < TABLE_SIZE; ++g) {
        tables.group[g] = static_cast<ValueCode>(next);
        next += group_codes(static_cast<int>(g >> 8), static_cast<int>(g >> 4 & 0xF), static_cast<int>(g & 0xF));
    }
    for (std::size_t x = 0; x < TABLE_SIZE; ++x) {
        tables.low[x] = static_cast<ValueCode>(
            low_rank(static_cast<int>(x >> 8), static_cast<int>(x >> 4 & 0xF), static_cast<int>(x & 0xF)));
    }
    return tables;
}

constexpr CodeTables TABLES = make_tables();

void scalar_codes(const PackedHandValue* values, std::size_t n, ValueCode bias, ValueCode* codes) noexcept {
    for (std::size_t j = 0; j < n; ++j) {
        const PackedHandValue v = values[j];
        codes[j] = static_cast<ValueCode>(TABLES.group[v >> GROUP_SHIFT] + TABLES.low[v & LOW_MASK] + bias);
    }
}

#ifdef RUVOK_HAS_WIDE_FORMS
using ValueLanes = PackedHandValue __attribute__((vector_size(64)));
using CodeLanes = ValueCode __attribute__((vector_size(32)));

// 32 bits from each 16-bit entry of table at index: the upper half holds
// the next entry. Gathered into zeros, so that no start value is undefined.
RUVOK_AVX512_FORM ValueLanes gather(ValueLanes index, const ValueCode* table) noexcept {
    return reinterpret_cast<ValueLanes>(
        _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), 0xFFFF, reinterpret_cast<__m512i>(index), table, 2));
}

// Sixteen values at a time, both look-ups as gathers; the narrowing to 16
// bits drops what the upper halves added.
RUVOK_AVX512_FORM void vector_codes(const PackedHandValue* values, std::size_t n, ValueCode bias,
                                    ValueCode* codes) noexcept {
    std::size_t j = 0;
    for (; j + 16 <= n; j += 16) {
        ValueLanes v;
        std::memcpy(&v, values + j, sizeof v);
        const ValueLanes sum =
            gather(v >> GROUP_SHIFT, TABLES.group.data()) + gather(v & LOW_MASK, TABLES.low.data()) + bias;
        const CodeLanes narrow = __builtin_convertvector(sum, CodeLanes);
        std::memcpy(codes + j, &narrow, sizeof narrow);
    }
    scalar_codes(values + j, n - j, bias, codes + j);
}
#endif

}  // namespace

ValueCode value_code(PackedHandValue value) noexcept {
    return static_cast<ValueCode>(TABLES.group[value >> GROUP_SHIFT] + TABLES.low[value & LOW_MASK]);
}

void value_codes(const PackedHandValue* values, std::size_t n, ValueCode bias, ValueCode* codes) noexcept {
#ifdef RUVOK_HAS_WIDE_FORMS
    if (instruction_set() == InstructionSet::Avx512) return vector_codes(values, n, bias, codes);
#endif
    scalar_codes(values, n, bias, codes);
}

}  // namespace ruvok
