/*
 * Builds the boards a range-equity run evaluates. When iterations is 0 or reaches the number of
 * completions, it returns every completion of the given board and marks the list exact. Otherwise
 * it returns that many completions sampled from seed.
 */
#include "engine/equity/ranges/board_list.h"

#include <bit>

#include "engine/equity/completions.h"

namespace ruvok {

BoardList range_equity_boards(CardMask board, std::int32_t iterations, std::uint64_t seed) {
    const LiveCards live = live_cards(board);
    const int missing = 5 - std::popcount(board);
    const std::uint64_t completions = binomial(live.count, missing);
    BoardList list;
    // Asking for at least as many boards as exist enumerates them all instead of sampling.
    if (iterations == 0 || static_cast<std::uint64_t>(iterations) >= completions) {
        list.exact = true;
        list.boards.reserve(completions);
        for_each_completion(live, missing, board, [&](CardMask full) { list.boards.push_back(full); });
        return list;
    }
    // Fewer draws than completions, so at least one card is missing.
    list.boards.reserve(static_cast<std::size_t>(iterations));
    CompletionSampler sampler(live, missing, board, seed);
    for (std::int32_t i = 0; i < iterations; ++i) list.boards.push_back(sampler.next());
    return list;
}

}  // namespace ruvok
