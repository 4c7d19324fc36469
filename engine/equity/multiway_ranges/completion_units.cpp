#include "engine/equity/multiway_ranges/completion_units.h"

namespace ruvok {
namespace {

// Units take the first two live cards of a flop, turn and river still to
// come (at most 1326 units), the first card of a turn and river (at most
// 49), and the river card itself; a full board is one unit.
int prefix_depth(int missing) noexcept { return missing >= 3 ? 2 : missing; }

}  // namespace

CompletionUnits::CompletionUnits(CardMask board, CardMask live, int missing, const SuitSymmetry& symmetry)
    : live_(live_cards(~live & FULL_DECK_MASK)),
      missing_(missing),
      suit_class_(symmetry.suit_class),
      relabellings_(static_cast<std::uint32_t>(symmetry.permutations.size())),
      completions_(binomial(live_.count, missing)) {
    const int depth = prefix_depth(missing);
    if (live_.count < static_cast<std::size_t>(missing)) return;
    const std::size_t room = live_.count - static_cast<std::size_t>(missing);
    if (depth == 0) {
        prefixes_.push_back({board, 0, 0});
    } else if (depth == 1) {
        for (std::size_t i = 0; i <= room; ++i) prefixes_.push_back({board | CardMask{1} << live_.ids[i], i + 1, 1});
    } else {
        for (std::size_t i = 0; i <= room; ++i) {
            for (std::size_t j = i + 1; j <= room + 1; ++j) {
                prefixes_.push_back({board | CardMask{1} << live_.ids[i] | CardMask{1} << live_.ids[j], j + 1, 2});
            }
        }
    }
}

}  // namespace ruvok
