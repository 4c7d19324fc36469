#pragma once

// Evaluation of masks sixteen at a time, in 512-bit vectors, on processors
// that have them; the batch evaluation picks it at run time.

#include <cstddef>

#include "engine/cards/mask.h"
#include "engine/eval/hand_value.h"

namespace ruvok {

inline constexpr std::size_t VECTOR_LANES = 16;

// Whether evaluate_masks_in_vectors can run on this processor.
bool vector_evaluation_available() noexcept;

// values[i] = evaluate_mask_unchecked(masks[i]) for the first
// count - count % VECTOR_LANES masks; returns how many that is, and leaves
// the rest to the caller. Only where vector_evaluation_available().
std::size_t evaluate_masks_in_vectors(const CardMask* masks, PackedHandValue* values, std::size_t count) noexcept;

// A length n such that each of masks[0, n) holds 5 to 7 cards and no bit
// above 51: the whole vectors of eight masks when all of them are good, else
// 0. Only where vector_evaluation_available().
std::size_t good_masks_in_vectors(const CardMask* masks, std::size_t count) noexcept;

}  // namespace ruvok
