/*
 * Answers fixed-hand equity questions. Each entry point prepares a checked job, then sends
 * two-seat Hold'em to the heads-up engine and every other case to the general one. Cancellation
 * and worker failures are reported under the calculate_equity name.
 */
#include "engine/equity/hands/fixed_hands.h"

#include <vector>

#include "engine/equity/hands/equity_job.h"
#include "engine/equity/hands/heads_up.h"
#include "engine/equity/hands/multiway.h"
#include "engine/workers/chunks.h"

namespace ruvok {
namespace {

// The heads-up engine where it applies, the general one everywhere else.
EquityResult equity_of(std::span<const CardMask> holes, CardMask board, const SimulationOptions& options, GameType game,
                       double target_std_error, Observer* observer, CardMask dead) {
    std::vector<CardMask> seats;
    EquityJob job;
    // An empty holes list yields a default result with no players, zero trials and exact set to
    // false.
    if (!prepare_equity_job(holes, board, options, game, seats, job, target_std_error, dead)) return {};
    job.observer = observer;
    return game == GameType::Holdem && seats.size() == 2 ? simulate_heads_up(job) : simulate_multiway(job);
}

}  // namespace

EquityResult calculate_equity(std::span<const CardMask> holes, CardMask board, const SimulationOptions& options,
                              GameType game) {
    // This runs with no target precision, no observer, and no dead cards.
    return calculate_equity(holes, board, options, game, 0.0, nullptr);
}

EquityResult calculate_equity(std::span<const CardMask> holes, CardMask board, const SimulationOptions& options,
                              GameType game, double target_std_error, Observer* observer, CardMask dead) {
    return naming_cancellation("calculate_equity", [&] {
        return naming_worker_failures("calculate_equity", [&] {
            return equity_of(holes, board, options, game, target_std_error, observer, dead);
        });
    });
}

}  // namespace ruvok
