#include "engine/equity/range_equity/alias_picker.h"

#include <algorithm>
#include <stdexcept>

namespace ruvok {

AliasPicker::AliasPicker(std::span<const CardMask> masks, std::span<const double> weights) {
    const std::size_t n = masks.size();
    if (n == 0) throw std::invalid_argument("AliasPicker: n must be >= 1");
    n_ = static_cast<std::uint32_t>(n);
    masks_.assign(masks.begin(), masks.end());
    for (std::size_t i = 1; i < n && uniform_; ++i) {
        if (!(weights[i] == weights[0])) uniform_ = false;  // also false when either is NaN
    }
    if (uniform_) return;

    // Scale the weights so that they average 1.
    const double largest = *std::max_element(weights.begin(), weights.end());
    std::vector<double> scaled(n);
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        scaled[i] = weights[i] / largest;
        sum += scaled[i];
    }
    const double factor = static_cast<double>(n) / sum;
    for (double& r : scaled) r *= factor;

    table_.resize(n + 1);
    for (std::uint32_t i = 0; i < n_; ++i) table_[i] = Entry{1.0, i, i};

    // Smalls stack up from the front of the work list, larges fill it from the back.
    std::vector<std::uint32_t> slots(n);
    std::size_t small_count = 0;
    std::size_t large_front = n;
    for (std::size_t i = 0; i < n; ++i) {
        if (scaled[i] < 1.0) {
            slots[small_count++] = static_cast<std::uint32_t>(i);
        } else {
            slots[--large_front] = static_cast<std::uint32_t>(i);
        }
    }
    while (small_count > 0 && large_front < n) {
        const std::uint32_t large = slots[large_front];
        const std::uint32_t small = slots[small_count - 1];
        table_[small] = Entry{scaled[small], small, large};
        scaled[large] = (scaled[large] + scaled[small]) - 1.0;
        if (scaled[large] < 1.0) {
            slots[small_count - 1] = large;  // the large turns small and replaces the top
            ++large_front;
        } else {
            --small_count;
        }
    }
    // A column index that rounds up to n lands on a copy of the last column.
    table_[n] = table_[n - 1];
}

}  // namespace ruvok
