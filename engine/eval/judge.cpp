/*
 * Decides who wins a Hold'em or PLO showdown. The *_mask functions score each player against the
 * board and return a bit mask of everyone tied on the best value. The *_masks functions first
 * reduce each hand and the board to deck bits and check the board size and hole counts, then call
 * them and turn the mask into an ascending index list. judge_holdem and judge_plo also run
 * check_showdown for exact hole counts and shared cards. Errors are thrown as runtime_error.
 */
#include "engine/eval/judge.h"

#include <algorithm>
#include <array>
#include <bit>
#include <stdexcept>
#include <string>

#include "engine/eval/evaluator.h"
#include "engine/eval/plo.h"

namespace ruvok {
namespace {

// Bits outside FULL_DECK_MASK are ignored, so stray high bits do not change the count.
int card_count(CardMask mask) noexcept { return std::popcount(mask & FULL_DECK_MASK); }

bool valid_board_size(CardMask board) noexcept {
    const int n = card_count(board);
    return n >= 3 && n <= 5;
}

// The frame of the winner-list judges: nobody for no players, then the
// board size, then each player's cards (52-bit part) in order, then judge.
template <class CheckHole, class Judge>
std::vector<int> judge_mask_list(std::span<const CardMask> players, CardMask board, const char* board_message,
                                 CheckHole check_hole, Judge judge) {
    if (players.empty()) return {};
    if (!valid_board_size(board)) throw std::runtime_error(board_message);
    // A copy is needed because the span is const and every hole gets reduced to its deck bits
    // before it is checked and judged.
    std::vector<CardMask> holes(players.begin(), players.end());
    for (CardMask& hole : holes) {
        hole &= FULL_DECK_MASK;
        check_hole(hole);
    }
    return winner_indices(judge(holes, board & FULL_DECK_MASK));
}

}  // namespace

WinnerMask best_value_winners(std::span<const PackedHandValue> values) noexcept {
    PackedHandValue best = 0;
    for (const PackedHandValue v : values) best = std::max(best, v);
    // An empty span leaves best at 0, so it yields no winners, as does a set where every value is
    // 0.
    if (best == 0) return 0;
    WinnerMask winners = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Ties all win: for values {7, 9, 9}, best is 9 and bits 1 and 2 are set, giving 0b110.
        if (values[i] == best) winners |= WinnerMask{1} << i;
    }
    return winners;
}

std::vector<int> winner_indices(WinnerMask winners) {
    std::vector<int> out;
    out.reserve(static_cast<std::size_t>(std::popcount(winners)));
    // Each step takes the lowest set bit and then clears it, so 0b110 gives 1 and then 2.
    for (; winners != 0; winners &= winners - 1) out.push_back(std::countr_zero(winners));
    return out;
}

WinnerMask judge_holdem_mask(std::span<const CardMask> players, CardMask board) {
    if (players.empty()) return 0;
    // The values live in a fixed array of MAX_HOLDEM_PLAYERS entries, so the count is checked
    // before any of them is written.
    if (players.size() > MAX_HOLDEM_PLAYERS) throw std::runtime_error("judge_holdem_mask: too many players");
    std::array<PackedHandValue, MAX_HOLDEM_PLAYERS> values;
    for (std::size_t i = 0; i < players.size(); ++i) values[i] = evaluate_mask_unchecked(board | players[i]);
    return best_value_winners(std::span(values.data(), players.size()));
}

WinnerMask judge_plo_mask(std::span<const CardMask> players, CardMask board) {
    if (players.empty()) return 0;
    if (players.size() > MAX_PLO_PLAYERS) throw std::runtime_error("judge_plo_mask: too many players");
    // The board is prepared once, so each player costs only one best_value call.
    const PloBoard prepared(board & FULL_DECK_MASK);
    std::array<PackedHandValue, MAX_PLO_PLAYERS> values;
    for (std::size_t i = 0; i < players.size(); ++i) values[i] = prepared.best_value(players[i] & FULL_DECK_MASK);
    return best_value_winners(std::span(values.data(), players.size()));
}

std::vector<int> judge_holdem_masks(std::span<const CardMask> players, CardMask board) {
    return judge_mask_list(
        players, board, "judge_holdem_masks expects 3 to 5 board cards",
        [](CardMask hole) {
            // Hold'em rejects only an empty hole here; check_showdown is what enforces exactly two
            // cards.
            if (hole == 0) throw std::runtime_error("judge_holdem_masks: player hole mask is empty");
        },
        judge_holdem_mask);
}

std::vector<int> judge_plo_masks(std::span<const CardMask> players, CardMask board) {
    return judge_mask_list(
        players, board, "judge_plo_masks expects 3 to 5 board cards",
        [](CardMask hole) {
            if (std::popcount(hole) != 4) {
                throw std::runtime_error("judge_plo_masks: each player must have exactly 4 hole cards in mask");
            }
        },
        judge_plo_mask);
}

void check_showdown(std::span<const CardMask> players, CardMask board, int hole_cards, std::string_view name) {
    const auto fail = [name](std::string_view suffix) { throw std::runtime_error(std::string(name).append(suffix)); };
    // The board is checked before the player list, so a bad board with no players reports the
    // board.
    if (!valid_board_size(board)) fail(" requires 3 to 5 board cards");
    if (players.empty()) fail(" requires at least one player");
    CardMask used = board & FULL_DECK_MASK;
    for (const CardMask player : players) {
        const CardMask hole = player & FULL_DECK_MASK;
        if (std::popcount(hole) != hole_cards) fail(": invalid hole card count");
        // used collects the board and every earlier hole, so this catches a clash with either.
        if ((hole & used) != 0) fail(": overlapping cards");
        used |= hole;
    }
}

std::vector<int> judge_holdem(std::span<const CardMask> players, CardMask board) {
    check_showdown(players, board, 2, "judge (Hold'em)");
    return judge_holdem_masks(players, board);
}

std::vector<int> judge_plo(std::span<const CardMask> players, CardMask board) {
    check_showdown(players, board, 4, "judge (PLO)");
    return judge_plo_masks(players, board);
}

}  // namespace ruvok
