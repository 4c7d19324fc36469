#pragma once

// The showdown of two ranges on one board in one pass: the combos live on
// the board are put in value order, and each combo's share against the
// opposing side comes from running weight sums of the opposing combos below
// it, with the weight of the opposing combos that share a card with it taken
// out by inclusion-exclusion over its card subsets.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

#include "engine/equity/matchups/card_subsets.h"
#include "engine/equity/matchups/evaluation_cache.h"

namespace ruvok {

inline constexpr std::size_t HERO_SIDE = 0;
inline constexpr std::size_t VILLAIN_SIDE = 1;

// One side of a sweep, combo by combo.
struct SweepSide {
    std::span<const std::size_t> rows;     // evaluation-cache row
    std::span<const double> weights;       // weight, above 0
    std::span<const std::uint32_t> units;  // weight in whole units of the side, when it has them (weight_units)
    std::span<const std::uint32_t> terms;  // subset terms, stride words a combo (card_subsets.h)
    std::span<const CardMask> masks;       // cards
};

struct SweepLayout {
    std::array<SweepSide, 2> sides;  // HERO_SIDE, VILLAIN_SIDE
    std::size_t stride = 0;          // words of subset terms per combo
    std::size_t slot_count = 0;      // slots over both sides
};

// Of every combo: the summed weight of the opposing combos it shares no card
// with, and their number (exact, so that a combo without opponents is known).
struct CompatibleTotals {
    std::vector<double> weight;
    std::vector<std::uint64_t> count;
};

std::array<CompatibleTotals, 2> compatible_totals(const SweepLayout& layout);

// The largest total of units a side may have for whole-unit sums: every
// running sum, difference and twice a share then stays far inside 32 bits.
inline constexpr std::uint64_t MAX_UNIT_TOTAL = std::uint64_t{1} << 24;

// When every weight of the list is a whole number of times unit (equal
// weights are once each their own) and those numbers add up to at most
// MAX_UNIT_TOTAL, the numbers; empty otherwise.
std::vector<std::uint32_t> weight_units(std::span<const double> weights, double unit);

// How a sweep adds weights up: in doubles, or in whole units (uint32), which
// are exact whatever the order and take half the memory; shares follow in
// doubles or in 64-bit whole numbers.
template <class Number>
using SweepShare = std::conditional_t<std::is_same_v<Number, double>, double, std::uint64_t>;

// How far ahead a sweep's gather asks for cache rows, which lie far apart.
inline constexpr std::size_t PREFETCH_ROWS = 16;

// A combo's weight, or its whole units.
template <class Number>
Number sweep_weight(const SweepSide& side, std::size_t combo) noexcept {
    if constexpr (std::is_same_v<Number, double>) {
        return side.weights[combo];
    } else {
        return side.units[combo];
    }
}

// The scratch of one worker: sorting room and the running sums of both sides.
template <class Number>
class ShowdownSweep {
public:
    using Share = SweepShare<Number>;

    explicit ShowdownSweep(const SweepLayout& layout);

    // Boards one call reads together: a row's cells of neighbouring boards
    // share a cache line, so they are gathered in one pass over the rows.
    static constexpr std::size_t BATCH_BOARDS = 8;

    // Up to BATCH_BOARDS cache columns, ascending, and how many boards each
    // stands for.
    struct Batch {
        std::array<std::size_t, BATCH_BOARDS> columns{};
        std::array<std::uint32_t, BATCH_BOARDS> members{};
        std::size_t count = 0;
    };

    // For every combo live on a board of the batch, adds members times twice
    // its share on that board (the weight of the compatible opposing combos
    // it beats plus half the weight of those it ties) to shares[side][combo],
    // in weights or in the opposing side's units. Allocates nothing.
    void add_boards(const EvaluationCache& cache, const Batch& batch,
                    const std::array<std::span<Share>, 2>& shares) noexcept;

private:
    void walk(std::uint64_t* keys, std::size_t live, Share members,
              const std::array<std::span<Share>, 2>& shares) noexcept;

    Number weight_of(std::size_t side, std::size_t combo) const noexcept {
        return sweep_weight<Number>(layout_.sides[side], combo);
    }

    const SweepLayout& layout_;
    std::size_t capacity_;              // combos of both sides
    std::vector<std::uint64_t> keys_;   // per board of a batch: value << 32 | side << 31 | combo
    std::vector<std::uint64_t> spare_;  // radix-sort buffer
    std::vector<Number> before_;        // shares of a tie group before the group joins the sums
    std::array<std::vector<Number>, 2> sums_;
    std::array<Number, 2> totals_{};
};

extern template class ShowdownSweep<double>;
extern template class ShowdownSweep<std::uint32_t>;

}  // namespace ruvok
