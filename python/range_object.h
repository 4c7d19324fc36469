#pragma once

// The objects behind range.Combo and range.Range, shared with the
// simulation submodule, which reads a Range's handle and game.

#include <cstdint>
#include <vector>

#include "python/bindings.h"
#include "waist/ruvok.h"

namespace ruvok_py {

// A plain (mask, weight) record.
struct PyCombo {
    std::uint64_t mask = 0;
    double weight = 1.0;
};

// Owns one waist range handle (never null) and the game it reports; the
// combo list is read once and kept.
class PyRange {
public:
    PyRange(ruvok_range_t handle, PyGame game) noexcept : handle_(handle), game_(game) {}
    PyRange(const PyRange&) = delete;
    PyRange& operator=(const PyRange&) = delete;
    ~PyRange() { ruvok_range_destroy(handle_); }

    ruvok_range_t handle() const noexcept { return handle_; }
    PyGame game() const noexcept { return game_; }
    void set_game(PyGame game) noexcept { game_ = game; }

    // The stored combos, read through the waist on the first call.
    const std::vector<PyCombo>& combos();

private:
    ruvok_range_t handle_;
    PyGame game_;
    std::vector<PyCombo> cache_;
    bool cached_ = false;
};

// The waist handles of a list of ranges, in order; ValueError "<function>:
// ranges[i] is None" for a missing one.
std::vector<ruvok_range_t> range_handles(const char* function, const std::vector<const PyRange*>& ranges);

}  // namespace ruvok_py

RUVOK_REFUSE_UNINITIALISED(ruvok_py::PyCombo);
RUVOK_REFUSE_UNINITIALISED(ruvok_py::PyRange);
