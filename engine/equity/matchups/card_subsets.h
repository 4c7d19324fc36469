#pragma once

// Slot numbers for the card subsets that combos of two lists share with at
// least one combo of the other list, so that running weight sums per subset
// live in flat arrays. A combo's opponents that share a card with it are then
// counted by inclusion-exclusion over its own subsets; a subset no opponent
// holds adds nothing and is left out.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/cards/mask.h"
#include "engine/observe/observer.h"

namespace ruvok {

// Combo i of a list owns the words [i * stride, (i + 1) * stride): first a
// header, then the slots of its shared subsets, those with an odd number of
// cards (taken out) before those with an even number (put back).
struct SubsetTerms {
    int stride = 0;  // 2^cards words: the header and up to 2^cards - 1 slots
    std::vector<std::uint32_t> hero;
    std::vector<std::uint32_t> villain;
    std::size_t count = 0;  // distinct shared subsets over both lists
};

// The header word: the number of odd subsets and of all shared subsets.
inline constexpr int TERM_COUNT_SHIFT = 8;
inline constexpr std::uint32_t TERM_TAKEN_OUT_MASK = (1u << TERM_COUNT_SHIFT) - 1;
inline std::uint32_t taken_out_terms(std::uint32_t header) noexcept { return header & TERM_TAKEN_OUT_MASK; }
inline std::uint32_t all_terms(std::uint32_t header) noexcept { return header >> TERM_COUNT_SHIFT; }

// Every mask holds exactly cards cards. Wide PLO lists take seconds: a stop
// requested of observer (null for none) throws StopRequested.
SubsetTerms subset_terms(std::span<const CardMask> hero, std::span<const CardMask> villain, int cards,
                         const Observer* observer = nullptr);

}  // namespace ruvok
