#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace ruvok {

// Starts a thread running a task; tests substitute one that fails.
using ThreadLauncher = std::function<std::thread(std::function<void()>)>;

// The launcher that simply starts a std::thread.
inline std::thread launch_thread(std::function<void()> task) { return std::thread(std::move(task)); }

// Runs task(0) .. task(count - 1) on one thread each and joins them in order.
// If a thread cannot be started, the threads already running are joined and a
// runtime_error "<operation>: could not start worker thread: <reason>" is
// thrown. Tasks must not throw.
template <class Task>
void run_worker_threads(std::string_view operation, int count, const Task& task, const ThreadLauncher& launch) {
    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(count));
    // Joins whatever was started, on the normal path and while unwinding.
    struct JoinAll {
        std::vector<std::thread>& threads;
        ~JoinAll() {
            for (std::thread& thread : threads)
                if (thread.joinable()) thread.join();
        }
    } join_all{workers};
    try {
        for (int t = 0; t < count; ++t) workers.push_back(launch([&task, t] { task(t); }));
    } catch (const std::system_error& e) {
        throw std::runtime_error(std::string(operation) + ": could not start worker thread: " + e.what());
    }
}

}  // namespace ruvok
