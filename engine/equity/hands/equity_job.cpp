/*
 * Validates an equity question and turns it into a job for the engines. The inputs are checked in
 * a fixed order. The seats are copied into the caller's vector, and the job's hole span views that
 * copy, so the vector must outlive the job. The run is made exact when the requested samples would
 * cover every completion anyway.
 */
#include "engine/equity/hands/equity_job.h"

#include <bit>
#include <stdexcept>
#include <string>

#include "engine/equity/board_checks.h"
#include "engine/equity/hands/equity_result.h"

namespace ruvok {
namespace {

[[noreturn]] void too_many_players(std::size_t limit, GameType game, std::size_t players) {
    std::string message = "calculate_equity: at most ";
    message += std::to_string(limit);
    message += " players supported for ";
    message += game_name(game);
    message += " (got ";
    message += std::to_string(players);
    message += ")";
    throw std::invalid_argument(message);
}

}  // namespace

bool prepare_equity_job(std::span<const CardMask> holes, CardMask board, const SimulationOptions& options,
                        GameType game, std::vector<CardMask>& seats, EquityJob& job, double target_std_error,
                        CardMask dead) {
    if (options.iterations < 0) throw std::runtime_error("calculate_equity: iterations must be >= 0");
    check_target_std_error(target_std_error, options, "calculate_equity");
    // Iterations of 0 always mean an exact run, so no seed is resolved and it stays 0.
    const std::uint64_t seed = options.iterations == 0 ? 0 : resolve_seed(options);
    if (holes.empty()) return false;
    check_board(board, "calculate_equity");
    const std::size_t limit = max_players(game);
    if (holes.size() > limit) too_many_players(limit, game, holes.size());
    const CardMask held = check_hole_masks(holes, board, "calculate_equity", hole_card_count(game));
    // Dead cards are checked last, once the board and holes have passed their own checks.
    check_dead_cards(dead, board, holes, "calculate_equity");

    seats.assign(holes.begin(), holes.end());
    for (CardMask& seat : seats) seat &= FULL_DECK_MASK;
    job.holes = seats;
    job.board = board & FULL_DECK_MASK;
    job.dead = dead & FULL_DECK_MASK;
    job.live = live_cards(held | job.dead);
    // For example, a three-card flop leaves 2 cards missing.
    job.missing = 5 - std::popcount(job.board);
    // With fewer live cards than missing ones there is no completion: an
    // exact run over nothing, which reports zero trials.
    const std::uint64_t completions = binomial(job.live.count, job.missing);
    // For example, two Hold'em seats on a flop leave 45 live cards, so C(45,2)=990, and a request
    // for 1000 iterations runs exactly.
    job.exact = options.iterations == 0 || static_cast<std::uint64_t>(options.iterations) >= completions;
    job.iterations = options.iterations;
    job.seed = seed;
    job.threads = options.threads;
    job.game = game;
    job.target_std_error = target_std_error;
    return true;
}

}  // namespace ruvok
