#include "python/calls_in_flight.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

namespace ruvok_py {
namespace {

struct Registry {
    std::mutex mutex;
    std::condition_variable ended;
    std::size_t calls = 0;
    std::vector<ruvok_observer_t> observers;
    bool exiting = false;
    std::thread::id exit_thread;

    // Whether a thread making or ending a call at this moment stays in it.
    bool keeps_here() const { return exiting && std::this_thread::get_id() != exit_thread; }
};

// Never destroyed: threads kept in their calls still use it while the process ends.
Registry& registry() {
    static Registry* const calls = new Registry;
    return *calls;
}

// Gives up the interpreter lock and never returns, so this thread's C++
// frames are never unwound by the finalising interpreter.
[[noreturn]] void stay() {
    PyEval_SaveThread();
    for (;;) std::this_thread::sleep_for(std::chrono::hours(24));
}

void stop_calls_and_wait() {
    Registry& calls = registry();
    {
        const std::lock_guard lock(calls.mutex);
        calls.exiting = true;
        calls.exit_thread = std::this_thread::get_id();
        for (ruvok_observer_t observer : calls.observers) ruvok_observer_stop(observer);
    }
    // Stopped calls need the lock to end: each joins its worker, then stays.
    const py::gil_scoped_release release;
    std::unique_lock lock(calls.mutex);
    calls.ended.wait(lock, [&calls] { return calls.calls == 0; });
}

}  // namespace

CallInFlight::CallInFlight(ruvok_observer_t observer) : observer_(observer) {
    Registry& calls = registry();
    std::unique_lock lock(calls.mutex);
    if (calls.keeps_here()) {
        lock.unlock();
        stay();
    }
    ++calls.calls;
    if (observer_ != nullptr) calls.observers.push_back(observer_);
}

CallInFlight::~CallInFlight() {
    Registry& calls = registry();
    std::unique_lock lock(calls.mutex);
    --calls.calls;
    if (observer_ != nullptr) std::erase(calls.observers, observer_);
    const bool stays = calls.keeps_here();
    lock.unlock();
    calls.ended.notify_all();
    if (stays) stay();
}

void end_calls_at_exit() { py::module_::import("atexit").attr("register")(py::cpp_function(&stop_calls_and_wait)); }

}  // namespace ruvok_py
