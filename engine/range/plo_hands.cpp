#include "engine/range/plo_hands.h"

namespace ruvok {

int plo_hand_index(CardMask mask) noexcept {
    // Ascending mask order of four-card sets is colexicographic order, whose
    // rank is the sum of C(card, k) over the cards in ascending order, k = 1..4.
    std::uint32_t index = 0;
    for (std::size_t k = 1; k <= 4 && mask != 0; ++k) {
        index += plo_detail::CARD_TABLES.choose[k][static_cast<std::size_t>(std::countr_zero(mask))];
        mask &= mask - 1;
    }
    return static_cast<int>(index);
}

}  // namespace ruvok
