#pragma once

// Adding chunk results in chunk order, and Monte Carlo runs that may end
// early at a target precision: chunks are still computed by the
// scheduler of chunks.h, but in rounds, and their results are added in chunk
// order, so the chunk after which a run stops depends on the results alone,
// never on the thread count or on which worker finished first.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>

#include "engine/observe/observer.h"
#include "engine/workers/chunks.h"

namespace ruvok {

// Chunks each worker takes per round: enough to pay for starting the round's
// threads, few enough that little is computed past the stopping chunk.
inline constexpr std::size_t CHUNKS_PER_WORKER_ROUND = 4;

// Calls body(i) for the chunks in order of rounds of workers *
// CHUNKS_PER_WORKER_ROUND and hands each result to add(result), which
// returns true to stop, in chunk order. Returns the number of chunks added:
// all of them, or up to and including the one at which add said stop. A
// stop requested through the observer ends the run as run_chunks does.
template <class Body, class Add>
std::size_t run_chunks_until(std::size_t chunks, std::size_t workers, Body&& body, Add&& add,
                             const Observer* observer) {
    const std::size_t round = std::max<std::size_t>(1, workers) * CHUNKS_PER_WORKER_ROUND;
    for (std::size_t first = 0; first < chunks; first += round) {
        const std::size_t count = std::min(round, chunks - first);
        const auto slots = run_chunks(
            count, std::min(workers, count), [&](std::size_t i) { return body(first + i); }, observer);
        for (std::size_t i = 0; i < count; ++i) {
            if (add(*slots[i])) return first + i + 1;
        }
    }
    return chunks;
}

// Adds the chunk results into total in chunk order; a chunk without a
// result is a runtime error.
template <class Tally>
void add_chunks_in_order(std::span<const std::optional<Tally>> chunks, Tally& total) {
    for (const std::optional<Tally>& chunk : chunks) {
        if (!chunk) throw std::runtime_error("simulate_multiway: chunk result was never stored");
        total.add(*chunk);
    }
}

// The chunk results of body on that many workers added into total in chunk
// order: every chunk, or with target > 0 the chunks up to the first after
// which error(total) <= target, the observer then counting the run as done.
template <class Tally, class Body, class Error>
void add_chunks(std::size_t chunks, std::size_t workers, Body& body, Tally& total, double target, Error&& error,
                Observer* observer) {
    if (target <= 0.0) {
        const auto slots = run_chunks(chunks, workers, body, observer);
        add_chunks_in_order<Tally>(slots, total);
        return;
    }
    run_chunks_until(
        chunks, workers, body,
        [&](const Tally& chunk) {
            total.add(chunk);
            return error(total) <= target;
        },
        observer);
    if (observer != nullptr) observer->finish();
}

}  // namespace ruvok
