// Pickling and copying of every bound class, decided in one place. For
// protocols 0 and 1, and for a bare obj.__reduce__(), Python rebuilds an
// object through its first base that is not a Python class, which for a
// bound class is pybind11's own base, and that base aborts the process when
// asked for an instance. So every bound class without a reduction of its
// own gets one: for every protocol the one Python makes for protocol 2, by
// __getstate__ and __setstate__, where the class has them, and otherwise
// the TypeError Python raises for an object it cannot pickle.

#include <string>

#include "python/bindings.h"

namespace ruvok_py {
namespace {

py::tuple reduce_by_state(const py::object& self) {
    // Called through the class, self may be anything.
    const py::detail::type_info* bound = py::detail::get_type_info(Py_TYPE(self.ptr()));
    if (bound == nullptr) {
        throw py::type_error("__reduce__ needs a _ruvok object, not '" + std::string(Py_TYPE(self.ptr())->tp_name) +
                             "'");
    }
    auto* instance = reinterpret_cast<py::detail::instance*>(self.ptr());
    if (instance->get_value_and_holder(bound).value_ptr() == nullptr) throw uninitialised_error(bound->type->tp_name);
    const py::handle type = py::type::handle_of(self);
    if (!py::hasattr(type, "__setstate__")) {
        throw py::type_error("cannot pickle '" + std::string(Py_TYPE(self.ptr())->tp_name) + "' object");
    }
    return py::make_tuple(py::module_::import("copyreg").attr("__newobj__"), py::make_tuple(type),
                          self.attr("__getstate__")(), py::none(), py::none());
}

bool is_bound_class(py::handle value) {
    return py::isinstance<py::type>(value) &&
           py::detail::get_type_info(reinterpret_cast<PyTypeObject*>(value.ptr())) != nullptr;
}

void settle_classes_of(const py::module_& m) {
    for (const auto& item : py::reinterpret_borrow<py::dict>(m.attr("__dict__"))) {
        const py::handle value = item.second;
        // Card and Deck reduce to their constructor's arguments.
        if (!is_bound_class(value) || value.attr("__dict__").contains("__reduce__")) continue;
        value.attr("__reduce__") = py::cpp_function(
            reduce_by_state, py::name("__reduce__"), py::is_method(value),
            "What pickle and copy rebuild the object from: its class and its state, where the class has "
            "__getstate__ and __setstate__; TypeError where it cannot be pickled.");
    }
}

}  // namespace

void settle_pickling(py::module_& m) {
    settle_classes_of(m);
    const std::string prefix = m.attr("__name__").cast<std::string>() + ".";
    for (const auto& item : py::reinterpret_borrow<py::dict>(m.attr("__dict__"))) {
        const py::handle value = item.second;
        if (py::isinstance<py::module_>(value) && value.attr("__name__").cast<std::string>().starts_with(prefix)) {
            settle_classes_of(py::reinterpret_borrow<py::module_>(value));
        }
    }
}

}  // namespace ruvok_py
