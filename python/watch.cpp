#include "python/watch.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "python/calls_in_flight.h"
#include "python/errors.h"

namespace ruvok_py {
namespace {

constexpr auto WAKE_INTERVAL = std::chrono::milliseconds(50);
constexpr auto PROGRESS_INTERVAL = std::chrono::milliseconds(100);

struct ObserverDeleter {
    void operator()(ruvok_observer* observer) const noexcept { ruvok_observer_destroy(observer); }
};
using ObserverHandle = std::unique_ptr<ruvok_observer, ObserverDeleter>;

ObserverHandle new_observer() {
    ruvok_observer_t raw = nullptr;
    check_status(ruvok_observer_create(&raw));
    return ObserverHandle(raw);
}

// The status of a call made on another thread, with its last error, which
// belongs to that thread.
struct Outcome {
    std::int32_t status = 0;
    std::string error;
};

// The worker thread of one watched call. However the wait ends, the call is
// asked to stop and joined (without the interpreter lock) before the
// thread's state goes away.
class CallThread {
public:
    CallThread(const ObservedCall& call, ruvok_observer_t observer)
        : observer_(observer), thread_([this, &call] { run(call); }) {}
    CallThread(const CallThread&) = delete;
    CallThread& operator=(const CallThread&) = delete;
    ~CallThread() {
        if (!thread_.joinable()) return;
        ruvok_observer_stop(observer_);
        py::gil_scoped_release release;
        thread_.join();
    }

    // Waits up to the interval without the interpreter lock; true once the call has ended.
    bool wait(std::chrono::milliseconds interval) {
        py::gil_scoped_release release;
        std::unique_lock lock(mutex_);
        return ended_.wait_for(lock, interval, [this] { return ended_flag_; });
    }

    // The outcome of an ended call.
    Outcome join() {
        {
            py::gil_scoped_release release;
            thread_.join();
        }
        return std::move(outcome_);
    }

private:
    void run(const ObservedCall& call) noexcept {
        Outcome outcome;
        try {
            // Copying the result out may allocate, and so fail, on this thread.
            try {
                outcome.status = call(observer_);
                if (outcome.status != 0) outcome.error = ruvok_last_error();
            } catch (const std::bad_alloc&) {
                outcome = {RUVOK_OUT_OF_MEMORY, "out of memory"};
            } catch (const std::exception& e) {
                outcome = {RUVOK_FAILURE, e.what()};
            }
        } catch (...) {
            // Without memory even for the text, the status still tells the kind of failure.
            if (outcome.status == 0) outcome.status = RUVOK_FAILURE;
        }
        {
            std::lock_guard lock(mutex_);
            outcome_ = std::move(outcome);
            ended_flag_ = true;
        }
        ended_.notify_one();
    }

    ruvok_observer_t observer_;
    std::mutex mutex_;
    std::condition_variable ended_;
    bool ended_flag_ = false;
    Outcome outcome_;
    // Last, so that it starts once everything it uses exists.
    std::thread thread_;
};

std::pair<std::uint64_t, std::uint64_t> progress_of(ruvok_observer_t observer) {
    std::pair<std::uint64_t, std::uint64_t> counts;
    check_status(ruvok_observer_progress(observer, &counts.first, &counts.second));
    return counts;
}

Outcome watch_call(const ObservedCall& call, ruvok_observer_t observer,
                   const std::optional<ProgressCallback>& progress) {
    CallThread worker(call, observer);
    auto last_report = std::chrono::steady_clock::now();
    while (!worker.wait(WAKE_INTERVAL)) {
        if (PyErr_CheckSignals() != 0) throw py::error_already_set();
        const auto now = std::chrono::steady_clock::now();
        if (progress && now - last_report >= PROGRESS_INTERVAL) {
            last_report = now;
            // Reaching the total is reported once, after the call.
            const auto [done, total] = progress_of(observer);
            if (done < total) (*progress)(done, total);
        }
    }
    return worker.join();
}

}  // namespace

void run_observed(const ObservedCall& call, bool watch, const std::optional<ProgressCallback>& progress) {
    const ObserverHandle observer = watch || progress ? new_observer() : nullptr;
    const CallInFlight in_flight(observer.get());
    if (watch) {
        const Outcome outcome = watch_call(call, observer.get(), progress);
        if (outcome.status != 0) raise_for_status(outcome.status, outcome.error.c_str());
    } else {
        std::int32_t status = 0;
        {
            py::gil_scoped_release release;
            status = call(observer.get());
        }
        // The last error belongs to this thread, which made the call.
        check_status(status);
    }
    if (progress) {
        const auto [done, total] = progress_of(observer.get());
        (*progress)(done, total);
    }
}

double choose(int n, int k) noexcept {
    if (k < 0 || k > n) return 0.0;
    double value = 1.0;
    for (int i = 1; i <= k; ++i) value = value * (n - k + i) / i;
    return value;
}

}  // namespace ruvok_py
