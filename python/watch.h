#pragma once

// Long waist calls made so that Ctrl-C and a progress callable reach them.
// Signal handlers run only on the main thread and only when the interpreter
// gets to them, so a long call runs on a worker thread while the calling
// thread waits in short steps and looks for signals in between.

#include <cstdint>
#include <functional>
#include <optional>

#include <pybind11/functional.h>

#include "python/bindings.h"
#include "waist/ruvok.h"

namespace ruvok_py {

// progress(done, total), both in the call's own work units.
using ProgressCallback = std::function<void(std::uint64_t, std::uint64_t)>;

// A waist call given an observer (null when none is needed); it runs
// without the interpreter lock, so it touches no Python object.
using ObservedCall = std::function<std::int32_t(ruvok_observer_t)>;

// Estimated work (roughly evaluator calls) from which a call is watched.
// Below it a call takes some 15 ms at most, so Ctrl-C is answered at its
// end well within the half second, and the thread that watching needs
// (tens of microseconds) would cost more than an interruption is worth.
inline constexpr double WATCH_MIN_WORK = 1e6;

// A PLO hand's value costs about this many Hold'em evaluations.
inline constexpr double PLO_EVALUATION_COST = 60;

// Runs call with the interpreter lock released, then raises for a failing
// status with the call's message. With watch set the call runs on a worker
// thread while this thread wakes every 50 ms to run the signal handlers and,
// at most ten times a second, progress while work remains; whatever either
// raises (KeyboardInterrupt for Ctrl-C) stops the call, waits for its worker
// and propagates. Without watch the call runs on this thread. After success,
// progress is called once more with the final counts (done == total).
void run_observed(const ObservedCall& call, bool watch, const std::optional<ProgressCallback>& progress);

// n choose k as a double, 0 when k is outside 0..n; for work estimates.
double choose(int n, int k) noexcept;

}  // namespace ruvok_py
