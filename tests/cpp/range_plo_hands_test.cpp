// Pattern matching over all four-card hands, checked against a slow
// reference that applies the matching rule card by card.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <string>
#include <vector>

#include "engine/range/plo_hands.h"
#include "engine/range/plo_pattern.h"

namespace ruvok {
namespace {

// Precomputed counts for one four-card hand. rank_count is indexed by rank 2..14, computed as id %
// 13 + 2. suit_count is indexed by id / 13 before sorting, so a suit shape compares the same
// whichever suits carry it.
struct ReferenceHand {
    CardMask mask;
    std::array<int, 15> rank_count;
    std::array<int, 4> suit_count;  // sorted descending
};

// Every four-card hand by plain nested loops over four distinct ids,
// sorted by mask value.
const std::vector<ReferenceHand>& reference_hands() {
    // The function-local static builds the list once, on first use, and every test reuses it. The
    // four loops over strictly increasing ids give C(52,4) = 270725 hands.
    static const std::vector<ReferenceHand> hands = [] {
        std::vector<ReferenceHand> out;
        for (int w = 0; w < 52; ++w)
            for (int x = w + 1; x < 52; ++x)
                for (int y = x + 1; y < 52; ++y)
                    for (int z = y + 1; z < 52; ++z) {
                        ReferenceHand hand{};
                        for (const int id : {w, x, y, z}) {
                            hand.mask |= CardMask{1} << id;
                            ++hand.rank_count[static_cast<std::size_t>(id % 13 + 2)];
                            ++hand.suit_count[static_cast<std::size_t>(id / 13)];
                        }
                        std::sort(hand.suit_count.begin(), hand.suit_count.end(), std::greater<>());
                        out.push_back(hand);
                    }
        // The loops emit hands ordered by their lowest card first, which is not numeric mask order
        // because the highest set bit dominates the value; the sort puts them in ascending mask
        // order.
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.mask < b.mask; });
        return out;
    }();
    return hands;
}

// A pattern rank of 0 adds no requirement. Every other rank needs at least as many cards of that
// rank as the pattern lists, so "AA**" also matches hands with three aces. Suit shapes compare the
// sorted counts: double-suited {2,2,0,0}, single-suited {2,1,1,0}, rainbow one of each suit.
bool reference_match(const ReferenceHand& hand, const PloPattern& pattern) {
    std::array<int, 15> need{};
    for (const auto rank : pattern.ranks) {
        if (rank != 0) ++need[rank];
    }
    for (std::size_t r = 2; r <= 14; ++r) {
        if (hand.rank_count[r] < need[r]) return false;
    }
    const auto& s = hand.suit_count;
    switch (pattern.shape) {
        case SuitShape::None: return true;
        case SuitShape::DoubleSuited: return s == std::array<int, 4>{2, 2, 0, 0};
        case SuitShape::SingleSuited: return s == std::array<int, 4>{2, 1, 1, 0};
        case SuitShape::Rainbow: return s == std::array<int, 4>{1, 1, 1, 1};
    }
    // Reached only for a shape value outside the four enumerators.
    return false;
}

// Collects the masks that for_each_matching_hand reports, and checks along the way that each
// reported index equals plo_hand_index of its mask.
std::vector<CardMask> matching_masks(const PloPattern& pattern) {
    std::vector<CardMask> out;
    for_each_matching_hand(pattern, [&](int index, CardMask mask) {
        EXPECT_EQ(index, plo_hand_index(mask));
        out.push_back(mask);
    });
    return out;
}

struct CountCase {
    std::string text;
    std::size_t count;
};

class PloPatternCount : public ::testing::TestWithParam<CountCase> {};

// The expected list comes from the mask-sorted reference, so the equality also requires hands to
// be reported in ascending mask order. The counts pin the reference itself. For example, "AAA*"
// gives 4 * 48 + 1 = 193 hands with three or four aces. "A***" gives every hand minus the C(48,4)
// = 194580 hands without an ace.
TEST_P(PloPatternCount, MatchesReferenceAndKnownCount) {
    const PloPattern pattern = read_plo_pattern(GetParam().text);
    std::vector<CardMask> expected;
    for (const ReferenceHand& hand : reference_hands()) {
        if (reference_match(hand, pattern)) expected.push_back(hand.mask);
    }
    EXPECT_EQ(expected.size(), GetParam().count);
    EXPECT_EQ(matching_masks(pattern), expected);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PloPatternCount,
                         ::testing::Values(CountCase{"****", 270725}, CountCase{"****ds", 36504},
                                           CountCase{"****ss", 158184}, CountCase{"****r", 28561},
                                           CountCase{"AA**", 6961}, CountCase{"AA**ds", 864}, CountCase{"AKQJ", 256},
                                           CountCase{"AAKK", 36}, CountCase{"AAAA", 1}, CountCase{"AAA*", 193},
                                           CountCase{"KQJTr", 24}, CountCase{"KQJTss", 144}, CountCase{"KK*2ds", 138},
                                           CountCase{"A***", 270725 - 194580}));

// plo_hand_index must map the i-th hand in ascending mask order to i for all PLO_HAND_COUNT hands,
// so the index is a dense rank in mask order.
TEST(PloHandIndex, FollowsAscendingMaskOrder) {
    const auto& hands = reference_hands();
    ASSERT_EQ(hands.size(), static_cast<std::size_t>(PLO_HAND_COUNT));
    for (std::size_t i = 0; i < hands.size(); ++i) {
        ASSERT_EQ(plo_hand_index(hands[i].mask), static_cast<int>(i));
    }
}

}  // namespace
}  // namespace ruvok
