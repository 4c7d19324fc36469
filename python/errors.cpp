/*
 * Turns failing waist statuses and standard C++ exceptions into Python exceptions. A status picks
 * the exception type in raise_for_status, which sets Python's error indicator and throws, so
 * pybind11 raises that exception when control leaves the binding. waist_text guards strings before
 * they cross to the waist. translate_std_errors registers a translator for this module's bindings,
 * so it must run while the module is being set up, before any binding throws.
 */
#include "python/errors.h"

#include <exception>
#include <new>
#include <stdexcept>
#include <string>

#include "waist/ruvok.h"

namespace ruvok_py {
namespace py = pybind11;
namespace {

// Setting the error and then throwing error_already_set makes pybind11 raise this exact type and
// message in Python.
[[noreturn]] void raise_python(PyObject* type, const char* message) {
    PyErr_SetString(type, message);
    throw py::error_already_set();
}

}  // namespace

void raise_for_status(std::int32_t status) { raise_for_status(status, ruvok_last_error()); }

void raise_for_status(std::int32_t status, const char* message) {
    PyObject* type = PyExc_RuntimeError;
    // Any status not listed here, including positive ones, keeps RuntimeError.
    switch (status) {
        case RUVOK_OUT_OF_MEMORY: type = PyExc_MemoryError; break;
        case RUVOK_OUT_OF_RANGE: type = PyExc_IndexError; break;
        case RUVOK_INVALID_ARGUMENT: type = PyExc_ValueError; break;
        default: break;
    }
    raise_python(type, message);
}

void raise_value_error(std::string_view message) { raise_python(PyExc_ValueError, std::string(message).c_str()); }

const char* waist_text(std::string_view function, const std::string& text) {
    // For example, a std::string holding "A", NUL, "s" has size 3, but the waist would read only
    // "A"; find catches the NUL that c_str would hide.
    if (text.find('\0') != std::string::npos) {
        raise_value_error(std::string(function) + ": text contains a NUL character");
    }
    // The pointer is valid only while the caller's string lives, so it must be used within the
    // same call.
    return text.c_str();
}

void translate_std_errors() {
    // This translator is local to the module. An exception type not caught below leaves the lambda
    // and goes on to pybind11's next translator.
    py::register_local_exception_translator([](std::exception_ptr error) {
        try {
            // A null exception_ptr rethrows nothing, so no Python error is set.
            if (error) std::rethrow_exception(error);
        } catch (const std::invalid_argument& e) {
            PyErr_SetString(PyExc_ValueError, e.what());
        } catch (const std::out_of_range& e) {
            PyErr_SetString(PyExc_IndexError, e.what());
        } catch (const std::bad_alloc& e) {
            PyErr_SetString(PyExc_MemoryError, e.what());
        }
    });
}

}  // namespace ruvok_py
