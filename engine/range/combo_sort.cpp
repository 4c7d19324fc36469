#include "engine/range/combo_sort.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace ruvok {

namespace {

constexpr int DIGIT_BITS = 11;
constexpr std::size_t BUCKETS = std::size_t{1} << DIGIT_BITS;
constexpr int PASSES = (64 + DIGIT_BITS - 1) / DIGIT_BITS;
// Below this a comparison sort wins over the radix passes.
constexpr std::size_t RADIX_MIN_SIZE = 4096;

constexpr std::size_t digit(CardMask mask, int pass) noexcept {
    return static_cast<std::size_t>(mask >> (pass * DIGIT_BITS)) & (BUCKETS - 1);
}

// Least-significant-digit radix sort. One read fills the counts of every
// pass; a pass whose digit is the same in every mask is skipped, so 52-bit
// card masks take five passes.
void radix_sort(std::vector<Combo>& combos) {
    std::vector<std::array<std::size_t, BUCKETS>> counts(PASSES);
    for (const Combo& combo : combos) {
        for (int pass = 0; pass < PASSES; ++pass) ++counts[pass][digit(combo.mask, pass)];
    }
    std::vector<Combo> buffer(combos.size());
    for (int pass = 0; pass < PASSES; ++pass) {
        std::array<std::size_t, BUCKETS>& count = counts[pass];
        if (std::find(count.begin(), count.end(), combos.size()) != count.end()) continue;
        std::size_t offset = 0;
        for (std::size_t& slot : count) offset += std::exchange(slot, offset);
        for (const Combo& combo : combos) buffer[count[digit(combo.mask, pass)]++] = combo;
        combos.swap(buffer);
    }
}

}  // namespace

void sort_by_mask(std::vector<Combo>& combos) {
    if (combos.size() >= RADIX_MIN_SIZE) {
        radix_sort(combos);
        return;
    }
    std::stable_sort(combos.begin(), combos.end(), [](const Combo& a, const Combo& b) { return a.mask < b.mask; });
}

}  // namespace ruvok
