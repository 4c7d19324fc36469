#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "engine/random/generator.h"
#include "engine/range/combo_sort.h"

namespace ruvok {
namespace {

struct SortCase {
    std::size_t size;
    int mask_bits;  // masks are drawn from the low mask_bits bits
};

void PrintTo(const SortCase& c, std::ostream* os) { *os << c.size << " masks of " << c.mask_bits << " bits"; }

class ComboSort : public ::testing::TestWithParam<SortCase> {};

// Compared with a stable comparison sort; repeated masks carry their
// original position as weight, so the order among them is checked too.
TEST_P(ComboSort, MatchesAStableComparisonSort) {
    const SortCase& c = GetParam();
    Xoshiro256PlusPlus rng(c.size * 64 + static_cast<std::size_t>(c.mask_bits));
    std::vector<Combo> combos;
    for (std::size_t i = 0; i < c.size; ++i) {
        const CardMask mask = c.mask_bits == 64 ? rng.next() : rng.next() & ((CardMask{1} << c.mask_bits) - 1);
        combos.push_back({mask, static_cast<double>(i)});
    }
    std::vector<Combo> expected = combos;
    std::stable_sort(expected.begin(), expected.end(), [](const Combo& a, const Combo& b) { return a.mask < b.mask; });
    sort_by_mask(combos);
    EXPECT_EQ(combos, expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ComboSort,
                         ::testing::Values(SortCase{0, 52}, SortCase{1, 52}, SortCase{100, 8}, SortCase{4095, 52},
                                           SortCase{4096, 52}, SortCase{20000, 64}, SortCase{20000, 12},
                                           SortCase{20000, 3}, SortCase{50000, 52}));

}  // namespace
}  // namespace ruvok
