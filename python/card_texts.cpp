// Plain card text read through the waist.

#include "python/card_texts.h"

#include <cstring>

#include "python/errors.h"
#include "waist/ruvok.h"

namespace ruvok_py {

std::optional<std::uint64_t> plain_text_mask(const char* text, std::size_t size) {
    if (std::memchr(text, '\0', size) != nullptr) return std::nullopt;
    std::uint64_t mask = 0;
    std::int32_t found = 0;
    check_status(ruvok_try_cards_text_to_mask(&mask, &found, text));
    if (found == 0) return std::nullopt;
    return mask;
}

std::optional<std::uint64_t> text_object_mask(py::handle item) {
    if (!PyUnicode_Check(item.ptr())) return std::nullopt;
    Py_ssize_t size = 0;
    const char* text = PyUnicode_AsUTF8AndSize(item.ptr(), &size);
    if (text == nullptr) {
        PyErr_Clear();  // not encodable: the explaining reader names it
        return std::nullopt;
    }
    return plain_text_mask(text, static_cast<std::size_t>(size));
}

std::optional<std::vector<std::uint64_t>> text_objects_masks(const py::typing::List<py::object>& texts) {
    std::vector<std::uint64_t> masks;
    masks.reserve(texts.size());
    for (const py::handle item : texts) {
        const std::optional<std::uint64_t> mask = text_object_mask(item);
        if (!mask) return std::nullopt;
        masks.push_back(*mask);
    }
    return masks;
}

}  // namespace ruvok_py
