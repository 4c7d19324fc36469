// utils submodule: conversions between cards and masks.

#include <optional>
#include <string>
#include <vector>

#include "python/bindings.h"
#include "python/card_texts.h"
#include "python/errors.h"
#include "python/outputs.h"
#include "waist/ruvok.h"

namespace ruvok_py {
namespace {

std::vector<std::uint8_t> ids_of_mask(std::uint64_t mask) {
    return read_card_ids([&](std::int32_t* total, std::uint8_t* ids, std::int32_t capacity) {
        return ruvok_mask_to_ids(total, mask, ids, capacity);
    });
}

// The mask of plain card text, or None when the text needs the explaining reader.
std::optional<std::uint64_t> try_cards_text_to_mask(const std::string& text) {
    return plain_text_mask(text.c_str(), text.size());
}

}  // namespace

void register_utils(py::module_& m) {
    m.def("try_cards_text_to_mask", &try_cards_text_to_mask, py::arg("text"));
    // A whole question's texts in one call; None when any needs the explaining reader.
    m.def("try_cards_texts_to_masks", &text_objects_masks, py::arg("texts"));
    m.def(
        "card_to_mask",
        [](const PyCard& card) {
            std::uint64_t mask = 0;
            check_status(ruvok_card_to_mask(&mask, card.id));
            return mask;
        },
        py::arg("card"));
    m.def(
        "cards_to_mask",
        [](const std::vector<PyCard>& cards) {
            const CardIds ids(cards);
            std::uint64_t mask = 0;
            check_status(ruvok_cards_to_mask(&mask, ids.count(), ids.data()));
            return mask;
        },
        py::arg("cards"));
    m.def(
        "mask_to_cards",
        [](std::uint64_t mask) {
            std::vector<PyCard> cards;
            for (const std::uint8_t id : ids_of_mask(mask)) cards.push_back(PyCard{id});
            return cards;
        },
        py::arg("mask"));
    // A whole list's texts in one crossing, for result lines and combo lists.
    m.def(
        "masks_to_texts", [](const std::vector<std::uint64_t>& masks) { return masks_texts(masks); }, py::arg("masks"));
    m.def(
        "mask_to_ids",
        [](std::uint64_t mask) {
            const std::vector<std::uint8_t> ids = ids_of_mask(mask);
            return std::vector<int>(ids.begin(), ids.end());
        },
        py::arg("mask"));
}

}  // namespace ruvok_py
