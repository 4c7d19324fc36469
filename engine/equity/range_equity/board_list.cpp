/*
 * Counts the completions of a board and builds the board list a per-combo run plays: every
 * completion when iterations is 0 or reaches that count, otherwise iterations boards from a seeded
 * sampler. The count and the list both take the live deck as every card outside board and dead
 * cards, so the exact branch reserves exactly what lists_every_completion compared against.
 */
#include "engine/equity/range_equity/board_list.h"

#include <bit>

#include "engine/equity/completions.h"

namespace ruvok {

std::uint64_t completion_count(CardMask board, CardMask dead) noexcept {
    // Live cards choose missing cards: with a three-card board and no dead cards, that is
    // CARD_COUNT minus 3 cards taken two at a time.
    return binomial(static_cast<std::uint64_t>(CARD_COUNT - std::popcount(board | dead)), 5 - std::popcount(board));
}

bool lists_every_completion(CardMask board, std::int32_t iterations, CardMask dead) noexcept {
    return iterations == 0 || static_cast<std::uint64_t>(iterations) >= completion_count(board, dead);
}

BoardList range_equity_boards(CardMask board, std::int32_t iterations, std::uint64_t seed, CardMask dead) {
    const LiveCards live = live_cards(board | dead);
    const int missing = 5 - std::popcount(board);
    const std::uint64_t completions = binomial(live.count, missing);
    BoardList list;
    if (lists_every_completion(board, iterations, dead)) {
        list.exact = true;
        list.boards.reserve(completions);
        for_each_completion(live, missing, board, [&](CardMask full) { list.boards.push_back(full); });
        return list;
    }
    // Fewer draws than completions, so at least one card is missing.
    list.boards.reserve(static_cast<std::size_t>(iterations));
    CompletionSampler sampler(live, missing, board, seed);
    // All boards come in turn from one sampler, so the list depends only on the seed.
    for (std::int32_t i = 0; i < iterations; ++i) list.boards.push_back(sampler.next());
    return list;
}

}  // namespace ruvok
