/*
 * Checks a multiway range equity request and builds the MultiwayQuestion that every later stage
 * reads. prepare_multiway_question runs its checks in a fixed order and throws at the first
 * failure, each message prefixed with the operation name. It then reduces each seat's range to the
 * combos off the board and dead cards, flags seats whose combos are every live hand at one weight,
 * and scales their weights. Last, a depth-first search looks for one combo per seat with no shared
 * card, so a question that can never be dealt is refused before any run starts.
 */
#include "engine/equity/multiway_ranges/multiway_question.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include "engine/cards/card.h"
#include "engine/equity/board_checks.h"
#include "engine/equity/completions.h"
#include "engine/equity/range_equity/usable_combos.h"

namespace ruvok {
namespace {

// Prefixes every message of this file with the operation name, so callers can tell which request
// failed.
std::string operation_text(const std::string& detail) { return std::string(MULTIWAY_OPERATION) + ": " + detail; }

// Seats are counted from 1 in messages: index 0 is "seat 1".
std::string seat_name(std::size_t seat) { return "seat " + std::to_string(seat + 1); }

// Seat 1's game is the game of the whole question. The count is checked first, so ranges.front()
// is never read on an empty span, and an oversized table of mixed games reports its count rather
// than its games.
void check_seats(std::span<const Range* const> ranges) {
    if (ranges.size() < 2) {
        throw std::invalid_argument(
            operation_text("at least 2 seats are needed, got " + std::to_string(ranges.size())));
    }
    const GameType game = ranges.front()->game();
    if (ranges.size() > max_players(game)) {
        throw std::invalid_argument(operation_text(std::to_string(ranges.size()) + " seats, but " +
                                                   std::string(game_name(game)) + " seats at most " +
                                                   std::to_string(max_players(game))));
    }
    for (std::size_t seat = 1; seat < ranges.size(); ++seat) {
        if (ranges[seat]->game() != game) {
            throw std::invalid_argument(operation_text(
                seat_name(seat) + "'s range is " + std::string(game_name(ranges[seat]->game())) + " but seat 1's is " +
                std::string(game_name(game)) + "; every seat must be the same game"));
        }
    }
}

// Only the lowest card found on both the board and the dead list is named, since countr_zero picks
// the lowest set bit.
void check_dead(CardMask board, CardMask dead) {
    const CardMask on_board = board & dead;
    if (on_board != 0) {
        throw std::invalid_argument(operation_text(
            "dead card " + card_to_string(static_cast<std::uint8_t>(std::countr_zero(on_board))) + " is on the board"));
    }
}

// Whether some combo per seat, in the order given, shares no card with the
// others or used; seats narrowest first, so that a dead end shows early.
// Every combo holds as many cards, so the cards used tell how many seats
// are dealt: a set of them that led nowhere once is never tried again, and
// seats of a few ranks that cannot all be dealt are refused quickly.
bool dealable(std::span<const ComboList* const> seats, std::size_t depth, CardMask used,
              std::unordered_set<CardMask>& dead_ends) {
    if (depth == seats.size()) return true;
    if (dead_ends.contains(used)) return false;
    for (const CardMask mask : seats[depth]->masks) {
        // The search stops at the first combo that leads to a full deal. Only the failures are
        // recorded, so a set of used cards is stored once every combo of this seat has failed with
        // it.
        if ((mask & used) == 0 && dealable(seats, depth + 1, used | mask, dead_ends)) return true;
    }
    dead_ends.insert(used);
    return false;
}

// A seat counts as any hand when its list is as long as C(live cards, hole cards) and every weight
// equals the first. For example, Hold'em with no board and no dead cards needs all 1326 combos at
// one weight. The list is never empty here, because the caller throws on an empty one first.
bool is_any_hand(const ComboList& list, CardMask live, GameType game) {
    const std::uint64_t hands = binomial(static_cast<std::uint64_t>(std::popcount(live)), hole_card_count(game));
    return list.size() == hands &&
           std::all_of(list.weights.begin(), list.weights.end(), [&](double w) { return w == list.weights.front(); });
}

}  // namespace

MultiwayQuestion prepare_multiway_question(std::span<const Range* const> ranges, CardMask board, CardMask dead,
                                           const SimulationOptions& options, double target_std_error) {
    check_seats(ranges);
    // Zero iterations is allowed and selects the exact run.
    if (options.iterations < 0) throw std::runtime_error(operation_text("iterations must be >= 0"));
    check_target_std_error(target_std_error, options, MULTIWAY_OPERATION);
    MultiwayQuestion question;
    question.game = ranges.front()->game();
    // Masking keeps only the 52 card bits, so stray higher bits never count as board or dead
    // cards.
    question.board = board & FULL_DECK_MASK;
    check_board(question.board, MULTIWAY_OPERATION);
    question.dead = dead & FULL_DECK_MASK;
    check_dead(question.board, question.dead);
    // The board has been checked at this point, so missing is the number of cards still to come: 5
    // for no board, 2 for a flop, 1 for a turn, 0 for a river.
    question.missing = 5 - std::popcount(question.board);
    const int held = static_cast<int>(ranges.size()) * hole_card_count(question.game);
    const int live = std::popcount(question.live());
    // This check is what later lets the sampler always find enough unheld live cards. For example,
    // 3 Hold'em seats on a flop with no dead cards need 6 + 2 = 8 of 49 live cards.
    if (held + question.missing > live) {
        throw std::invalid_argument(operation_text("the seats' hole cards and the board need " +
                                                   std::to_string(held + question.missing) + " cards but only " +
                                                   std::to_string(live) + " are live"));
    }
    const CardMask blocked = question.board | question.dead;
    for (std::size_t seat = 0; seat < ranges.size(); ++seat) {
        ComboList usable = usable_combos(*ranges[seat], blocked);
        if (usable.empty()) {
            throw std::invalid_argument(
                operation_text(seat_name(seat) + "'s range is empty after the board and dead cards"));
        }
        // The flag is read from the unscaled list before usable is moved into the scaling call.
        question.any_hand.push_back(is_any_hand(usable, question.live(), question.game) ? 1 : 0);
        question.seats.push_back(with_scaled_weights(std::move(usable), seat_name(seat), MULTIWAY_OPERATION));
    }
    std::vector<const ComboList*> narrowest_first;
    for (const ComboList& seat : question.seats) narrowest_first.push_back(&seat);
    // stable_sort keeps the given seat order among seats of equal size. The pointers stay valid
    // because question.seats is not changed again before the search ends.
    std::stable_sort(narrowest_first.begin(), narrowest_first.end(),
                     [](const ComboList* a, const ComboList* b) { return a->size() < b->size(); });
    std::unordered_set<CardMask> dead_ends;
    // Each question gets a fresh set of dead ends, so no memo carries over from another board or
    // set of dead cards.
    if (!dealable(narrowest_first, 0, 0, dead_ends)) {
        throw std::invalid_argument(operation_text(
            "the seats' ranges can never be dealt together: every deal of one combo per seat shares a card"));
    }
    return question;
}

}  // namespace ruvok
