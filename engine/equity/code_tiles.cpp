#include "engine/equity/code_tiles.h"

#include <algorithm>
#include <cstring>

namespace ruvok {
namespace {

// Heroes one pass over a villain tile plays at once.
constexpr std::size_t HERO_LANES = 4;

// CODE_LANES codes, as a vector the compiler maps onto the registers of the
// processor at hand; the same 64 bytes as eight 64-bit lanes for moving
// whole groups of four codes.
using CodeVector = ValueCode __attribute__((vector_size(CODE_LANES * sizeof(ValueCode))));
using QuadVector = std::uint64_t __attribute__((vector_size(CODE_LANES * sizeof(ValueCode))));

inline CodeVector load(const ValueCode* codes) noexcept {
    CodeVector v;
    std::memcpy(&v, codes, sizeof v);
    return v;
}

inline CodeVector as_codes(QuadVector v) noexcept { return reinterpret_cast<CodeVector&>(v); }
inline QuadVector as_quads(CodeVector v) noexcept { return reinterpret_cast<QuadVector&>(v); }

// The lanes of four sums added up, in lanes 0, 8, 16 and 24: halves of two
// sums side by side, then quarters of all four, then within each group of
// eight lanes. Inlined into each compiled form of its caller.
__attribute__((always_inline)) inline CodeVector add_up_lanes(CodeVector sum0, CodeVector sum1, CodeVector sum2,
                                                              CodeVector sum3) noexcept {
    const QuadVector low = {0, 1, 2, 3, 8, 9, 10, 11};
    const QuadVector high = {4, 5, 6, 7, 12, 13, 14, 15};
    const CodeVector half01 = as_codes(__builtin_shuffle(as_quads(sum0), as_quads(sum1), low)) +
                              as_codes(__builtin_shuffle(as_quads(sum0), as_quads(sum1), high));
    const CodeVector half23 = as_codes(__builtin_shuffle(as_quads(sum2), as_quads(sum3), low)) +
                              as_codes(__builtin_shuffle(as_quads(sum2), as_quads(sum3), high));
    CodeVector all = as_codes(__builtin_shuffle(as_quads(half01), as_quads(half23), QuadVector{0, 1, 4, 5, 8, 9, 12, 13})) +
                     as_codes(__builtin_shuffle(as_quads(half01), as_quads(half23), QuadVector{2, 3, 6, 7, 10, 11, 14, 15}));
    all += as_codes(__builtin_shuffle(as_quads(all), QuadVector{1, 0, 3, 2, 5, 4, 7, 6}));
    all += __builtin_shuffle(all, CodeVector{2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13,
                                             18, 19, 16, 17, 22, 23, 20, 21, 26, 27, 24, 25, 30, 31, 28, 29});
    all += __builtin_shuffle(all, CodeVector{1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14,
                                             17, 16, 19, 18, 21, 20, 23, 22, 25, 24, 27, 26, 29, 28, 31, 30});
    return all;
}

}  // namespace

void villain_tile(const PackedHandValue* cells, std::size_t n, TileCodes& out) noexcept {
    // Past the last board any code will do: the heroes hold 0 there.
    value_codes(cells, n, 0, out.codes.data());
}

void hero_tile(const PackedHandValue* cells, std::size_t n, TileCodes& out) noexcept {
    value_codes(cells, n, 1, out.codes.data());
    std::fill(out.codes.begin() + static_cast<std::ptrdiff_t>(n), out.codes.end(), ValueCode{0});
}

// With the hero's code raised by one, 1 + sign(a - b) is a + 1 - b clamped
// to [0, 2], that is min(max(a + 1, b), b + 2) - b; the villain's part is
// taken out once for all heroes. The sums wrap in 16 bits, which leaves the
// differences exact: a tile gives a lane at most 2 * TILE_BOARDS /
// CODE_LANES. A hero past the last board holds 0 and scores nothing. The
// platform picks among compiled forms where it can; that pick runs while the
// program is being loaded, before ThreadSanitizer's runtime is up, so that
// build keeps the portable form.
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#endif
void add_tile_scores(const TileCodes* heroes, std::span<const std::uint32_t> rows, const TileCodes& villain,
                     std::size_t n, std::uint32_t* scores) noexcept {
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
            const CodeVector b = load(villain.codes.data() + j);
            const CodeVector top = b + 2;
            const auto score = [&](const ValueCode* codes) {
                const CodeVector a = load(codes + j);
                const CodeVector above = a > b ? a : b;
                return above < top ? above : top;
            };
            sum0 += score(hero0);
            sum1 += score(hero1);
            sum2 += score(hero2);
            sum3 += score(hero3);
            villain_sum += b;
        }
        const CodeVector all =
            add_up_lanes(sum0 - villain_sum, sum1 - villain_sum, sum2 - villain_sum, sum3 - villain_sum);
        for (std::size_t k = 0; k < lanes; ++k) scores[first + k] += all[8 * k];
    }
}

}  // namespace ruvok
