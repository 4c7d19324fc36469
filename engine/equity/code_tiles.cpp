#include "engine/equity/code_tiles.h"

#include <algorithm>
#include <cstring>

namespace ruvok {
void villain_tile(const PackedHandValue* cells, std::size_t n, ValueCode* codes) noexcept {
    value_codes(cells, n, 0, codes);
    // Past the last board any code will do: the heroes hold 0 there.
    std::fill(codes + n, codes + tile_codes(n), ValueCode{0});
}

void hero_tile(const PackedHandValue* cells, std::size_t n, ValueCode* codes) noexcept {
    value_codes(cells, n, 1, codes);
    std::fill(codes + n, codes + tile_codes(n), ValueCode{0});
}

namespace {

// CODE_LANES codes, as a vector the compiler maps onto the registers of the
// processor at hand; the same 64 bytes as eight 64-bit lanes for moving
// whole groups of four codes.
using CodeVector = ValueCode __attribute__((vector_size(CODE_LANES * sizeof(ValueCode))));
using QuadVector = std::uint64_t __attribute__((vector_size(CODE_LANES * sizeof(ValueCode))));

CodeVector load(const ValueCode* codes) noexcept {
    CodeVector v;
    std::memcpy(&v, codes, sizeof v);
    return v;
}

CodeVector as_codes(QuadVector v) noexcept { return reinterpret_cast<CodeVector&>(v); }
QuadVector as_quads(CodeVector v) noexcept { return reinterpret_cast<QuadVector&>(v); }

}  // namespace

// With the hero's code raised by one, 1 + sign(a - b) is a + 1 - b clamped
// to [0, 2], that is min(max(a + 1, b), b + 2) - b; the villain's part is
// taken out once for all heroes. The sums wrap in 16 bits, which leaves the
// differences exact: a tile gives a lane at most 2 * TILE / CODE_LANES. A
// hero past the last board holds 0 and scores nothing. Written on vectors
// so that the four sums are added up across lanes together; the platform
// picks among compiled forms where it can. That pick runs while the program
// is being loaded, before ThreadSanitizer's runtime is up, so that build
// keeps the portable form.
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#endif
void score_tile(const std::array<const ValueCode*, HERO_LANES>& heroes, const ValueCode* villain, std::size_t n,
                std::array<std::uint32_t, HERO_LANES>& scores) noexcept {
    CodeVector sum0{}, sum1{}, sum2{}, sum3{}, villain_sum{};
    for (std::size_t j = 0; j < n; j += CODE_LANES) {
        const CodeVector b = load(villain + j);
        const CodeVector top = b + 2;
        const auto score = [&](const ValueCode* hero) {
            const CodeVector a = load(hero + j);
            const CodeVector above = a > b ? a : b;
            return above < top ? above : top;
        };
        sum0 += score(heroes[0]);
        sum1 += score(heroes[1]);
        sum2 += score(heroes[2]);
        sum3 += score(heroes[3]);
        villain_sum += b;
    }
    sum0 -= villain_sum;
    sum1 -= villain_sum;
    sum2 -= villain_sum;
    sum3 -= villain_sum;
    // Halves of two heroes side by side, then quarters of all four: lanes
    // 8k to 8k + 7 then hold hero k's partial sums.
    const QuadVector low01 = __builtin_shuffle(as_quads(sum0), as_quads(sum1), QuadVector{0, 1, 2, 3, 8, 9, 10, 11});
    const QuadVector high01 = __builtin_shuffle(as_quads(sum0), as_quads(sum1), QuadVector{4, 5, 6, 7, 12, 13, 14, 15});
    const QuadVector low23 = __builtin_shuffle(as_quads(sum2), as_quads(sum3), QuadVector{0, 1, 2, 3, 8, 9, 10, 11});
    const QuadVector high23 = __builtin_shuffle(as_quads(sum2), as_quads(sum3), QuadVector{4, 5, 6, 7, 12, 13, 14, 15});
    const QuadVector half01 = as_quads(as_codes(low01) + as_codes(high01));
    const QuadVector half23 = as_quads(as_codes(low23) + as_codes(high23));
    CodeVector all = as_codes(__builtin_shuffle(half01, half23, QuadVector{0, 1, 4, 5, 8, 9, 12, 13})) +
                     as_codes(__builtin_shuffle(half01, half23, QuadVector{2, 3, 6, 7, 10, 11, 14, 15}));
    all += as_codes(__builtin_shuffle(as_quads(all), QuadVector{1, 0, 3, 2, 5, 4, 7, 6}));
    all += __builtin_shuffle(all, CodeVector{2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13,
                                             18, 19, 16, 17, 22, 23, 20, 21, 26, 27, 24, 25, 30, 31, 28, 29});
    all += __builtin_shuffle(all, CodeVector{1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14,
                                             17, 16, 19, 18, 21, 20, 23, 22, 25, 24, 27, 26, 29, 28, 31, 30});
    for (std::size_t k = 0; k < HERO_LANES; ++k) scores[k] = all[8 * k];
}

}  // namespace ruvok
