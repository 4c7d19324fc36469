#pragma once

// Invariants shared by the fuzz targets. A broken invariant prints what
// broke and aborts, which libFuzzer reports as a crash with the input saved.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "waist/ruvok.h"

namespace ruvok_fuzz {

inline void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "invariant broken: %s\nlast error: %s\n", what, ruvok_last_error());
    std::abort();
}

// Every status is one of the five the header names.
inline std::int32_t checked_status(std::int32_t status) {
    check(status == RUVOK_OK || status == RUVOK_INVALID_ARGUMENT || status == RUVOK_OUT_OF_RANGE ||
              status == RUVOK_OUT_OF_MEMORY || status == RUVOK_FAILURE,
          "status is one of the five");
    return status;
}

// Messages quote at most a few hundred characters of any item.
inline constexpr std::size_t MESSAGE_LIMIT = 4096;

// After a failure: a non-empty message of bounded length whose every byte is
// printable ASCII or was taken from the caller's input.
inline void check_failure_message(std::string_view input) {
    const std::string_view message = ruvok_last_error();
    check(!message.empty(), "a failure leaves a message");
    check(message.size() <= MESSAGE_LIMIT, "the message stays short");
    for (const char ch : message) {
        const auto byte = static_cast<unsigned char>(ch);
        check((byte >= 32 && byte <= 126) || input.find(ch) != std::string_view::npos,
              "the message is printable apart from quoted input");
    }
}

// A waist status that must be success.
inline void check_ok(std::int32_t status, const char* what) { check(checked_status(status) == RUVOK_OK, what); }

struct RangeDeleter {
    void operator()(ruvok_range* range) const noexcept { ruvok_range_destroy(range); }
};
using RangeHandle = std::unique_ptr<ruvok_range, RangeDeleter>;

// A non-null value no creator may leave behind on failure.
inline ruvok_range_t poisoned_range() { return reinterpret_cast<ruvok_range_t>(std::uintptr_t{0x1}); }

using ComboPairs = std::vector<std::pair<std::uint64_t, double>>;

inline ComboPairs combos_of(ruvok_range_t range) {
    std::int32_t total = 0;
    check_ok(ruvok_range_combos(range, &total, nullptr, nullptr, 0), "combo count");
    std::vector<std::uint64_t> masks(static_cast<std::size_t>(total));
    std::vector<double> weights(masks.size());
    std::int32_t again = 0;
    check_ok(ruvok_range_combos(range, &again, masks.data(), weights.data(), total), "combo list");
    check(again == total, "the combo count is stable");
    ComboPairs combos;
    combos.reserve(masks.size());
    for (std::size_t i = 0; i < masks.size(); ++i) combos.emplace_back(masks[i], weights[i]);
    return combos;
}

// Every combo holds the game's card count.
inline void check_card_counts(const ComboPairs& combos, std::int32_t game) {
    const int cards = game == 1 ? 4 : 2;
    for (const auto& [mask, weight] : combos) check(std::popcount(mask) == cards, "combos have the game's card count");
}

inline ComboPairs sorted(ComboPairs combos) {
    std::sort(combos.begin(), combos.end());
    return combos;
}

// A range of distinct masks combined with itself: union and intersection
// give its combos back, the difference is empty.
inline void check_self_operations(ruvok_range_t range, std::int32_t game) {
    const ComboPairs own = sorted(combos_of(range));
    using Operation = std::int32_t (*)(ruvok_range_t*, ruvok_range_t, ruvok_range_t);
    const Operation operations[] = {&ruvok_range_union, &ruvok_range_intersection, &ruvok_range_difference};
    for (const Operation operation : operations) {
        ruvok_range_t raw = poisoned_range();
        check_ok(operation(&raw, range, range), "a set operation with itself succeeds");
        const RangeHandle result(raw);
        std::int32_t result_game = -1;
        check_ok(ruvok_range_game(raw, &result_game), "result game");
        check(result_game == game, "a set operation keeps the game");
        const ComboPairs combos = sorted(combos_of(raw));
        if (operation == &ruvok_range_difference) {
            check(combos.empty(), "a range less itself is empty");
        } else {
            check(combos == own, "union and intersection with itself give the range back");
        }
    }
}

}  // namespace ruvok_fuzz
