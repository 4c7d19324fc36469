#pragma once

// Evaluation of many masks at once, optionally on worker threads.

#include <span>

#include "engine/cards/mask.h"
#include "engine/eval/hand_value.h"

namespace ruvok {

// Below this many masks per thread, extra threads cost more than they save.
inline constexpr std::size_t MASKS_PER_THREAD = std::size_t{1} << 18;

// values[i] = best hand in masks[i], for equally long spans. First checks
// every mask in order and throws invalid_argument for the first bad one:
// "evaluate_masks: mask <i> has bits above 51" or
// "evaluate_masks: mask <i> holds <n> cards, not 5 to 7"; values is written
// only when all are good. threads 0 picks one thread per MASKS_PER_THREAD
// masks up to the hardware's count; each thread takes one contiguous block,
// so the values never depend on the thread count.
void evaluate_masks(std::span<const CardMask> masks, std::span<PackedHandValue> values, int threads);

}  // namespace ruvok
