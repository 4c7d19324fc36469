#pragma once

// Shared declarations of the _ruvok extension module. Bindings convert
// Python values, call the waist and convert back; they never include the
// engine.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>

#include "python/initialised.h"

namespace ruvok_py {

namespace py = pybind11;

// The object behind a Python Card: a card id 0..51 or 255.
struct PyCard {
    std::uint8_t id = 255;
};

// The value behind simulation.GameType; it crosses the waist as an int32.
enum class PyGame : std::int32_t { Holdem = 0, Plo = 1 };

// The game's name in messages: "PLO" or "Hold'em".
constexpr const char* game_name(PyGame game) noexcept { return game == PyGame::Plo ? "PLO" : "Hold'em"; }

// Submodule builders, called by the module body in this order.
void register_card(py::module_& m);
void register_deck(py::module_& m);
void register_game_type(py::module_& simulation);
void register_eval(py::module_& m);
void register_range(py::module_& m);
void register_simulation(py::module_& simulation);
void register_utils(py::module_& m);
void register_canonicalize(py::module_& m);
void register_split(py::module_& m);
void register_breakdown(py::module_& m);

// Gives every bound class of m and its submodules that has no reduction of
// its own the one of python/pickling.cpp; called once every class is bound.
void settle_pickling(py::module_& m);

}  // namespace ruvok_py

RUVOK_REFUSE_UNINITIALISED(ruvok_py::PyCard);
RUVOK_REFUSE_UNINITIALISED_ENUM(ruvok_py::PyGame);
