#pragma once

// Bound objects that __init__ never ran on. cls.__new__(cls) makes a Python
// object whose C++ value was never constructed, and pybind11 would hand raw
// storage, allocated then, to the first method called on it (a deck's
// handle read from garbage, then dereferenced). Every bound class loads
// through this caster, which refuses such an object with a TypeError.

#include <string>
#include <type_traits>
#include <utility>

#include <pybind11/pybind11.h>

namespace ruvok_py {

// The TypeError for an object of the bound type type_name made without __init__.
inline pybind11::type_error uninitialised_error(const char* type_name) {
    return pybind11::type_error(std::string(type_name) + " object is not initialised: it was made without __init__");
}

template <class T>
class initialised_caster : public pybind11::detail::type_caster_base<T> {
public:
    bool load(pybind11::handle src, bool convert) {
        return this->template load_impl<initialised_caster<T>>(src, convert);
    }

    // load_impl calls this for an object of the bound type or a Python
    // subclass. Its value pointer is null until a constructor, setstate or a
    // cast from C++ sets it (objects that refer to another's value have no
    // holder of their own, so the holder cannot tell).
    void load_value(pybind11::detail::value_and_holder&& v_h) {
        if (v_h.value_ptr() == nullptr) {
            throw uninitialised_error(this->typeinfo->type->tp_name);
        }
        pybind11::detail::type_caster_base<T>::load_value(std::move(v_h));
    }
};

}  // namespace ruvok_py

// Declared at global scope right after the bound type, before any binding uses it.
#define RUVOK_REFUSE_UNINITIALISED(T) \
    template <>                       \
    class pybind11::detail::type_caster<T> : public ruvok_py::initialised_caster<T> {}

// The same for a type bound with py::enum_, which then loads as a bound class
// instead of through pybind11's own enum caster.
#define RUVOK_REFUSE_UNINITIALISED_ENUM(T)                                          \
    template <>                                                                     \
    struct pybind11::detail::type_caster_enum_type_enabled<T> : std::false_type {}; \
    RUVOK_REFUSE_UNINITIALISED(T)
