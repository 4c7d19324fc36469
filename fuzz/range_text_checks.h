#pragma once

// Range text through the waist: parse, then check what came out.

#include <string>

#include "fuzz/fuzz_checks.h"

namespace ruvok_fuzz {

// Set operations run the same merge code at every size, and sorting a wide
// range's combos in the instrumented harness costs seconds ("****" alone has
// 270,725), so only ranges up to this size are combined with themselves.
inline constexpr std::size_t SELF_OPERATIONS_LIMIT = 4096;

// Parses data as game's notation (the waist reads up to the first NUL) and
// checks the outcome; returns the new range, or null on a parse failure.
inline RangeHandle parse_and_check(const std::uint8_t* data, std::size_t size, std::int32_t game) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ruvok_range_t raw = poisoned_range();
    const std::int32_t status = checked_status(ruvok_range_create_from_string(&raw, text.c_str(), game));
    if (status != RUVOK_OK) {
        check(status == RUVOK_INVALID_ARGUMENT, "bad notation is an invalid argument");
        check(raw == nullptr, "a failure leaves no handle");
        check_failure_message(text);
        return nullptr;
    }
    check(raw != nullptr, "success leaves a handle");
    RangeHandle range(raw);
    std::int32_t range_game = -1;
    check_ok(ruvok_range_game(raw, &range_game), "range game");
    check(range_game == game, "the range has the game asked for");
    const ComboPairs combos = combos_of(raw);
    check_card_counts(combos, game);
    for (const auto& [mask, weight] : combos) {
        check((mask >> 52) == 0, "notation names cards of the deck only");
        check(weight > 0.0 && weight <= 1.0, "notation weights are in (0, 1]");
    }
    if (combos.size() <= SELF_OPERATIONS_LIMIT) check_self_operations(raw, game);
    return range;
}

}  // namespace ruvok_fuzz
