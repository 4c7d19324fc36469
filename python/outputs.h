#pragma once

// Sizing of waist outputs and inputs shared by the submodules.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "python/bindings.h"
#include "python/errors.h"

namespace ruvok_py {

// Calls call(out_length, buffer, capacity) with a 64-byte buffer and once
// more with an exact one when the text did not fit.
template <class Call>
std::string read_text(Call&& call) {
    std::int32_t length = 0;
    std::array<char, 64> small{};
    check_status(call(&length, small.data(), static_cast<std::int32_t>(small.size())));
    if (length < static_cast<std::int32_t>(small.size()))
        return std::string(small.data(), static_cast<std::size_t>(length));
    std::string big(static_cast<std::size_t>(length) + 1, '\0');
    check_status(call(&length, big.data(), length + 1));
    big.resize(static_cast<std::size_t>(length));
    return big;
}

// Calls call(out_total, ids, capacity) with room for a whole deck.
template <class Call>
std::vector<std::uint8_t> read_card_ids(Call&& call) {
    std::int32_t total = 0;
    std::array<std::uint8_t, 52> ids{};
    check_status(call(&total, ids.data(), static_cast<std::int32_t>(ids.size())));
    const std::size_t n = std::min(static_cast<std::size_t>(total < 0 ? 0 : total), ids.size());
    return std::vector<std::uint8_t>(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(n));
}

// The ids of a list of cards: a deck's worth kept inline, longer lists on the heap.
class CardIds {
public:
    explicit CardIds(const std::vector<PyCard>& cards) : count_(cards.size()) {
        if (count_ > inline_.size()) heap_.resize(count_);
        std::uint8_t* out = data();
        for (std::size_t i = 0; i < count_; ++i) out[i] = cards[i].id;
    }
    CardIds(const CardIds&) = delete;
    CardIds& operator=(const CardIds&) = delete;

    const std::uint8_t* data() const { return heap_.empty() ? inline_.data() : heap_.data(); }
    std::int32_t count() const { return static_cast<std::int32_t>(count_); }

private:
    std::uint8_t* data() { return heap_.empty() ? inline_.data() : heap_.data(); }

    std::size_t count_;
    std::array<std::uint8_t, 52> inline_{};
    std::vector<std::uint8_t> heap_;
};

}  // namespace ruvok_py
