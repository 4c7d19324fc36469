#pragma once

// The Monte Carlo scheduler: a run is cut into chunks of CHUNK_TRIALS
// trials, each with its own random stream, claimed by worker threads and
// merged by the caller in chunk order, so a seeded run gives the same bits
// whatever the thread count.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/observe/observer.h"
#include "engine/random/generator.h"
#include "engine/workers/worker_threads.h"

namespace ruvok {

inline constexpr std::uint64_t CHUNK_TRIALS = 65536;

// Number of chunks of a run of trials (0 for none).
constexpr std::size_t chunk_count(std::uint64_t trials) noexcept {
    return static_cast<std::size_t>((trials + CHUNK_TRIALS - 1) / CHUNK_TRIALS);
}

// Trials of chunk index: CHUNK_TRIALS for all but a shorter last chunk.
constexpr std::uint64_t chunk_trials(std::uint64_t trials, std::size_t index) noexcept {
    return std::min(CHUNK_TRIALS, trials - static_cast<std::uint64_t>(index) * CHUNK_TRIALS);
}

// Seed of chunk index: the base itself for chunk 0, else a SplitMix64 output.
constexpr std::uint64_t chunk_seed(std::uint64_t base, std::size_t index) noexcept {
    if (index == 0) return base;
    return splitmix_mix(base + (static_cast<std::uint64_t>(index) + 1) * SPLITMIX_INCREMENT);
}

// run_chunks with the way threads are started made explicit:
// start_thread(work) must return a std::thread running work() or throw.
template <class Body, class StartThread>
auto run_chunks_with(std::size_t chunks, std::size_t workers, Body& body, StartThread&& start_thread,
                     const Observer* observer = nullptr)
    -> std::vector<std::optional<std::invoke_result_t<Body&, std::size_t>>> {
    using Result = std::invoke_result_t<Body&, std::size_t>;
    std::vector<std::optional<Result>> slots(chunks);
    if (workers <= 1) {
        for (std::size_t i = 0; i < chunks; ++i) {
            stop_if_requested(observer);
            slots[i].emplace(body(i));
        }
        return slots;
    }
    std::vector<std::exception_ptr> errors(chunks);
    std::atomic<std::size_t> next_chunk{0};
    auto work = [&]() noexcept {
        for (;;) {
            // A stopped run leaves the remaining chunks unclaimed.
            if (stop_requested(observer)) return;
            const std::size_t i = next_chunk.fetch_add(1);
            if (i >= chunks) return;
            try {
                slots[i].emplace(body(i));
            } catch (...) {
                // This worker stops; the others drain the counter.
                errors[i] = std::current_exception();
                return;
            }
        }
    };
    {
        JoiningThreads threads(workers);
        for (std::size_t w = 0; w < workers; ++w) threads.add(start_thread(work));
    }
    for (const std::exception_ptr& error : errors) {
        if (error) std::rethrow_exception(error);
    }
    for (const auto& slot : slots) {
        if (!slot) throw StopRequested{};
    }
    return slots;
}

// Calls body(i) once for every chunk i in [0, chunks) on that many workers
// (on the calling thread when workers <= 1) and returns the results by
// chunk index. The failure of the lowest failing chunk is rethrown after
// every thread has been joined; a thread that cannot be started gives a
// WorkerStartError. With an observer whose stop is requested, no further
// chunk starts and StopRequested is thrown once every thread is joined.
template <class Body>
auto run_chunks(std::size_t chunks, std::size_t workers, Body&& body, const Observer* observer = nullptr) {
    return run_chunks_with(chunks, workers, body,
                           reporting_refusals([](auto& work) { return launch_thread(std::ref(work)); }), observer);
}

}  // namespace ruvok
