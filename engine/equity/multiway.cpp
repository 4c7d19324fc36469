/*
 * Computes the equity of fixed hole cards in one of two ways: exactly, from a tally over every
 * completion, or by sampling boards in seeded chunks spread over workers. prepare_equity_job
 * checks the input and fills an EquityJob, choosing exact or sampled. equity_of sends two-seat
 * Hold'em to simulate_heads_up and everything else to simulate_multiway. Sampled chunks fill
 * EquityTally sums of wins, ties and equity shares, which sampled_result turns into rates and
 * standard errors.
 */
#include "engine/equity/multiway.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/equity/board_checks.h"
#include "engine/equity/chunks.h"
#include "engine/equity/equity_paths.h"
#include "engine/equity/exact_tally.h"
#include "engine/eval/judge.h"

namespace ruvok {
namespace {

// Adds one board from the mask of seats that hold the best hand. An empty mask leaves the board
// uncounted, not even as a trial. A lone winner gets a win and a full share. k sharers get 1/k
// each and the board counts as one tie: three sharers add 1/3 to each equity sum and 1/9 to each
// square sum.
void count_board(EquityTally& tally, WinnerMask winners) noexcept {
    if (winners == 0) return;
    const int sharers = std::popcount(winners);
    if (sharers == 1) {
        const int seat = std::countr_zero(winners);
        ++tally.wins[seat];
        tally.equity_sum[seat] += 1.0;
        tally.equity_sq_sum[seat] += 1.0;
    } else {
        const double share = 1.0 / sharers;
        for (WinnerMask rest = winners; rest != 0; rest &= rest - 1) {
            const int seat = std::countr_zero(rest);
            tally.equity_sum[seat] += share;
            tally.equity_sq_sum[seat] += share * share;
        }
        ++tally.ties;
    }
    ++tally.trials;
}

// Each chunk in [first, last) gets its own sampler, whose seed depends only on the job seed and
// the chunk number, so a chunk draws the same boards whichever worker runs it.
template <class Judge>
std::vector<std::optional<EquityTally>> sampled_chunks(const EquityJob& job, Judge judge, std::size_t first,
                                                       std::size_t last) {
    const auto iterations = static_cast<std::uint64_t>(job.iterations);
    const std::size_t workers = resolve_thread_count(job.threads, job.iterations, last - first);
    return run_chunks(last - first, workers, [&](std::size_t slot) {
        const std::size_t chunk = first + slot;
        EquityTally tally(job.holes.size());
        CompletionSampler sampler(job.live, job.missing, job.board, chunk_seed(job.seed, chunk));
        for (std::uint64_t n = chunk_trials(iterations, chunk); n > 0; --n) count_board(tally, judge(sampler.next()));
        return tally;
    });
}

// Exact runs leave std_error at 0. With no completions the seats stay at zero and trials is 0.
EquityResult exact_result(const ExactTally& total) {
    EquityResult result;
    result.players.resize(total.wins.size());
    result.trials = total.trials;
    result.exact = true;
    if (total.trials == 0) return result;
    const auto trials = static_cast<double>(total.trials);
    for (std::size_t seat = 0; seat < result.players.size(); ++seat) {
        result.players[seat].winrate = static_cast<double>(total.wins[seat]) / trials;
        result.players[seat].equity = total.equity(seat);
    }
    result.chop_rate = static_cast<double>(total.ties) / trials;
    return result;
}

// Builds a message such as "calculate_equity: at most 10 players supported for", then the game
// name and "(got 11)".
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

// Loops over this tally's seats, so other must have at least as many.
void EquityTally::add(const EquityTally& other) noexcept {
    for (std::size_t seat = 0; seat < wins.size(); ++seat) {
        wins[seat] += other.wins[seat];
        equity_sum[seat] += other.equity_sum[seat];
        equity_sq_sum[seat] += other.equity_sq_sum[seat];
    }
    ties += other.ties;
    trials += other.trials;
}

// Variance is E[x²] − E[x]², floored at 0 against rounding. Four trials with two lone wins give
// equity 0.5, variance 0.25 and std_error sqrt(0.25 / 4) = 0.25.
EquityResult sampled_result(const EquityTally& total) {
    EquityResult result;
    result.players.resize(total.wins.size());
    result.trials = total.trials;
    if (total.trials == 0) return result;
    const auto trials = static_cast<double>(total.trials);
    for (std::size_t seat = 0; seat < result.players.size(); ++seat) {
        PlayerEquity& player = result.players[seat];
        player.winrate = static_cast<double>(total.wins[seat]) / trials;
        player.equity = total.equity_sum[seat] / trials;
        const double variance = total.equity_sq_sum[seat] / trials - player.equity * player.equity;
        player.std_error = std::sqrt(std::max(0.0, variance) / trials);
    }
    result.chop_rate = static_cast<double>(total.ties) / trials;
    return result;
}

std::vector<std::optional<EquityTally>> multiway_chunks(const EquityJob& job, std::size_t first, std::size_t last) {
    if (job.game == GameType::Plo) {
        return sampled_chunks(job, [&](CardMask board) { return judge_plo_mask(job.holes, board); }, first, last);
    }
    return sampled_chunks(job, [&](CardMask board) { return judge_holdem_mask(job.holes, board); }, first, last);
}

// Chunks are added in chunk order, so the floating sums do not depend on which worker finishes
// first.
EquityResult simulate_multiway(const EquityJob& job) {
    if (job.exact) return exact_result(tally_exact_boards(job));
    const auto slots = multiway_chunks(job, 0, chunk_count(static_cast<std::uint64_t>(job.iterations)));
    EquityTally total(job.holes.size());
    add_chunks_in_order<EquityTally>(slots, total);
    return sampled_result(total);
}

// Checks run in the order the header states. An empty seat list returns false and leaves job
// unfilled. A seed is resolved whenever iterations is positive, even if the run turns out exact.
bool prepare_equity_job(std::span<const CardMask> holes, CardMask board, const SimulationOptions& options,
                        GameType game, std::vector<CardMask>& seats, EquityJob& job) {
    if (options.iterations < 0) throw std::runtime_error("calculate_equity: iterations must be >= 0");
    const std::uint64_t seed = options.iterations == 0 ? 0 : resolve_seed(options);
    if (holes.empty()) return false;
    check_board(board, "calculate_equity");
    const std::size_t limit = game == GameType::Plo ? MAX_EQUITY_PLAYERS_PLO : MAX_EQUITY_PLAYERS_HOLDEM;
    if (holes.size() > limit) too_many_players(limit, game, holes.size());
    const CardMask dead = check_hole_masks(holes, board, "calculate_equity", hole_card_count(game));

    seats.assign(holes.begin(), holes.end());
    for (CardMask& seat : seats) seat &= FULL_DECK_MASK;
    job.holes = seats;
    job.board = board & FULL_DECK_MASK;
    job.live = live_cards(dead);
    job.missing = 5 - std::popcount(job.board);
    // With fewer live cards than missing ones there is no completion: an
    // exact run over nothing, which reports zero trials.
    const std::uint64_t completions = binomial(job.live.count, job.missing);
    // Two Hold'em seats on a flop leave 45 live cards and C(45, 2) = 990 completions, so 1000
    // iterations run exact.
    job.exact = options.iterations == 0 || static_cast<std::uint64_t>(options.iterations) >= completions;
    job.iterations = options.iterations;
    job.seed = seed;
    job.threads = options.threads;
    job.game = game;
    return true;
}

namespace {

EquityResult equity_of(std::span<const CardMask> holes, CardMask board, const SimulationOptions& options,
                       GameType game) {
    std::vector<CardMask> seats;
    EquityJob job;
    if (!prepare_equity_job(holes, board, options, game, seats, job)) return {};
    return game == GameType::Holdem && seats.size() == 2 ? simulate_heads_up(job) : simulate_multiway(job);
}

}  // namespace

EquityResult calculate_equity(std::span<const CardMask> holes, CardMask board, const SimulationOptions& options,
                              GameType game) {
    return naming_worker_failures("calculate_equity", [&] { return equity_of(holes, board, options, game); });
}

}  // namespace ruvok
