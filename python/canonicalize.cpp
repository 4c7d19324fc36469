// canonicalize submodule.

#include "python/bindings.h"

namespace ruvok_py {

void register_canonicalize(py::module_& /*m*/) {}

}  // namespace ruvok_py
