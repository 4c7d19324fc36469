#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/eval/hand_value.h"

namespace ruvok {

// "High Card" .. "Straight Flush" for categories 1..9, "Unknown" otherwise.
std::string_view category_name(std::uint8_t category) noexcept;

// The category name, then " [r1 r2 ...]" with the first kicker_count ranks
// when there are any. Throws invalid_argument
// "describe_hand: kicker_count must be at most 5" for a larger count.
std::string describe_hand(const UnpackedHandValue& value);

}  // namespace ruvok
