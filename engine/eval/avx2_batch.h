#pragma once

// Evaluation of masks eight at a time in 256-bit vectors, for processors
// with AVX2 but not the 512-bit forms (vector_batch.h picks it).

#include <cstddef>

#include "engine/cards/mask.h"
#include "engine/eval/hand_value.h"

namespace ruvok {

// values[i] = evaluate_mask_unchecked(masks[i]) for i < count; count must
// be a multiple of eight. Only where instruction_set() has AVX2.
void evaluate_masks_in_avx2(const CardMask* masks, PackedHandValue* values, std::size_t count) noexcept;

}  // namespace ruvok
