/*
 * Public entry point for multiway range equity. It prepares and checks the question, then runs
 * either the exact enumeration (when iterations is 0) or the sampled run with a resolved seed.
 * Both tallies become figures through multiway_result. The whole body runs inside wrappers that
 * attach the operation name to cancellation and to worker failures.
 */
#include "engine/equity/multiway_ranges/multiway_ranges.h"

#include "engine/equity/multiway_ranges/exact_deals.h"
#include "engine/equity/multiway_ranges/multiway_question.h"
#include "engine/equity/multiway_ranges/sampled_deals.h"
#include "engine/workers/worker_threads.h"

namespace ruvok {

MultiwayRangeResult calculate_multiway_range_equity(std::span<const Range* const> ranges, CardMask board, CardMask dead,
                                                    const SimulationOptions& options, double target_std_error,
                                                    Observer* observer) {
    return naming_cancellation(MULTIWAY_OPERATION, [&] {
        return naming_worker_failures(MULTIWAY_OPERATION, [&] {
            const MultiwayQuestion question = prepare_multiway_question(ranges, board, dead, options, target_std_error);
            // Exact runs ignore target_std_error, and their result reports every standard error as
            // 0.
            if (options.iterations == 0) {
                return multiway_result(exact_multiway_tally(question, options.threads, observer), true);
            }
            // resolve_seed picks the seed, so every chunk of this run draws from streams derived
            // from it.
            const MultiwayTally total = sampled_multiway_tally(question, options.iterations, resolve_seed(options),
                                                               options.threads, target_std_error, observer);
            return multiway_result(total, false);
        });
    });
}

}  // namespace ruvok
