#pragma once

// Boards in strict board form and the heroes that complete them in strict form.
//
// A (hero, board) pair is its own strict form exactly when its suit keys
// (board ranks << 13 | hero ranks) never increase from clubs to spades: the
// sort finds nothing to move, and suits with equal keys hold the same cards.
// Such a pair's board groups never increase either, and a hero completes such
// a board exactly when every suit that holds the same board ranks as the suit
// before it ("tied") holds no more hero ranks than that suit. So the strict
// forms are listed by walking the boards with non-increasing groups and, for
// each, the heroes that keep the tied suits in order; nothing is listed twice
// and nothing needs canonicalizing.

#include <bit>
#include <cstdint>

#include "engine/canonical/relabel.h"
#include "engine/cards/mask.h"
#include "engine/cards/suits.h"

namespace ruvok {

// A board whose suit groups never increase from clubs to spades.
struct StrictBoard {
    CardMask board = 0;
    // The cards of suits that are not tied with the suit before them.
    CardMask untied_cards = 0;
};

// Whether board's suit groups never increase from clubs to spades.
constexpr bool is_strict_board(CardMask board) noexcept {
    for (int s = 1; s < SUIT_COUNT; ++s)
        if (suit_ranks(board, s) > suit_ranks(board, s - 1)) return false;
    return true;
}

// The board with its tied suits marked; board must be strict.
constexpr StrictBoard strict_board(CardMask board) noexcept {
    CardMask untied = whole_suit(0);
    for (int s = 1; s < SUIT_COUNT; ++s)
        if (suit_ranks(board, s) != suit_ranks(board, s - 1)) untied |= whole_suit(s);
    return {board, untied};
}

// The cards below high that pair with it into a hero completing the board in
// strict form; high must not be on the board. In an untied suit, high takes
// any free lower card of an untied suit. In a tied suit it needs its partner
// in the suit just before, at a rank at least its own, and that suit must be
// untied: otherwise some tied suit would hold more hero ranks than the suit
// before it.
constexpr CardMask hero_partners(const StrictBoard& b, int high) noexcept {
    const CardMask free_below = ~b.board & ((CardMask{1} << high) - 1);
    const CardMask high_card = CardMask{1} << high;
    if ((b.untied_cards & high_card) != 0) return free_below & b.untied_cards;
    const int before = high / RANK_COUNT - 1;
    const int first_at_rank = RANK_COUNT * before + high % RANK_COUNT;
    const CardMask suit_before = whole_suit(before);
    return free_below & b.untied_cards & suit_before & ~((CardMask{1} << first_at_rank) - 1);
}

// Calls emit(hero mask) for every hero completing the board in strict form,
// in ascending order of the hero mask.
template <class Emit>
constexpr void for_each_strict_hero(const StrictBoard& b, Emit&& emit) noexcept {
    for (CardMask highs = ~b.board & FULL_DECK_MASK; highs != 0; highs &= highs - 1) {
        const int high = std::countr_zero(highs);
        for (CardMask lows = hero_partners(b, high); lows != 0; lows &= lows - 1)
            emit((lows & -lows) | CardMask{1} << high);
    }
}

// The number of heroes that for_each_strict_hero lists.
constexpr std::uint64_t strict_hero_count(const StrictBoard& b) noexcept {
    std::uint64_t count = 0;
    for (CardMask highs = ~b.board & FULL_DECK_MASK; highs != 0; highs &= highs - 1)
        count += static_cast<std::uint64_t>(std::popcount(hero_partners(b, std::countr_zero(highs))));
    return count;
}

}  // namespace ruvok
