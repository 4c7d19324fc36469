#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "engine/cards/mask.h"
#include "engine/range/plo_pattern.h"

namespace ruvok {

// What one item body names: one exact hand, or a list of patterns whose
// hands are taken in list order. No progression has more than 13 patterns.
struct PloBody {
    bool exact = false;
    CardMask mask = 0;
    std::array<PloPattern, 13> pattern_store{};
    std::size_t pattern_count = 0;

    // The patterns in the order their hands are merged.
    std::span<const PloPattern> patterns() const noexcept { return {pattern_store.data(), pattern_count}; }
};

// Reads an item body: an exact hand ("AsAdKhKc"), an upward or downward
// progression ("JJ**+", "JT98-"), a span ("99**-66**") or one pattern.
// Throws std::invalid_argument with the bare (unwrapped) notation message.
PloBody read_plo_body(std::string_view body);

}  // namespace ruvok
