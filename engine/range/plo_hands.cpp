#include "engine/range/plo_hands.h"

#include <bit>

namespace ruvok {
namespace {

// Binomial coefficients C(n, k) for n < 52, k <= 4.
constexpr std::uint32_t choose(std::uint32_t n, std::uint32_t k) noexcept {
    if (k > n) return 0;
    std::uint64_t result = 1;
    for (std::uint32_t i = 0; i < k; ++i) result = result * (n - i) / (i + 1);
    return static_cast<std::uint32_t>(result);
}

}  // namespace

int plo_hand_index(CardMask mask) noexcept {
    // Ascending mask order of k-subsets is colexicographic order, whose rank
    // is the sum of C(card, position) over the cards in ascending order.
    std::uint32_t index = 0;
    for (std::uint32_t k = 1; k <= 4 && mask != 0; ++k) {
        const auto card = static_cast<std::uint32_t>(std::countr_zero(mask));
        index += choose(card, k);
        mask &= mask - 1;
    }
    return static_cast<int>(index);
}

}  // namespace ruvok
