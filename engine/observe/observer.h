#pragma once

// Watching and stopping a long calculation from another thread. The
// calculation is given an Observer (or nullptr for none): its workers add
// the units of work they finish to a relaxed counter and look at a stop flag
// between units. A calculation that finds the flag set joins its workers and
// ends with Cancelled, never with partial figures.

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ruvok {

class Observer {
public:
    // A call begins: done 0 of total units.
    void start(std::uint64_t total) noexcept {
        done_.store(0, std::memory_order_relaxed);
        total_.store(total, std::memory_order_relaxed);
    }
    void add_done(std::uint64_t units) noexcept { done_.fetch_add(units, std::memory_order_relaxed); }
    // A call that reached its goal before doing every unit (a target precision) is done.
    void finish() noexcept { done_.store(total_.load(std::memory_order_relaxed), std::memory_order_relaxed); }

    std::uint64_t done() const noexcept { return done_.load(std::memory_order_relaxed); }
    std::uint64_t total() const noexcept { return total_.load(std::memory_order_relaxed); }

    // From any thread; the calculation notices at its next look.
    void request_stop() noexcept { stop_.store(true, std::memory_order_relaxed); }
    bool stop_requested() const noexcept { return stop_.load(std::memory_order_relaxed); }

private:
    std::atomic<std::uint64_t> done_{0};
    std::atomic<std::uint64_t> total_{0};
    std::atomic<bool> stop_{false};
};

// The same operations on an observer that may be absent.
inline void start_progress(Observer* observer, std::uint64_t total) noexcept {
    if (observer != nullptr) observer->start(total);
}
inline void add_done(Observer* observer, std::uint64_t units) noexcept {
    if (observer != nullptr) observer->add_done(units);
}
inline bool stop_requested(const Observer* observer) noexcept {
    return observer != nullptr && observer->stop_requested();
}

// Thrown inside a calculation that found the stop flag set; the calculation's
// entry point turns it into Cancelled with its own name (see naming_cancellation).
struct StopRequested {};

inline void stop_if_requested(const Observer* observer) {
    if (stop_requested(observer)) throw StopRequested{};
}

// The end of a unit of work: StopRequested when a stop was requested
// (the unit may have been cut short), else its units counted as done.
inline void unit_done(Observer* observer, std::uint64_t units) {
    stop_if_requested(observer);
    add_done(observer, units);
}

// Loop passes between two looks at the stop flag inside one unit of work
// that may take long (a Monte Carlo chunk, a tile of boards).
inline constexpr std::uint64_t STOP_CHECK_STEPS = 4096;

// A calculation that was stopped: what() is "<operation>: cancelled".
class Cancelled : public std::runtime_error {
public:
    explicit Cancelled(std::string_view operation) : std::runtime_error(std::string(operation) + ": cancelled") {}
};

// calculation() with a stop turned into Cancelled(operation).
template <class Calculation>
auto naming_cancellation(std::string_view operation, Calculation&& calculation) {
    try {
        return calculation();
    } catch (const StopRequested&) {
        throw Cancelled(operation);
    }
}

}  // namespace ruvok
