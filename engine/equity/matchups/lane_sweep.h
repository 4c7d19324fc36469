#pragma once

// The showdown sweep of a group of boards with the same ranks
// (board_groups.h): one sort serves them all, and the running sums hold one
// lane per board, so that one walk does the work of as many sweeps. A
// combo's key carries the lanes where it has the key's value: the boards it
// does not touch, less those where it may make a flush, which get keys of
// their own. It joins and is credited in those lanes only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/cards/game.h"
#include "engine/cards/mask.h"
#include "engine/equity/matchups/board_groups.h"
#include "engine/equity/matchups/evaluation_cache.h"
#include "engine/equity/matchups/showdown_sweep.h"

namespace ruvok {

// A 64-byte vector of T in the compilers' vector extension, with the sums
// arithmetic a sweep needs. A struct, so that its alignment to its size
// holds whatever the build's baseline, also inside containers.
template <class T>
struct alignas(64) LaneVector {
    typedef T Vector __attribute__((vector_size(64)));
    Vector lanes{};

    __attribute__((always_inline)) LaneVector& operator+=(const LaneVector& other) noexcept {
        lanes += other.lanes;
        return *this;
    }
    __attribute__((always_inline)) LaneVector& operator-=(const LaneVector& other) noexcept {
        lanes -= other.lanes;
        return *this;
    }
};

// How the lane walk runs its 64-byte vectors: whole, where the processor
// has AVX-512, or in the parts the build's baseline has.
enum class LaneWidth { Whole, InParts };

// Whole where the instruction set in use (instruction_set()) is AVX-512.
LaneWidth widest_lanes() noexcept;

template <class Number>
class LaneSweep {
public:
    using Share = SweepShare<Number>;
    // One 64-byte vector of sums a subset.
    static constexpr std::size_t LANES = 64 / sizeof(Number);
    using Lanes = LaneVector<Number>;

    // layout.sides[*].masks must be set. Whole width falls back to parts
    // where the processor lacks it; the results are the same either way.
    LaneSweep(const SweepLayout& layout, GameType game, LaneWidth width);

    // For every combo live on some board of group (a group of group_boards
    // with up to LANES boards; masks by column), adds, board by board where
    // it is live, members times twice its share on that board to
    // shares[side][combo], as ShowdownSweep::add_boards would. Allocates
    // only for a group with more keys than any before.
    void add_group(const EvaluationCache& cache, std::span<const BoardClass> group, std::span<const CardMask> masks,
                   const std::array<std::span<Share>, 2>& shares);

private:
    const SweepLayout& layout_;
    GameType game_;
    std::vector<std::uint64_t> keys_;                  // lane keys (sweep_keys.h)
    std::vector<std::uint64_t> spare_;                 // radix-sort buffer
    std::array<std::vector<std::uint32_t>, 2> marks_;  // per combo: its lanes, and above LANES those of its flushes
    std::array<std::vector<Lanes>, 2> sums_;
    std::array<Lanes, 2> totals_{};
    LaneWidth width_;
};

extern template class LaneSweep<double>;
extern template class LaneSweep<std::uint32_t>;

}  // namespace ruvok
