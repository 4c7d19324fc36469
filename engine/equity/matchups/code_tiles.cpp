#include "engine/equity/matchups/code_tiles.h"

#include <algorithm>
#include <cstring>

#include "engine/cpu/instruction_set.h"

namespace ruvok {
namespace {

// Heroes one pass over a villain tile plays at once.
constexpr std::size_t HERO_LANES = 4;

// CODE_LANES codes, as a vector the compiler maps onto the registers of the
// processor at hand; the same 64 bytes as eight 64-bit lanes for moving
// whole groups of four codes.
using CodeVector = ValueCode __attribute__((vector_size(CODE_LANES * sizeof(ValueCode))));
using QuadVector = std::uint64_t __attribute__((vector_size(CODE_LANES * sizeof(ValueCode))));

}  // namespace

void villain_tile(const PackedHandValue* cells, std::size_t n, TileCodes& out) noexcept {
    // Past the last board any code will do: the heroes hold 0 there.
    value_codes(cells, n, 0, out.codes.data());
}

void hero_tile(const PackedHandValue* cells, std::size_t n, TileCodes& out) noexcept {
    value_codes(cells, n, 1, out.codes.data());
    std::fill(out.codes.begin() + static_cast<std::ptrdiff_t>(n), out.codes.end(), ValueCode{0});
}

namespace {

// With the hero's code raised by one, 1 + sign(a - b) is a + 1 - b clamped
// to [0, 2], that is min(max(a + 1, b), b + 2) - b; the villain's part is
// taken out once for all heroes. The sums wrap in 16 bits, which leaves the
// differences exact: a tile gives a lane at most 2 * TILE_BOARDS /
// CODE_LANES. A hero past the last board holds 0 and scores nothing.
struct TileScores {
    __attribute__((always_inline)) static void run(const TileCodes* heroes, std::span<const std::uint32_t> rows,
                                                   const TileCodes& villain, std::size_t n,
                                                   std::uint32_t* scores) noexcept {
        for (std::size_t first = 0; first < rows.size(); first += HERO_LANES) {
            // Spare lanes repeat the first hero; their scores are dropped.
            const std::size_t lanes = std::min(HERO_LANES, rows.size() - first);
            const auto hero = [&](std::size_t k) { return heroes[rows[first + (k < lanes ? k : 0)]].codes.data(); };
            const ValueCode* const hero0 = hero(0);
            const ValueCode* const hero1 = hero(1);
            const ValueCode* const hero2 = hero(2);
            const ValueCode* const hero3 = hero(3);
            CodeVector sum0{}, sum1{}, sum2{}, sum3{}, villain_sum{};
            for (std::size_t j = 0; j < n; j += CODE_LANES) {
                CodeVector b, a0, a1, a2, a3;
                std::memcpy(&b, villain.codes.data() + j, sizeof b);
                std::memcpy(&a0, hero0 + j, sizeof a0);
                std::memcpy(&a1, hero1 + j, sizeof a1);
                std::memcpy(&a2, hero2 + j, sizeof a2);
                std::memcpy(&a3, hero3 + j, sizeof a3);
                const CodeVector top = b + 2;
                a0 = a0 > b ? a0 : b;
                a1 = a1 > b ? a1 : b;
                a2 = a2 > b ? a2 : b;
                a3 = a3 > b ? a3 : b;
                sum0 += a0 < top ? a0 : top;
                sum1 += a1 < top ? a1 : top;
                sum2 += a2 < top ? a2 : top;
                sum3 += a3 < top ? a3 : top;
                villain_sum += b;
            }
            // The four sums' lanes added up into lanes 0, 8, 16 and 24: halves
            // of two sums side by side, then quarters of all four, then within
            // each group of eight lanes. Groups of four lanes move as 64-bit
            // lanes, which the processor moves in one step.
            const QuadVector q0 = __builtin_bit_cast(QuadVector, sum0 - villain_sum);
            const QuadVector q1 = __builtin_bit_cast(QuadVector, sum1 - villain_sum);
            const QuadVector q2 = __builtin_bit_cast(QuadVector, sum2 - villain_sum);
            const QuadVector q3 = __builtin_bit_cast(QuadVector, sum3 - villain_sum);
            const QuadVector half01 = __builtin_bit_cast(
                QuadVector,
                __builtin_bit_cast(CodeVector, __builtin_shufflevector(q0, q1, 0, 1, 2, 3, 8, 9, 10, 11)) +
                    __builtin_bit_cast(CodeVector, __builtin_shufflevector(q0, q1, 4, 5, 6, 7, 12, 13, 14, 15)));
            const QuadVector half23 = __builtin_bit_cast(
                QuadVector,
                __builtin_bit_cast(CodeVector, __builtin_shufflevector(q2, q3, 0, 1, 2, 3, 8, 9, 10, 11)) +
                    __builtin_bit_cast(CodeVector, __builtin_shufflevector(q2, q3, 4, 5, 6, 7, 12, 13, 14, 15)));
            CodeVector all =
                __builtin_bit_cast(CodeVector, __builtin_shufflevector(half01, half23, 0, 1, 4, 5, 8, 9, 12, 13)) +
                __builtin_bit_cast(CodeVector, __builtin_shufflevector(half01, half23, 2, 3, 6, 7, 10, 11, 14, 15));
            const QuadVector quarters = __builtin_bit_cast(QuadVector, all);
            all += __builtin_bit_cast(CodeVector, __builtin_shufflevector(quarters, quarters, 1, 0, 3, 2, 5, 4, 7, 6));
            all += __builtin_shufflevector(all, all, 2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13, 18, 19, 16,
                                           17, 22, 23, 20, 21, 26, 27, 24, 25, 30, 31, 28, 29);
            all += __builtin_shufflevector(all, all, 1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14, 17, 16, 19,
                                           18, 21, 20, 23, 22, 25, 24, 27, 26, 29, 28, 31, 30);
            for (std::size_t k = 0; k < lanes; ++k) scores[first + k] += all[8 * k];
        }
    }
};

}  // namespace

void add_tile_scores(const TileCodes* heroes, std::span<const std::uint32_t> rows, const TileCodes& villain,
                     std::size_t n, std::uint32_t* scores) noexcept {
    run_kernel<TileScores>(heroes, rows, villain, n, scores);
}

}  // namespace ruvok
