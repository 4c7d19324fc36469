#pragma once

// engine/workers/: every worker thread of the engine starts here. This file
// is the one way a thread is started (through a launcher that tests replace),
// joined and, when the system refuses it, reported; beside it the worker
// counts (thread_counts.h) and the Monte Carlo chunk scheduler (chunks.h,
// chunks_until.h). The folder uses only the standard library, observe/ (stop
// requests) and random/ (chunk seeds); eval/, canonical/ and equity/ take
// their threads and worker counts from it, never from each other.

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace ruvok {

// Starts a thread running a task; tests substitute one that fails.
using ThreadLauncher = std::function<std::thread(std::function<void()>)>;

// The launcher that simply starts a std::thread.
inline std::thread launch_thread(std::function<void()> task) { return std::thread(std::move(task)); }

// Threads that are joined when the group goes away, whatever happened.
class JoiningThreads {
public:
    explicit JoiningThreads(std::size_t capacity) { threads_.reserve(capacity); }
    JoiningThreads(const JoiningThreads&) = delete;
    JoiningThreads& operator=(const JoiningThreads&) = delete;
    ~JoiningThreads() {
        for (std::thread& thread : threads_) {
            if (thread.joinable()) thread.join();
        }
    }

    // Reserved room means adding never reallocates, so a started thread is never lost.
    void add(std::thread thread) noexcept { threads_.push_back(std::move(thread)); }

private:
    std::vector<std::thread> threads_;
};

// A worker thread the system refused to start; the calculation that asked
// for it puts its name in front (see naming_worker_failures).
class WorkerStartError : public std::runtime_error {
public:
    explicit WorkerStartError(const std::system_error& cause)
        : std::runtime_error(std::string("could not start worker thread: ") + cause.what()) {}
};

// start_thread with a refusal (std::system_error) reported as WorkerStartError.
template <class StartThread>
auto reporting_refusals(StartThread start_thread) {
    return [start_thread](auto&& work) {
        try {
            return start_thread(std::forward<decltype(work)>(work));
        } catch (const std::system_error& e) {
            throw WorkerStartError(e);
        }
    };
}

// calculation() with a WorkerStartError turned into runtime_error
// "<operation>: could not start worker thread: <reason>".
template <class Calculation>
auto naming_worker_failures(std::string_view operation, Calculation&& calculation) {
    try {
        return calculation();
    } catch (const WorkerStartError& e) {
        throw std::runtime_error(std::string(operation) + ": " + e.what());
    }
}

// Runs task(0) .. task(count - 1) on one thread each and joins them all.
// If a thread cannot be started, the threads already running are joined and a
// runtime_error "<operation>: could not start worker thread: <reason>" is
// thrown. Tasks must not throw.
template <class Task>
void run_worker_threads(std::string_view operation, int count, const Task& task, const ThreadLauncher& launch) {
    naming_worker_failures(operation, [&] {
        JoiningThreads threads(static_cast<std::size_t>(count));
        const auto start = reporting_refusals(std::cref(launch));
        for (int t = 0; t < count; ++t) threads.add(start([&task, t] { task(t); }));
    });
}

}  // namespace ruvok
