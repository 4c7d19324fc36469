// Equity family: simulation options and multiway equity of fixed hands,
// plain and observed.

#include <algorithm>
#include <span>
#include <vector>

#include "engine/cards/game.h"
#include "engine/equity/hands/fixed_hands.h"
#include "engine/equity/options.h"
#include "waist/conventions.h"
#include "waist/internal.h"

using namespace ruvok;
using namespace ruvok::waist;

namespace {

// Copies engine options into the C struct, turning the deterministic flag into 0 or 1.
void write_options(ruvok_sim_options_t* out, const SimulationOptions& options) noexcept {
    out->seed = options.seed;
    out->iterations = options.iterations;
    out->deterministic = options.deterministic ? 1 : 0;
    out->threads = options.threads;
}

// The plain call passes no target, no observer and no dead cards; each
// passes its own name for argument messages.
int32_t equity_call(std::string_view fn, const ruvok_sim_options_t* options, int32_t num_players,
                    const uint64_t* hole_masks, int32_t game, double* out_winrate, double* out_equity,
                    double* out_std_error, int32_t players_capacity, uint64_t board_mask,
                    ruvok_equity_summary_t* out_summary, double target_std_error, Observer* observer,
                    uint64_t dead_mask = 0) noexcept {
    // check_equity_question validates the options, player count, hole masks and game before any
    // work. The plain call also passes a zero target, and a zero dead mask when none is given.
    if (const int32_t status = check_equity_question(fn, options, num_players, hole_masks, game)) return status;
    const bool any_output = out_winrate != nullptr || out_equity != nullptr || out_std_error != nullptr;
    // The capacity check applies only when a per-player array is requested, so a caller wanting
    // only the summary can pass capacity 0 and three NULLs.
    if (any_output && players_capacity < num_players)
        return argument_error(fn, "players_capacity must be >= num_players");
    // Results are written only after calculate_equity returns. A Cancelled exception raised during
    // the run becomes RUVOK_CANCELLED through guarded_call.
    return guarded_call([&] {
        const EquityResult result =
            calculate_equity(hole_span(num_players, hole_masks), board_mask, engine_options(*options),
                             static_cast<GameType>(game), target_std_error, observer, dead_mask);
        write_equity_result(result, out_winrate, out_equity, out_std_error, players_capacity, out_summary);
    });
}

}  // namespace

extern "C" {

int32_t ruvok_sim_options_exact(ruvok_sim_options_t* out_options) {
    if (out_options == nullptr) return null_argument("ruvok_sim_options_exact", "out_options");
    // Fills the struct from the engine's exact preset.
    write_options(out_options, SimulationOptions::exact());
    return RUVOK_OK;
}

int32_t ruvok_sim_options_mc_random(ruvok_sim_options_t* out_options, int32_t iterations) {
    if (out_options == nullptr) return null_argument("ruvok_sim_options_mc_random", "out_options");
    // Random-seeded Monte Carlo with the given iteration count.
    write_options(out_options, SimulationOptions::mc_random(iterations));
    return RUVOK_OK;
}

int32_t ruvok_sim_options_mc_seeded(ruvok_sim_options_t* out_options, int32_t iterations, uint64_t seed) {
    if (out_options == nullptr) return null_argument("ruvok_sim_options_mc_seeded", "out_options");
    // Monte Carlo with a fixed seed.
    write_options(out_options, SimulationOptions::mc_seeded(iterations, seed));
    return RUVOK_OK;
}

int32_t ruvok_sim_options_effective_mode(const ruvok_sim_options_t* options, int32_t* out_mode) {
    constexpr std::string_view fn = "ruvok_sim_options_effective_mode";
    if (options == nullptr) return null_argument(fn, "options");
    if (out_mode == nullptr) return null_argument(fn, "out_mode");
    *out_mode = static_cast<int32_t>(engine_options(*options).effective_mode());
    return RUVOK_OK;
}

int32_t ruvok_calculate_equity(const ruvok_sim_options_t* options, int32_t num_players, const uint64_t* hole_masks,
                               int32_t game, double* out_winrate, double* out_equity, double* out_std_error,
                               int32_t players_capacity, uint64_t board_mask, ruvok_equity_summary_t* out_summary) {
    // Target 0.0 and a null observer.
    return equity_call("ruvok_calculate_equity", options, num_players, hole_masks, game, out_winrate, out_equity,
                       out_std_error, players_capacity, board_mask, out_summary, 0.0, nullptr);
}

int32_t ruvok_calculate_equity_observed(const ruvok_sim_options_t* options, int32_t num_players,
                                        const uint64_t* hole_masks, int32_t game, double* out_winrate,
                                        double* out_equity, double* out_std_error, int32_t players_capacity,
                                        uint64_t board_mask, ruvok_equity_summary_t* out_summary,
                                        double target_std_error, ruvok_observer_t observer) {
    // Same as ruvok_calculate_equity plus a target standard error and an observer, with no dead
    // cards.
    return equity_call("ruvok_calculate_equity_observed", options, num_players, hole_masks, game, out_winrate,
                       out_equity, out_std_error, players_capacity, board_mask, out_summary, target_std_error,
                       engine_observer(observer));
}

int32_t ruvok_calculate_equity_dead(const ruvok_sim_options_t* options, int32_t num_players, const uint64_t* hole_masks,
                                    int32_t game, double* out_winrate, double* out_equity, double* out_std_error,
                                    int32_t players_capacity, uint64_t board_mask, uint64_t dead_mask,
                                    ruvok_equity_summary_t* out_summary, double target_std_error,
                                    ruvok_observer_t observer) {
    // The only entry point that passes dead_mask through to calculate_equity.
    return equity_call("ruvok_calculate_equity_dead", options, num_players, hole_masks, game, out_winrate, out_equity,
                       out_std_error, players_capacity, board_mask, out_summary, target_std_error,
                       engine_observer(observer), dead_mask);
}

}  // extern "C"
