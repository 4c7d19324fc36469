#pragma once

// Packed hand values as 16-bit codes in the same order, so that comparisons
// of many values run in twice as many vector lanes as the values allow. A
// code is two look-ups: one for the category and the two highest rank
// nibbles, one for the three lowest nibbles.

#include <cstddef>
#include <cstdint>

#include "engine/eval/hand_value.h"

namespace ruvok {

using ValueCode = std::uint16_t;

// Of every value the evaluator makes, a code below 32768 that orders as the
// value does; 0 for the value 0, below every other code.
ValueCode value_code(PackedHandValue value) noexcept;

// codes[j] = value_code(values[j]) + bias for j < n.
void value_codes(const PackedHandValue* values, std::size_t n, ValueCode bias, ValueCode* codes) noexcept;

}  // namespace ruvok
