// eval submodule.

#include "python/bindings.h"

namespace ruvok_py {

void register_eval(py::module_& /*m*/) {}

}  // namespace ruvok_py
