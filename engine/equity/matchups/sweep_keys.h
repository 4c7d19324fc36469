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

// The key of a lane sweep (lane_sweep.h): the value on top, then the lanes
// of the boards where the combo has it, its side and its number (below
// 2^23; PLO has 270,725 combos a side).
inline constexpr int LANE_VALUE_SHIFT = 40;
inline constexpr int LANE_MASK_SHIFT = 24;
inline constexpr int LANE_SIDE_SHIFT = 23;
inline constexpr std::uint64_t LANE_COMBO_MASK = (std::uint64_t{1} << LANE_SIDE_SHIFT) - 1;

inline std::uint64_t lane_key(std::uint32_t value, unsigned lanes, std::size_t side, std::size_t combo) noexcept {
    return static_cast<std::uint64_t>(value) << LANE_VALUE_SHIFT |
           static_cast<std::uint64_t>(lanes) << LANE_MASK_SHIFT | static_cast<std::uint64_t>(side) << LANE_SIDE_SHIFT |
           combo;
}
inline std::uint64_t lane_bit(std::size_t lane) noexcept { return std::uint64_t{1} << (LANE_MASK_SHIFT + lane); }
// Always inlined: the lane walk compiles whole for one vector width.
__attribute__((always_inline)) inline std::size_t lane_side_of(std::uint64_t key) noexcept {
    return key >> LANE_SIDE_SHIFT & 1u;
}
__attribute__((always_inline)) inline std::size_t lane_combo_of(std::uint64_t key) noexcept {
    return key & LANE_COMBO_MASK;
}
__attribute__((always_inline)) inline unsigned lanes_of(std::uint64_t key) noexcept {
    return key >> LANE_MASK_SHIFT & 0xFFFF;
}

// Calls visit(first, end, both_sides) for each run [first, end) of keys of
// one value in keys[0, n), in order; both_sides tells whether the run holds
// keys of both sides, which then tie. ValueShift and SideShift name the
// layout. Always inlined, as the lane walk needs.
template <int ValueShift, int SideShift, class Visit>
__attribute__((always_inline)) inline void for_each_value_run(const std::uint64_t* keys, std::size_t n, Visit&& visit) {
    for (std::size_t first = 0; first < n;) {
        const std::uint64_t value = keys[first] >> ValueShift;
        std::size_t end = first + 1;
        unsigned sides = 1u << (keys[first] >> SideShift & 1u);
        while (end < n && keys[end] >> ValueShift == value) sides |= 1u << (keys[end++] >> SideShift & 1u);
        visit(first, end, sides == 3u);
        first = end;
    }
}

// Orders keys[0, n) by value (KEY_VALUE_SHIFT or LANE_VALUE_SHIFT: the
// key's top bits), with spare room for n more; the order inside a value is
// of no concern. Allocates nothing.
void sort_by_value(std::uint64_t* keys, std::size_t n, std::uint64_t* spare,
                   int value_shift = KEY_VALUE_SHIFT) noexcept;

}  // namespace ruvok
