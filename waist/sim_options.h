#pragma once

// The engine's options from the waist record, shared by the equity families.

#include "engine/equity/options.h"
#include "waist/ruvok.h"

namespace ruvok::waist {

// iterations, seed and threads copied; any non-zero deterministic is true.
inline SimulationOptions engine_options(const ruvok_sim_options_t& options) noexcept {
    SimulationOptions converted;
    converted.iterations = options.iterations;
    converted.seed = options.seed;
    converted.deterministic = options.deterministic != 0;
    converted.threads = options.threads;
    return converted;
}

}  // namespace ruvok::waist
