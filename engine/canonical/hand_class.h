#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace ruvok {

// The class text of a two-card hand: "QQ", "AKs" or "T9o", higher rank first.
// Throws invalid_argument unless exactly two ids are given; ids are read by
// plain arithmetic (rank = id % 13 + 2, suit = id / 13), without a range check.
std::string canonicalize_hand(std::span<const std::uint8_t> ids);

}  // namespace ruvok
