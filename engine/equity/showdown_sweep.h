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
#include <vector>

#include "engine/equity/evaluation_cache.h"

namespace ruvok {

inline constexpr std::size_t HERO_SIDE = 0;
inline constexpr std::size_t VILLAIN_SIDE = 1;

// One side of a sweep, combo by combo.
struct SweepSide {
    std::span<const std::size_t> rows;     // evaluation-cache row
    std::span<const double> weights;       // weight, above 0
    std::span<const std::uint32_t> slots;  // per_combo subset slots (card_subsets.h)
};

struct SweepLayout {
    std::array<SweepSide, 2> sides;  // HERO_SIDE, VILLAIN_SIDE
    int per_combo = 0;               // subsets per combo
    std::span<const double> signs;   // inclusion-exclusion sign of each subset
    std::size_t slot_count = 0;      // distinct subsets over both sides
};

// Of every combo: the summed weight of the opposing combos it shares no card
// with, and their number (exact, so that a combo without opponents is known).
struct CompatibleTotals {
    std::vector<double> weight;
    std::vector<std::uint64_t> count;
};

std::array<CompatibleTotals, 2> compatible_totals(const SweepLayout& layout);

// The scratch of one worker: sorting room and the running sums of both sides.
class ShowdownSweep {
public:
    explicit ShowdownSweep(const SweepLayout& layout);

    // Boards one call reads together: a row's cells of neighbouring boards
    // share a cache line, so they are gathered in one pass over the rows.
    static constexpr std::size_t BATCH_BOARDS = 8;

    // Up to BATCH_BOARDS cache columns, ascending, and how many boards each
    // stands for.
    struct Batch {
        std::array<std::size_t, BATCH_BOARDS> columns{};
        std::array<double, BATCH_BOARDS> members{};
        std::size_t count = 0;
    };

    // For every combo live on a board of the batch, adds members times twice
    // its share on that board (the weight of the compatible opposing combos
    // it beats plus half the weight of those it ties) to shares[side][combo].
    // Allocates nothing.
    void add_boards(const EvaluationCache& cache, const Batch& batch,
                    const std::array<std::span<double>, 2>& shares) noexcept;

private:
    template <int PerCombo>
    void walk(std::uint64_t* keys, std::size_t live, double members,
              const std::array<std::span<double>, 2>& shares) noexcept;

    const SweepLayout& layout_;
    std::size_t capacity_;              // combos of both sides
    std::vector<std::uint64_t> keys_;   // per board of a batch: value << 32 | side << 31 | combo
    std::vector<std::uint64_t> spare_;  // radix-sort buffer
    std::vector<double> before_;        // shares of a tie group before the group joins the sums
    std::array<std::vector<double>, 2> sums_;
    std::array<double, 2> totals_{};
};

}  // namespace ruvok
