// The observer handle: one long call watched at a time; the observed calls
// sit beside their plain siblings in each family's file.

#include <algorithm>
#include <memory>

#include "waist/conventions.h"
#include "waist/internal.h"

using namespace ruvok::waist;

extern "C" {

int32_t ruvok_observer_create(ruvok_observer_t* out_observer) {
    if (out_observer == nullptr) return null_argument("ruvok_observer_create", "out_observer");
    *out_observer = nullptr;
    return guarded_call([&] { *out_observer = std::make_unique<ruvok_observer>().release(); });
}

int32_t ruvok_observer_progress(ruvok_observer_t observer, uint64_t* out_done, uint64_t* out_total) {
    constexpr std::string_view fn = "ruvok_observer_progress";
    if (observer == nullptr) return null_argument(fn, "observer");
    if (out_done == nullptr) return null_argument(fn, "out_done");
    if (out_total == nullptr) return null_argument(fn, "out_total");
    // Total first: a call that starts in between shows its own total, and
    // done never passes what was read as the total.
    const std::uint64_t total = observer->observer.total();
    *out_done = std::min(observer->observer.done(), total);
    *out_total = total;
    return RUVOK_OK;
}

int32_t ruvok_observer_stop(ruvok_observer_t observer) {
    if (observer == nullptr) return null_argument("ruvok_observer_stop", "observer");
    observer->observer.request_stop();
    return RUVOK_OK;
}

void ruvok_observer_destroy(ruvok_observer_t observer) { delete observer; }

}  // extern "C"
