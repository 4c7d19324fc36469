/*
 * Checks and then evaluates spans of card masks. Vector forms cover as many masks as they can, and
 * a scalar loop does the rest. Large spans are split into one contiguous block per worker thread.
 * Every mask is checked before any value is written.
 */
#include "engine/eval/batch.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <string>

#include "engine/eval/evaluator.h"
#include "engine/eval/vector_batch.h"
#include "engine/workers/thread_counts.h"
#include "engine/workers/worker_threads.h"

namespace ruvok {
namespace {

void check_masks(std::span<const CardMask> masks) {
    // Vectors pass the good masks quickly; the loop finds the first bad one.
    const std::size_t good = vector_evaluation_available() ? good_masks_in_vectors(masks.data(), masks.size()) : 0;
    for (std::size_t i = good; i < masks.size(); ++i) {
        const CardMask mask = masks[i];
        const int cards = std::popcount(mask);
        // One test for both faults keeps the common path to a single branch.
        if ((mask & ~FULL_DECK_MASK) == 0 && cards >= 5 && cards <= 7) continue;
        const std::string where = "evaluate_masks: mask " + std::to_string(i);
        if ((mask & ~FULL_DECK_MASK) != 0) throw std::invalid_argument(where + " has bits above 51");
        throw std::invalid_argument(where + " holds " + std::to_string(cards) + " cards, not 5 to 7");
    }
}

void evaluate_block(std::span<const CardMask> masks, std::span<PackedHandValue> values) noexcept {
    // The vector form returns how many masks it evaluated; the scalar loop finishes the tail.
    std::size_t i =
        vector_evaluation_available() ? evaluate_masks_in_vectors(masks.data(), values.data(), masks.size()) : 0;
    for (; i < masks.size(); ++i) values[i] = evaluate_mask_unchecked(masks[i]);
}

}  // namespace

void evaluate_masks(std::span<const CardMask> masks, std::span<PackedHandValue> values, int threads) {
    if (masks.size() != values.size()) throw std::invalid_argument("evaluate_masks: masks and values differ in size");
    if (threads < 0) throw std::invalid_argument("evaluate_masks: threads must not be negative");
    check_masks(masks);
    // Never more threads than masks.
    const std::size_t workers =
        std::min(block_thread_count(masks.size(), MASKS_PER_THREAD, threads), std::max<std::size_t>(masks.size(), 1));
    if (workers == 1) {
        evaluate_block(masks, values);
        return;
    }
    // Blocks are rounded up. For example, 9 masks on 4 workers gives blocks of 3, and the fourth
    // thread starts at 9 with nothing to do.
    const std::size_t block = (masks.size() + workers - 1) / workers;
    run_worker_threads(
        "evaluate_masks", static_cast<int>(workers),
        [&](int t) {
            // Clamping keeps from within the span for threads past the end, so n comes out 0
            // instead of underflowing.
            const std::size_t from = std::min(masks.size(), static_cast<std::size_t>(t) * block);
            const std::size_t n = std::min(block, masks.size() - from);
            evaluate_block(masks.subspan(from, n), values.subspan(from, n));
        },
        launch_thread);
}

}  // namespace ruvok
