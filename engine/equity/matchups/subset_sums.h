#pragma once

// Running weight sums per card subset, from which the weight of the
// opposing combos sharing no card with a combo comes by inclusion-exclusion
// (card_subsets.h). Number is a weight, a whole number of units, or a vector
// of either with one lane per board.

#include <cstdint>
#include <type_traits>

#include "engine/equity/matchups/card_subsets.h"

namespace ruvok {

// Running sums of one side: the total and, per subset slot, the weight of
// the combos holding that subset. Whole units may pass below zero on the way
// through the inclusion-exclusion; they end exact.
template <class Number>
struct SubsetSums {
    Number& total;
    Number* sums;

    // Inlined always, so that a vector form compiles for its caller's vector width.
    __attribute__((always_inline)) void add(const std::uint32_t* terms, const Number& weight) const noexcept {
        total += weight;
        const std::uint32_t count = all_terms(terms[0]);
        for (std::uint32_t k = 1; k <= count; ++k) sums[terms[k]] += weight;
    }
    // The weight of the combos in the sums that hold none of the cards of the combo with these terms.
    // Plain loads, one term at a time: the slots are scattered, and the
    // compiler's vector form of a handful of gathered whole numbers costs
    // more. (Sums of doubles stay in order, so they are never vectorised.)
    __attribute__((always_inline)) Number disjoint(const std::uint32_t* terms) const noexcept {
        Number sum = total;
        const std::uint32_t taken_out = taken_out_terms(terms[0]);
        const std::uint32_t count = all_terms(terms[0]);
        std::uint32_t k = 1;
        for (; k <= taken_out; ++k) {
            sum -= sums[terms[k]];
            keep_scalar(sum);
        }
        for (; k <= count; ++k) {
            sum += sums[terms[k]];
            keep_scalar(sum);
        }
        return sum;
    }

private:
    // An empty statement the compiler cannot see through: no vector form of the loop around it.
    __attribute__((always_inline)) static void keep_scalar(Number& sum) noexcept {
        if constexpr (std::is_integral_v<Number>) asm("" : "+r"(sum));
    }
};

}  // namespace ruvok
