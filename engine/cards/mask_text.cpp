/*
 * Measures and writes the text of a card mask, two characters a card, without allocating.
 */
#include "engine/cards/mask_text.h"

#include <bit>

namespace ruvok {

std::size_t mask_text_size(CardMask mask) noexcept {
    // Bits above 51 are masked off, so the size matches what write_mask_text produces for the same
    // mask.
    return 2 * static_cast<std::size_t>(std::popcount(mask & FULL_DECK_MASK));
}

char* write_mask_text(CardMask mask, char* out) noexcept {
    // Ranks run from ace down and suits from spades down, so only bits 0..51 are ever read.
    for (int rank = 14; rank >= 2; --rank) {
        for (int suit = 3; suit >= 0; --suit) {
            if ((mask >> (suit * 13 + rank - 2) & 1U) == 0) continue;
            *out++ = rank_to_char(rank);
            *out++ = SUIT_CHARS[static_cast<std::size_t>(suit)];
        }
    }
    return out;
}

}  // namespace ruvok
