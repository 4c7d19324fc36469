// card submodule: the Card class.

#include <string>

#include "python/bindings.h"
#include "python/errors.h"
#include "python/outputs.h"
#include "waist/ruvok.h"

namespace ruvok_py {
namespace {

// Backs Card(rank, suit). found == 0 means the character is no suit, and ValueError is raised
// before the rank is ever checked. The rank is left to ruvok_card_from_rank_suit, whose non-zero
// status raises through check_status.
PyCard card_from_rank_and_suit_char(std::int32_t rank, char suit_char) {
    std::int32_t suit = 0;
    std::int32_t found = 0;
    check_status(ruvok_try_suit_from_char(&suit, &found, suit_char));
    if (found == 0) raise_value_error("Invalid suit char");
    PyCard card;
    check_status(ruvok_card_from_rank_suit(&card.id, rank, suit));
    return card;
}

// Card("As"), as other card libraries take it; a bad text names itself.
PyCard card_from_text(const std::string& text) {
    PyCard card;
    // On failure the message is the text itself followed by the waist's last error. waist_text has
    // already raised ValueError if the text holds a NUL.
    if (const std::int32_t status = ruvok_card_from_string(waist_text("Card", text), &card.id)) {
        raise_for_status(status, ("bad card '" + text + "': " + ruvok_last_error()).c_str());
    }
    return card;
}

// Ids run in blocks of 13 per suit, so id % 13 is the rank offset: id 51 gives 51 % 13 = 12, so
// rank 14 (ace), and id 0 gives rank 2.
int card_rank(const PyCard& card) { return card.id % 13 + 2; }

std::string card_suit(const PyCard& card) {
    // For example, id 51 / 13 = 3 picks 's'. An id of 52 or more gives index 4 or more and yields
    // '?'.
    const int suit = card.id / 13;
    return suit <= 3 ? std::string(1, "cdhs"[suit]) : std::string("?");
}

std::string card_text(const PyCard& card) {
    return read_text([&](std::int32_t* length, char* text, std::int32_t capacity) {
        return ruvok_card_to_string(length, card.id, text, capacity);
    });
}

}  // namespace

// pybind11 tries the two constructors in the order they are registered. Card(14, "s") matches the
// first, and Card("As") falls through to the second.
void register_card(py::module_& m) {
    py::class_<PyCard>(m, "Card",
                       "A playing card: rank 2 to 14 (ace) and suit 'c', 'd', 'h' or 's'.\n\n"
                       "Examples:\n"
                       "    >>> card = Card.from_string(\"As\")\n"
                       "    >>> card.rank, card.suit, str(card)\n"
                       "    (14, 's', 'As')\n",
                       py::release_gil_before_calling_cpp_dtor())
        .def(py::init(&card_from_rank_and_suit_char), py::arg("rank"), py::arg("suit"))
        .def(py::init(&card_from_text), py::arg("text"))
        .def_property_readonly("rank", &card_rank)
        .def_property_readonly("suit", &card_suit)
        .def_property_readonly("id", [](const PyCard& card) { return static_cast<int>(card.id); })
        .def_static("from_string",
                    [](const std::string& text) {
                        PyCard card;
                        // Unlike Card(text), a failure here carries only the waist's last error
                        // and does not quote the text.
                        check_status(ruvok_card_from_string(waist_text("Card.from_string", text), &card.id));
                        return card;
                    })
        .def_static("from_id",
                    [](std::uint8_t id) {
                        // A Python int outside 0..255 fails pybind11's conversion to uint8 and
                        // never reaches the waist.
                        PyCard card;
                        check_status(ruvok_card_from_id(&card.id, id));
                        return card;
                    })
        .def("to_string", &card_text)
        .def("__str__", &card_text)
        .def("__repr__",
             [](const PyCard& card) {
                 return read_text([&](std::int32_t* length, char* text, std::int32_t capacity) {
                     return ruvok_card_repr(length, card.id, text, capacity);
                 });
             })
        .def("__eq__", [](const PyCard& a, const PyCard& b) { return a.id == b.id; })
        .def("__lt__", [](const PyCard& a, const PyCard& b) { return a.id < b.id; })
        .def("__hash__", [](const PyCard& card) { return static_cast<py::ssize_t>(card.id); })
        .def("__reduce__", [](const py::object& self) {
            const auto& card = self.cast<const PyCard&>();
            // Pickles as (type, (rank, suit)), so unpickling rebuilds the card through the
            // Card(rank, suit) constructor.
            return py::make_tuple(py::type::of(self), py::make_tuple(card_rank(card), card_suit(card)));
        });
}

}  // namespace ruvok_py
