#pragma once

// The ways an equity run completes a board: every completion once, in
// lexicographic order of positions in the live-card list, or random ones
// drawn by a partial shuffle of that list.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "engine/cards/card.h"
#include "engine/cards/mask.h"
#include "engine/eval/partial_hand.h"
#include "engine/random/generator.h"

namespace ruvok {

// The cards still in the deck, ascending; at most 52, kept inline so that
// copying it per chunk never allocates.
struct LiveCards {
    std::array<std::uint8_t, CARD_COUNT> ids{};
    std::size_t count = 0;

    std::span<const std::uint8_t> span() const noexcept { return {ids.data(), count}; }
};

// Every card 0..51 not in dead, ascending.
LiveCards live_cards(CardMask dead) noexcept;

// n choose k by the exact product form; 1 for k <= 0, 0 for n < k.
std::uint64_t binomial(std::uint64_t n, std::int64_t k) noexcept;

namespace detail {

template <int Depth, class Visit>
void visit_completions(const CardMask* bits, std::size_t start, std::size_t n, CardMask board, Visit& visit) {
    if constexpr (Depth == 0) {
        visit(board);
    } else {
        for (std::size_t i = start; i < n; ++i) visit_completions<Depth - 1>(bits, i + 1, n, board | bits[i], visit);
    }
}

}  // namespace detail

// Calls visit(board | chosen) for every set of missing (0..5) live cards,
// in lexicographic order of their positions; nothing when fewer than
// missing cards are live. Allocates nothing.
template <class Visit>
void for_each_completion(const LiveCards& live, int missing, CardMask board, Visit&& visit) {
    std::array<CardMask, CARD_COUNT> bits{};
    for (std::size_t i = 0; i < live.count; ++i) bits[i] = CardMask{1} << live.ids[i];
    switch (missing) {
        case 0: detail::visit_completions<0>(bits.data(), 0, live.count, board, visit); break;
        case 1: detail::visit_completions<1>(bits.data(), 0, live.count, board, visit); break;
        case 2: detail::visit_completions<2>(bits.data(), 0, live.count, board, visit); break;
        case 3: detail::visit_completions<3>(bits.data(), 0, live.count, board, visit); break;
        case 4: detail::visit_completions<4>(bits.data(), 0, live.count, board, visit); break;
        default: detail::visit_completions<5>(bits.data(), 0, live.count, board, visit); break;
    }
}

// Random completions of one board from one generator. Each draw shuffles
// the first missing places of its own copy of the live list and leaves the
// order for the next draw, which is still uniform. The caller guarantees
// 1 <= missing <= live.count.
class CompletionSampler {
public:
    CompletionSampler(const LiveCards& live, int missing, CardMask board, std::uint64_t seed) noexcept
        : cards_(live), missing_(static_cast<std::size_t>(missing)), board_(board), board_hand_(board), rng_(seed) {}

    CardMask next() noexcept {
        CardMask board = board_;
        draw([&board](std::uint8_t id) { board |= CardMask{1} << id; });
        return board;
    }

    // The same draws as next(), the board built as a hand that each seat's
    // hole cards are added to.
    PartialHand next_hand() noexcept {
        PartialHand board = board_hand_;
        draw([&board](std::uint8_t id) { board.add(id); });
        return board;
    }

private:
    template <class Take>
    [[gnu::always_inline]] void draw(Take take) noexcept {
        // The byte stores of the shuffle may alias anything, so the
        // generator's words would go to memory after each one; a local copy
        // whose address never escapes stays in registers.
        Xoshiro256PlusPlus rng = rng_;
        const std::size_t missing = missing_;
        const auto live = static_cast<std::uint32_t>(cards_.count);
        for (std::size_t j = 0; j < missing; ++j) {
            const std::size_t pick = j + rng.bounded(live - static_cast<std::uint32_t>(j));
            const std::uint8_t card = cards_.ids[pick];
            cards_.ids[pick] = cards_.ids[j];
            cards_.ids[j] = card;
            take(card);
        }
        rng_ = rng;
    }

    LiveCards cards_;
    std::size_t missing_;
    CardMask board_;
    PartialHand board_hand_;
    Xoshiro256PlusPlus rng_;
};

}  // namespace ruvok
