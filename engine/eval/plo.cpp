#include "engine/eval/plo.h"

#include <algorithm>
#include <bit>

#include "engine/eval/evaluator.h"

namespace ruvok {
namespace {

// Single-card masks of the lowest set bits, at most limit of them.
template <std::size_t Limit>
int lowest_cards(CardMask mask, std::array<CardMask, Limit>& out) noexcept {
    int n = 0;
    for (mask &= FULL_DECK_MASK; mask != 0 && n < static_cast<int>(Limit); mask &= mask - 1) {
        out[static_cast<std::size_t>(n++)] = mask & (~mask + 1);
    }
    return n;
}

}  // namespace

int board_triples(CardMask board, BoardTriples& triples) noexcept {
    std::array<CardMask, 5> cards{};
    const int n = lowest_cards(board, cards);
    int count = 0;
    for (int a = 0; a < n; ++a) {
        for (int b = a + 1; b < n; ++b) {
            for (int c = b + 1; c < n; ++c) {
                triples[static_cast<std::size_t>(count++)] =
                    cards[static_cast<std::size_t>(a)] | cards[static_cast<std::size_t>(b)] |
                    cards[static_cast<std::size_t>(c)];
            }
        }
    }
    return count;
}

PackedHandValue best_plo_value_for_triples(CardMask hole, const BoardTriples& triples, int count) noexcept {
    std::array<CardMask, 4> cards{};
    const int n = lowest_cards(hole, cards);
    PackedHandValue best = 0;
    for (int a = 0; a < n; ++a) {
        for (int b = a + 1; b < n; ++b) {
            const CardMask pair = cards[static_cast<std::size_t>(a)] | cards[static_cast<std::size_t>(b)];
            for (int t = 0; t < count; ++t) {
                best = std::max(best, evaluate_mask_unchecked(pair | triples[static_cast<std::size_t>(t)]));
            }
        }
    }
    return best;
}

PackedHandValue best_plo_value(CardMask hole, CardMask board) noexcept {
    BoardTriples triples{};
    const int count = board_triples(board, triples);
    return best_plo_value_for_triples(hole, triples, count);
}

}  // namespace ruvok
