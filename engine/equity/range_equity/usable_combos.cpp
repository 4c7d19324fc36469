/*
 * Turns a range into the combo masks and weights the engines use, then rescales those weights by a
 * power of two so that the largest lies in [1, 2). usable_combos filters and deduplicates the
 * combos. with_scaled_weights takes that result by value and returns it rescaled. It throws when a
 * weight would shift to zero beside the largest.
 */
#include "engine/equity/range_equity/usable_combos.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <unordered_set>

namespace ruvok {
namespace {

// The shortest text that reads back as value: 1e+300, 0.5.
std::string shortest(double value) {
    std::array<char, 32> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    return std::string(buffer.data(), end);
}

}  // namespace

ComboList usable_combos(const Range& range, CardMask board) {
    const int cards = hole_card_count(range.game());
    ComboList list;
    std::unordered_set<CardMask> seen;
    seen.reserve(range.size());
    for (const Combo& combo : range.combos()) {
        // Bits outside the deck are dropped first, so the card-count and board checks see only
        // real cards.
        const CardMask mask = combo.mask & FULL_DECK_MASK;
        if (std::popcount(mask) != cards || (mask & board) != 0) continue;
        if (!std::isfinite(combo.weight) || !(combo.weight > 0.0)) continue;
        // A mask repeated in the range keeps the weight of its first occurrence, and later copies
        // are skipped.
        if (!seen.insert(mask).second) continue;
        list.masks.push_back(mask);
        list.weights.push_back(combo.weight);
    }
    return list;
}

ComboList with_scaled_weights(ComboList list, std::string_view side, std::string_view operation) {
    if (list.empty()) return list;
    const double largest = *std::max_element(list.weights.begin(), list.weights.end());
    int exponent = 0;
    std::frexp(largest, &exponent);  // largest = m * 2^exponent with m in [0.5, 1)
    // Example: a largest weight of 6 is 0.75 * 2^3, so exponent is 3 and shift is -2, and 6
    // becomes 1.5.
    const int shift = 1 - exponent;
    if (shift == 0) return list;
    for (double& weight : list.weights) {
        const double scaled = std::ldexp(weight, shift);
        // A weight that shifts to 0 has lost all its value beside the largest, so the run stops
        // here instead of going on with it.
        if (scaled == 0.0) {
            throw std::runtime_error(std::string(operation) + ": " + std::string(side) + " weights " +
                                     shortest(largest) + " and " + shortest(weight) +
                                     " are too far apart; their ratio is beyond the range of a double");
        }
        weight = scaled;
    }
    return list;
}

}  // namespace ruvok
