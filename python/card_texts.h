#pragma once

// Plain card text (two characters a card, whitespace or commas between cards)
// read through the waist, for the submodules that take card text directly,
// and the texts of lists of masks written through it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <pybind11/typing.h>

#include "python/bindings.h"

namespace ruvok_py {

// The mask of size bytes of NUL-terminated text, or nothing when the text
// needs the explaining reader (a bad or repeated card, or a NUL that the
// waist would stop at).
std::optional<std::uint64_t> plain_text_mask(const char* text, std::size_t size);

// The mask of a Python object that is plain card text, or nothing for any
// other object or text.
std::optional<std::uint64_t> text_object_mask(py::handle item);

// The masks of every item of texts, or nothing when any item is not plain card text.
std::optional<std::vector<std::uint64_t>> text_objects_masks(const py::typing::List<py::object>& texts);

// The text of each mask ("AsAh": highest rank first), all made in one waist
// call, so that a result's thousand lines cost one crossing, not thousands.
// A mask with a bit above 51 raises ValueError naming its index.
std::vector<std::string> masks_texts(std::span<const std::uint64_t> masks);

}  // namespace ruvok_py
