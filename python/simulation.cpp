// simulation submodule: the game enumeration and the equity calculations.

#include "python/bindings.h"

namespace ruvok_py {

void register_game_type(py::module_& simulation) {
    py::enum_<PyGame>(simulation, "GameType").value("Holdem", PyGame::Holdem).value("Plo", PyGame::Plo);
}

void register_simulation(py::module_& /*simulation*/) {}

}  // namespace ruvok_py
