/*
 * Numbers every non-empty card subset of each hero and villain combo by its place in one sorted,
 * deduplicated list, so both sides index the same slot arrays. subset_signs gives the parity signs
 * in the same selector order.
 */
#include "engine/equity/card_subsets.h"

#include <algorithm>
#include <bit>

namespace ruvok {
namespace {

// Appends the non-empty subsets of mask in selector order.
void append_subsets(CardMask mask, int cards, std::vector<CardMask>& out) {
    CardMask single[8] = {};
    for (int c = 0; c < cards; ++c) {
        // Isolates the lowest set bit, so single[c] is the combo's c-th lowest card.
        single[c] = mask & (~mask + 1);
        mask &= mask - 1;
    }
    const unsigned selectors = 1u << cards;
    // Example: with cards = 2 and cards x < y, selectors 1, 2, 3 give {x}, {y}, {x, y}.
    for (unsigned selector = 1; selector < selectors; ++selector) {
        CardMask subset = 0;
        for (int c = 0; c < cards; ++c) {
            if (selector >> c & 1u) subset |= single[c];
        }
        out.push_back(subset);
    }
}

std::vector<CardMask> all_subsets(std::span<const CardMask> masks, int cards) {
    std::vector<CardMask> subsets;
    subsets.reserve(masks.size() * ((std::size_t{1} << cards) - 1));
    for (CardMask mask : masks) append_subsets(mask, cards, subsets);
    return subsets;
}

std::vector<std::uint32_t> slots_in(const std::vector<CardMask>& subsets, const std::vector<CardMask>& sorted) {
    std::vector<std::uint32_t> slots(subsets.size());
    for (std::size_t i = 0; i < subsets.size(); ++i) {
        // Every subset is in sorted, so lower_bound lands on its exact entry.
        slots[i] = static_cast<std::uint32_t>(std::lower_bound(sorted.begin(), sorted.end(), subsets[i]) - sorted.begin());
    }
    return slots;
}

}  // namespace

SubsetSlots subset_slots(std::span<const CardMask> hero, std::span<const CardMask> villain, int cards) {
    const std::vector<CardMask> hero_subsets = all_subsets(hero, cards);
    const std::vector<CardMask> villain_subsets = all_subsets(villain, cards);
    std::vector<CardMask> sorted = hero_subsets;
    sorted.insert(sorted.end(), villain_subsets.begin(), villain_subsets.end());
    std::sort(sorted.begin(), sorted.end());
    // Subsets shared by several combos get a single slot.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());

    SubsetSlots slots;
    slots.per_combo = (1 << cards) - 1;
    slots.hero = slots_in(hero_subsets, sorted);
    slots.villain = slots_in(villain_subsets, sorted);
    slots.count = sorted.size();
    return slots;
}

std::vector<double> subset_signs(int cards) {
    std::vector<double> signs;
    for (unsigned selector = 1; selector < (1u << cards); ++selector) {
        // Example with cards = 2: selectors 1, 2, 3 give −1, −1, +1.
        signs.push_back(std::popcount(selector) % 2 == 0 ? 1.0 : -1.0);
    }
    return signs;
}

}  // namespace ruvok
