#pragma once

// Evaluation of masks many at a time in vectors: sixteen at a time in
// 512-bit vectors where the instruction set in use has AVX-512 and its
// population count, eight at a time in 256-bit vectors where it has AVX2.
// The batch evaluation picks it at run time.

#include <cstddef>

#include "engine/cards/mask.h"
#include "engine/eval/hand_value.h"

namespace ruvok {

inline constexpr std::size_t VECTOR_LANES = 16;

// Whether evaluate_masks_in_vectors evaluates any masks with the
// instruction set in use.
bool vector_evaluation_available() noexcept;

// values[i] = evaluate_mask_unchecked(masks[i]) for the first
// count - count % VECTOR_LANES masks; returns how many that is (0 where
// vector_evaluation_available() is false), and leaves the rest to the caller.
std::size_t evaluate_masks_in_vectors(const CardMask* masks, PackedHandValue* values, std::size_t count) noexcept;

// A length n such that each of masks[0, n) holds 5 to 7 cards and no bit
// above 51: the whole vectors of eight masks when all of them are good, else
// 0. Always 0 without the 512-bit population count.
std::size_t good_masks_in_vectors(const CardMask* masks, std::size_t count) noexcept;

}  // namespace ruvok
