/*
 * Lists the undealt cards in ascending order and counts combinations exactly, which gives the
 * number of possible board completions.
 */
#include "engine/equity/completions.h"

#include <algorithm>

namespace ruvok {

LiveCards live_cards(CardMask dead) noexcept {
    LiveCards live;
    for (int id = 0; id < CARD_COUNT; ++id) {
        if ((dead >> id & 1) == 0) live.ids[live.count++] = static_cast<std::uint8_t>(id);
    }
    return live;
}

std::uint64_t binomial(std::uint64_t n, std::int64_t k) noexcept {
    if (k <= 0) return 1;
    const auto kk = static_cast<std::uint64_t>(k);
    if (n < kk) return 0;
    if (n == kk) return 1;
    std::uint64_t result = 1;
    const std::uint64_t steps = std::min(kk, n - kk);
    // Each step leaves C(n, i+1), so the division is always exact. For example, C(5,2) goes 5/1=5,
    // then 5*4/2=10.
    for (std::uint64_t i = 0; i < steps; ++i) result = result * (n - i) / (i + 1);
    return result;
}

}  // namespace ruvok
