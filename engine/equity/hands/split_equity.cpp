/*
 * Cuts a seeded sampled equity run into ranges of chunks and merges their tallies back into one
 * result. Every entry point rebuilds the job through prepare_split, so separate calls see the same
 * checked question and chunk count. Heads-up Hold'em runs the heads-up engine, and its counts are
 * carried in EquityTally's seat-0 wins, ties and trials.
 */
#include "engine/equity/hands/split_equity.h"

#include <stdexcept>
#include <string>

#include "engine/equity/hands/heads_up.h"
#include "engine/workers/chunks.h"

namespace ruvok {
namespace {

// This choice picks the engine in equity_chunk_tallies and the finishing step in
// merge_equity_chunks.
bool heads_up(GameType game, std::size_t players) noexcept { return game == GameType::Holdem && players == 2; }

// The checked question of a split run; holes of job view seats.
struct SplitJob {
    std::vector<CardMask> seats;
    // job's holes view seats, so job is usable only while this SplitJob lives.
    EquityJob job;
    std::size_t chunks = 0;  // 0: the run is not split
};

void prepare_split(SplitJob& split, std::span<const CardMask> holes, CardMask board, const SimulationOptions& options,
                   GameType game, CardMask dead) {
    // A rejected question or an exact run returns with chunks still 0, which equity_chunk_tallies
    // then refuses as any range.
    if (!prepare_equity_job(holes, board, options, game, split.seats, split.job, 0.0, dead) || split.job.exact) return;
    if (!options.deterministic) {
        throw std::invalid_argument(
            "calculate_equity: a split run needs a seed (deterministic options), or its parts would draw different "
            "boards");
    }
    split.chunks = chunk_count(static_cast<std::uint64_t>(split.job.iterations));
}

}  // namespace

std::size_t equity_split_chunks(std::span<const CardMask> holes, CardMask board, const SimulationOptions& options,
                                GameType game, CardMask dead) {
    SplitJob split;
    prepare_split(split, holes, board, options, game, dead);
    return split.chunks;
}

std::vector<EquityTally> equity_chunk_tallies(std::span<const CardMask> holes, CardMask board,
                                              const SimulationOptions& options, GameType game, std::size_t first,
                                              std::size_t last, CardMask dead) {
    SplitJob split;
    prepare_split(split, holes, board, options, game, dead);
    // Example: with 8 chunks, [0, 8) and [3, 4) pass, while [4, 4) and [5, 9) throw.
    if (first >= last || last > split.chunks) {
        throw std::out_of_range("calculate_equity: chunks " + std::to_string(first) + " to " + std::to_string(last) +
                                " are not a non-empty range within the run's " + std::to_string(split.chunks) +
                                " chunks");
    }
    const EquityJob& job = split.job;
    return naming_worker_failures("calculate_equity", [&] {
        std::vector<EquityTally> tallies;
        tallies.reserve(last - first);
        if (heads_up(game, job.holes.size())) {
            for (const auto& chunk : heads_up_chunks(job, first, last)) {
                EquityTally& tally = tallies.emplace_back(job.holes.size());
                // Only hero wins, ties and trials are filled; the other fields stay 0 for
                // merge_equity_chunks to read back.
                tally.wins[0] = chunk->wins;
                tally.ties = chunk->ties;
                tally.trials = chunk->total;
            }
        } else {
            for (const auto& chunk : multiway_chunks(job, first, last)) tallies.push_back(*chunk);
        }
        return tallies;
    });
}

EquityResult merge_equity_chunks(std::span<const EquityTally> chunks, GameType game) {
    if (chunks.empty()) throw std::invalid_argument("merge_equity_chunks: no chunks to merge");
    const std::size_t players = chunks.front().wins.size();
    for (const EquityTally& chunk : chunks) {
        if (chunk.wins.size() != players || chunk.equity_sum.size() != players ||
            chunk.equity_sq_sum.size() != players) {
            throw std::invalid_argument("merge_equity_chunks: chunks of different player counts");
        }
    }
    if (heads_up(game, players)) {
        HeadsUpTally total;
        // Heads-up sums are integers, so their order does not change the result.
        for (const EquityTally& chunk : chunks) total.add({chunk.wins[0], chunk.ties, chunk.trials});
        return heads_up_result(total, false);
    }
    EquityTally total(players);
    // The double sums are added in the order given, which fixes their rounding; chunks passed in
    // chunk order reproduce the unsplit run.
    for (const EquityTally& chunk : chunks) total.add(chunk);
    return sampled_result(total);
}

}  // namespace ruvok
