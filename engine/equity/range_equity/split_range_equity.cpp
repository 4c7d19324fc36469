/*
 * Cuts an aggregate-only sampled run into chunks, computes the score sums of a span of chunks, and
 * merges the sums of all chunks into the whole run's result. split_chunks decides the chunk count
 * from the prepared question. range_equity_chunk_sums recomputes that count and asks the sampler
 * for the requested chunks with the resolved seed. merge_range_equity_chunks adds the sums and
 * turns their estimate into a result.
 */
#include "engine/equity/range_equity/split_range_equity.h"

#include <stdexcept>
#include <string>

#include "engine/equity/range_equity/range_question.h"
#include "engine/workers/chunks.h"

namespace ruvok {
namespace {

std::size_t split_chunks(const RangeQuestion& question, const SimulationOptions& options, RangeEquityMode mode) {
    // Per-combo mode and exact runs (iterations 0) are never split by chunks, so they report 0
    // chunks.
    if (mode != RangeEquityMode::AggregateOnly || options.iterations == 0) return 0;
    if (question.hero.empty() || question.villain.empty()) return 0;
    // Each part resolves the seed on its own, so only deterministic options make the parts draw
    // from one sequence of triples.
    if (!options.deterministic) {
        throw std::invalid_argument(
            "calculate_range_equity: a split run needs a seed (deterministic options), or its parts would draw "
            "different triples");
    }
    return chunk_count(static_cast<std::uint64_t>(options.iterations));
}

}  // namespace

std::size_t range_equity_split_chunks(const Range& hero, const Range& villain, CardMask board,
                                      const SimulationOptions& options, RangeEquityMode mode, CardMask dead) {
    // The question is prepared in per-combo mode with no target; the caller's mode matters only
    // inside split_chunks.
    return split_chunks(prepare_range_question(hero, villain, board, options, RangeEquityMode::PerCombo, 0.0, dead),
                        options, mode);
}

std::vector<ScoreSums> range_equity_chunk_sums(const Range& hero, const Range& villain, CardMask board,
                                               const SimulationOptions& options, std::size_t first, std::size_t last,
                                               CardMask dead) {
    const RangeQuestion question =
        prepare_range_question(hero, villain, board, options, RangeEquityMode::PerCombo, 0.0, dead);
    // The count is taken in aggregate-only mode, so a request made for a per-combo question still
    // gets its chunks.
    const std::size_t chunks = split_chunks(question, options, RangeEquityMode::AggregateOnly);
    // A run with 0 chunks, or a span that is empty or reversed, is out_of_range before any
    // sampling.
    if (first >= last || last > chunks) {
        throw std::out_of_range("calculate_range_equity: chunks " + std::to_string(first) + " to " +
                                std::to_string(last) + " are not a non-empty range within the run's " +
                                std::to_string(chunks) + " chunks");
    }
    return naming_worker_failures("calculate_range_equity", [&] {
        return aggregate_chunk_sums(question.hero, question.villain, question.board, options.iterations,
                                    resolve_seed(options), options.threads, question.game, first, last, question.dead);
    });
}

RangeEquityResult merge_range_equity_chunks(std::span<const ScoreSums> chunks) {
    ScoreSums total;
    // An empty span, or chunks that hold no trials, leave total.trials at 0 and are rejected.
    for (const ScoreSums& chunk : chunks) total.add(chunk);
    if (total.trials == 0) throw std::invalid_argument("merge_range_equity_chunks: no trials to merge");
    // The estimate comes from the summed chunks, so the mean and standard error are those of the
    // whole run.
    return sampled_aggregate_result(aggregate_estimate(total));
}

}  // namespace ruvok
