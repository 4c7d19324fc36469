#pragma once

// engine/equity/: the core every equity entrance shares (these options, board
// completions and checks, trial blocks); the entrances live in hands/,
// range_equity/ and matchups/, which include the core, never the reverse.
// The core uses cards/, eval/, observe/ and random/; threads come from
// workers/.

#include <cstdint>
#include <string_view>

namespace ruvok {

// How a calculation with given options is meant to run; derived, never stored.
enum class SimulationMode : std::int32_t { Exact = 0, MonteCarloRandom = 1, MonteCarloSeeded = 2 };

// The options every equity calculation takes. A default record asks for
// exact enumeration with automatic threads.
struct SimulationOptions {
    std::int32_t iterations = 0;  // Monte Carlo trials; 0 = exact; negative is rejected by the calculations
    std::uint64_t seed = 0;       // used when deterministic is set
    bool deterministic = false;   // false: a fresh seed from the random device per calculation
    std::int32_t threads = 0;     // 0 = automatic, negative = one thread

    // Exact enumeration.
    static constexpr SimulationOptions exact() noexcept { return {}; }
    // Monte Carlo with a fresh seed per calculation; iterations is not checked.
    static constexpr SimulationOptions mc_random(std::int32_t iterations) noexcept { return {iterations, 0, false, 0}; }
    // Reproducible Monte Carlo from seed; iterations is not checked.
    static constexpr SimulationOptions mc_seeded(std::int32_t iterations, std::uint64_t seed) noexcept {
        return {iterations, seed, true, 0};
    }

    // Exact for iterations <= 0, else seeded or random by deterministic.
    constexpr SimulationMode effective_mode() const noexcept {
        if (iterations <= 0) return SimulationMode::Exact;
        return deterministic ? SimulationMode::MonteCarloSeeded : SimulationMode::MonteCarloRandom;
    }
};

// Throws invalid_argument "<operation>: target_std_error must be a number >= 0"
// or, for a positive target with iterations 0, "<operation>: target_std_error
// needs Monte Carlo iterations (iterations > 0)".
void check_target_std_error(double target_std_error, const SimulationOptions& options, std::string_view operation);

// The seed itself for deterministic options, otherwise 64 fresh bits from
// the random device (first draw in the high half).
std::uint64_t resolve_seed(const SimulationOptions& options);

}  // namespace ruvok
