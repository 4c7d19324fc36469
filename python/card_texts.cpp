// Plain card text read through the waist, and texts of masks written through it.

#include "python/card_texts.h"

#include <bit>
#include <cstring>

#include "python/errors.h"
#include "waist/ruvok.h"

namespace ruvok_py {

std::optional<std::uint64_t> plain_text_mask(const char* text, std::size_t size) {
    // The NUL check comes first because the waist stops at the first NUL and would judge only the
    // text before it.
    if (std::memchr(text, '\0', size) != nullptr) return std::nullopt;
    std::uint64_t mask = 0;
    std::int32_t found = 0;
    // A failing status still raises; only found == 0, meaning the text is not plain card text,
    // returns nothing so the caller can take the explaining path.
    check_status(ruvok_try_cards_text_to_mask(&mask, &found, text));
    if (found == 0) return std::nullopt;
    return mask;
}

std::optional<std::uint64_t> text_object_mask(py::handle item) {
    // Only str objects are read; bytes and any other type give nothing.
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
        // The first item that is not plain card text abandons the whole list.
        if (!mask) return std::nullopt;
        masks.push_back(*mask);
    }
    return masks;
}

std::vector<std::string> masks_texts(std::span<const std::uint64_t> masks) {
    // Every bit counted leaves room for any mask the waist accepts; it
    // refuses the others before writing.
    std::size_t room = 1;
    // Each card takes two characters and the extra 1 is spare room: masks of 2 and 3 cards give 1
    // + 4 + 6 = 11.
    for (const std::uint64_t mask : masks) room += 2 * static_cast<std::size_t>(std::popcount(mask));
    std::string text(room, '\0');
    std::int64_t length = 0;
    check_status(ruvok_masks_to_texts(masks.data(), static_cast<std::int64_t>(masks.size()), &length, text.data(),
                                      static_cast<std::int64_t>(room)));
    std::vector<std::string> texts;
    texts.reserve(masks.size());
    std::size_t start = 0;
    for (const std::uint64_t mask : masks) {
        const auto size = 2 * static_cast<std::size_t>(std::popcount(mask));
        // The texts come back end to end with no separator, so each is sliced by its own card
        // count: "AsAh" and "KdKcQs" are cut at 0 for 4 and at 4 for 6.
        texts.emplace_back(text, start, size);
        start += size;
    }
    return texts;
}

}  // namespace ruvok_py
