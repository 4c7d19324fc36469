// The _ruvok extension module: attributes and submodules in a fixed order.

#include "python/bindings.h"
#include "python/calls_in_flight.h"
#include "python/errors.h"

namespace py = pybind11;
using namespace ruvok_py;

// The submodule order matters where one submodule's bindings take or return another's types, and
// settle_pickling has to see every bound class, so it runs last.
PYBIND11_MODULE(_ruvok, m) {
    m.doc() = "Ruvok (experimental Python binding for the modern C++ API).";
    m.attr("__version__") = RUVOK_VERSION;
    translate_std_errors();
    end_calls_at_exit();

    py::module_ card = m.def_submodule("card", "Card primitives");
    register_card(card);
    py::module_ deck = m.def_submodule("deck", "Deck operations");
    register_deck(deck);
    // GameType comes first because eval and range take and return it.
    py::module_ simulation = m.def_submodule("simulation", "Equity simulation");
    register_game_type(simulation);
    py::module_ eval = m.def_submodule("eval", "Hand evaluation");
    register_eval(eval);
    py::module_ range = m.def_submodule("range", "Range parsing");
    register_range(range);
    // The rest of simulation is filled only now, after range, whose Range its equity functions
    // take.
    register_simulation(simulation);
    py::module_ utils = m.def_submodule("utils", "Mask utilities");
    register_utils(utils);
    py::module_ canonicalize = m.def_submodule("canonicalize", "Suit canonicalization");
    register_canonicalize(canonicalize);
    py::module_ split = m.def_submodule("split", "Split calculations: chunk ranges run anywhere, merged bit for bit");
    register_split(split);
    py::module_ breakdown = m.def_submodule("breakdown", "Range breakdown: made hands and draws of a range on a board");
    register_breakdown(breakdown);
    // It walks this module's dict and each submodule whose name starts with this module's name and
    // a dot, adding __reduce__ to the bound classes found there; a class registered after this
    // call would get none.
    settle_pickling(m);
}
