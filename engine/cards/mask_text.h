#pragma once

#include <cstddef>

#include "engine/cards/mask.h"

namespace ruvok {

// Bytes of the text of the cards of mask bits 0..51: two a card.
std::size_t mask_text_size(CardMask mask) noexcept;

// Writes the text of the cards of mask bits 0..51 at out, highest rank first
// and, within a rank, spades, hearts, diamonds, clubs ("AsAh", "KdQc"), the
// order card masks are printed in; out must hold mask_text_size(mask) bytes.
// Returns the end of what was written. Allocates nothing, so lists of masks
// can be written into one buffer.
char* write_mask_text(CardMask mask, char* out) noexcept;

}  // namespace ruvok
