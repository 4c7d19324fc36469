#include "engine/equity/matchups/flop_classes.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace ruvok {
namespace {

constexpr std::size_t MAX_PERMUTATIONS = 24;  // 4!

}  // namespace

std::vector<FlopClass> flop_classes(const SuitSymmetry& symmetry, CardMask dead) {
    std::vector<FlopClass> classes;
    // A flop is listed when it is the least of its images; listing in
    // ascending order of masks, as the loops below do, keeps the list sorted
    // (c, b, a from the highest card down: mask order is that of (c, b, a)).
    std::array<CardMask, MAX_PERMUTATIONS> images{};
    for (int c = 2; c < CARD_COUNT; ++c) {
        for (int b = 1; b < c; ++b) {
            for (int a = 0; a < b; ++a) {
                const CardMask flop = CardMask{1} << a | CardMask{1} << b | CardMask{1} << c;
                if ((flop & dead) != 0) continue;
                std::size_t count = 0;
                bool least = true;
                for (const SuitPermutation& permutation : symmetry.permutations) {
                    const CardMask image = permute_suits(flop, permutation);
                    least = least && image >= flop;
                    images[count++] = image;
                }
                if (!least) continue;
                std::sort(images.begin(), images.begin() + static_cast<std::ptrdiff_t>(count));
                const auto distinct = std::unique(images.begin(), images.begin() + static_cast<std::ptrdiff_t>(count));
                classes.push_back({flop, static_cast<std::uint32_t>(distinct - images.begin())});
            }
        }
    }
    return classes;
}

}  // namespace ruvok
