// range submodule.

#include "python/bindings.h"

namespace ruvok_py {

void register_range(py::module_& /*m*/) {}

}  // namespace ruvok_py
