#pragma once

// What several waist families share beyond the conventions: the objects
// behind the handles that cross families, the engine's options from the
// waist record, and the checks and result copying of fixed-hands equity.

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>

#include "engine/equity/hands/fixed_hands.h"
#include "engine/equity/options.h"
#include "engine/equity/range_equity/range_equity.h"
#include "engine/observe/observer.h"
#include "engine/range/range.h"
#include "waist/conventions.h"
#include "waist/ruvok.h"

struct ruvok_range {
    ruvok::Range range;
};

struct ruvok_range_equity_result {
    ruvok::RangeEquityResult result;
};

struct ruvok_observer {
    ruvok::Observer observer;
};

namespace ruvok::waist {

// The engine's observer of an observed call; NULL watches nothing.
inline Observer* engine_observer(ruvok_observer_t observer) noexcept {
    return observer == nullptr ? nullptr : &observer->observer;
}

// iterations, seed and threads copied; any non-zero deterministic is true.
inline SimulationOptions engine_options(const ruvok_sim_options_t& options) noexcept {
    SimulationOptions converted;
    converted.iterations = options.iterations;
    converted.seed = options.seed;
    converted.deterministic = options.deterministic != 0;
    converted.threads = options.threads;
    return converted;
}

// Checks options, num_players >= 0, hole_masks when num_players > 0 and game 0 or 1.
inline int32_t check_equity_question(std::string_view function, const ruvok_sim_options_t* options, int32_t num_players,
                                     const uint64_t* hole_masks, int32_t game) noexcept {
    if (options == nullptr) return null_argument(function, "options");
    if (num_players < 0) return argument_error(function, "num_players must not be negative");
    if (num_players > 0 && hole_masks == nullptr) {
        return argument_error(function, "hole_masks must not be NULL when num_players > 0");
    }
    if (game != 0 && game != 1) return argument_error(function, "unknown game");
    return RUVOK_OK;
}

// The hole masks of a checked question.
inline std::span<const uint64_t> hole_span(int32_t num_players, const uint64_t* hole_masks) noexcept {
    return {hole_masks, num_players > 0 ? static_cast<std::size_t>(num_players) : 0};
}

// Each player's figure into every non-null array, up to players_capacity
// entries, and the summary when out_summary is non-null.
inline void write_equity_result(const EquityResult& result, double* out_winrate, double* out_equity,
                                double* out_std_error, int32_t players_capacity,
                                ruvok_equity_summary_t* out_summary) noexcept {
    const std::size_t written =
        std::min(static_cast<std::size_t>(std::max(players_capacity, 0)), result.players.size());
    for (std::size_t i = 0; i < written; ++i) {
        if (out_winrate != nullptr) out_winrate[i] = result.players[i].winrate;
        if (out_equity != nullptr) out_equity[i] = result.players[i].equity;
        if (out_std_error != nullptr) out_std_error[i] = result.players[i].std_error;
    }
    if (out_summary != nullptr) {
        out_summary->chop_rate = result.chop_rate;
        out_summary->trials = result.trials;
        out_summary->exact = result.exact ? 1 : 0;
    }
}

}  // namespace ruvok::waist
