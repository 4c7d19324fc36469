#pragma once

// Draws card masks in proportion to their weights in constant time (the
// alias method), with shortcuts for equal weights and for a single item.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/cards/mask.h"

namespace ruvok {

class AliasPicker {
public:
    // One column of the table: keep item first when the fraction is below
    // probability, else take item second. Aligned so that a pick reads one
    // cache line.
    struct alignas(16) Entry {
        double probability = 1.0;
        std::uint32_t first = 0;
        std::uint32_t second = 0;
    };

    // Builds the picker over masks[i] with weights[i] (same length); throws
    // invalid_argument "AliasPicker: n must be >= 1" for no items.
    AliasPicker(std::span<const CardMask> masks, std::span<const double> weights);

    // The index of one item drawn in proportion to its weight: no draw for
    // one item, one bounded draw for equal weights, one unit double otherwise.
    template <class Generator>
    std::uint32_t pick_index(Generator& generator) const noexcept {
        if (n_ == 1) return 0;
        if (uniform_) return generator.bounded(n_);
        const double h = static_cast<double>(n_) * generator.unit();
        const auto column = static_cast<std::size_t>(h);
        const double fraction = h - static_cast<double>(column);
        const Entry& entry = table_[column];
        return entry.probability > fraction ? entry.first : entry.second;
    }

    // The mask of that item.
    template <class Generator>
    CardMask pick(Generator& generator) const noexcept {
        return masks_[pick_index(generator)];
    }

    // The mask of item index.
    CardMask mask(std::uint32_t index) const noexcept { return masks_[index]; }

private:
    std::vector<Entry> table_;     // n + 1 entries, the last repeating entry n - 1; none for equal weights
    std::vector<CardMask> masks_;  // the items
    std::uint32_t n_ = 0;
    bool uniform_ = true;
};

}  // namespace ruvok
