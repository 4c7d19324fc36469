#pragma once

// Calls that leave the interpreter lock, counted so that interpreter exit can
// end them cleanly. At exit Python ends a daemon thread when it next takes the
// lock; inside C++ that happens in a destructor taking the lock back, and the
// process dies in std::terminate. So exit, before it gets there, asks every
// watched call to stop and waits until every counted call has ended; a thread
// other than the exiting one then stays inside its call for good, without the
// lock, instead of taking the lock back.

#include "python/bindings.h"
#include "waist/ruvok.h"

namespace ruvok_py {

// Made and ended with the interpreter lock held, around every part of a
// call that releases it; observer, when not null, is stopped at exit. At
// exit, a thread other than the exiting one that makes or ends one never
// comes back.
class CallInFlight {
public:
    explicit CallInFlight(ruvok_observer_t observer = nullptr);
    CallInFlight(const CallInFlight&) = delete;
    CallInFlight& operator=(const CallInFlight&) = delete;
    ~CallInFlight();

private:
    ruvok_observer_t observer_;
};

// Registers with atexit the hook that stops the calls in flight and waits for them.
void end_calls_at_exit();

}  // namespace ruvok_py
