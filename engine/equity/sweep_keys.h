#pragma once

// The sort keys of a showdown sweep: a combo's value on the board, its side
// and its number, in one word, so that one sort puts both sides in value order.

#include <cstddef>
#include <cstdint>

namespace ruvok {

inline constexpr int KEY_VALUE_SHIFT = 32;
inline constexpr int KEY_SIDE_SHIFT = 31;
inline constexpr std::uint64_t KEY_COMBO_MASK = (std::uint64_t{1} << KEY_SIDE_SHIFT) - 1;

inline std::uint64_t sweep_key(std::uint32_t value, std::size_t side, std::size_t combo) noexcept {
    return static_cast<std::uint64_t>(value) << KEY_VALUE_SHIFT | static_cast<std::uint64_t>(side) << KEY_SIDE_SHIFT |
           combo;
}
inline std::size_t side_of(std::uint64_t key) noexcept { return key >> KEY_SIDE_SHIFT & 1u; }
inline std::size_t combo_of(std::uint64_t key) noexcept { return key & KEY_COMBO_MASK; }
inline std::uint64_t value_of(std::uint64_t key) noexcept { return key >> KEY_VALUE_SHIFT; }

// The key of a lane sweep (lane_sweep.h): the value on top, then the lanes
// of the boards where the combo has it, its side and its number (below
// 2^23; PLO has 270,725 combos a side).
inline constexpr int LANE_VALUE_SHIFT = 40;
inline constexpr int LANE_MASK_SHIFT = 24;
inline constexpr int LANE_SIDE_SHIFT = 23;
inline constexpr std::uint64_t LANE_COMBO_MASK = (std::uint64_t{1} << LANE_SIDE_SHIFT) - 1;

inline std::uint64_t lane_key(std::uint32_t value, unsigned lanes, std::size_t side, std::size_t combo) noexcept {
    return static_cast<std::uint64_t>(value) << LANE_VALUE_SHIFT | static_cast<std::uint64_t>(lanes) << LANE_MASK_SHIFT |
           static_cast<std::uint64_t>(side) << LANE_SIDE_SHIFT | combo;
}
inline std::uint64_t lane_bit(std::size_t lane) noexcept { return std::uint64_t{1} << (LANE_MASK_SHIFT + lane); }

// Orders keys[0, n) by value (KEY_VALUE_SHIFT or LANE_VALUE_SHIFT: the
// key's top bits), with spare room for n more; the order inside a value is
// of no concern. Allocates nothing.
void sort_by_value(std::uint64_t* keys, std::size_t n, std::uint64_t* spare,
                   int value_shift = KEY_VALUE_SHIFT) noexcept;

}  // namespace ruvok
