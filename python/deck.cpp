// deck submodule.

#include "python/bindings.h"

namespace ruvok_py {

void register_deck(py::module_& /*m*/) {}

}  // namespace ruvok_py
