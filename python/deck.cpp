// deck submodule: the Deck class.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "python/bindings.h"
#include "python/errors.h"
#include "python/outputs.h"
#include "waist/ruvok.h"

namespace ruvok_py {
namespace {

// Owns one waist deck handle for the lifetime of the Python object.
class PyDeck {
public:
    PyDeck() = default;
    // Copying is deleted because the destructor releases the handle, so two copies would both
    // destroy it.
    PyDeck(const PyDeck&) = delete;
    PyDeck& operator=(const PyDeck&) = delete;
    // This runs whether or not creation stored a handle.
    ~PyDeck() { ruvok_deck_destroy(handle_); }

    ruvok_deck_t get() const { return handle_; }
    // Where a constructor stores the handle; it stays null on failure.
    ruvok_deck_t* slot() { return &handle_; }

private:
    ruvok_deck_t handle_ = nullptr;
};

}  // namespace
}  // namespace ruvok_py

RUVOK_REFUSE_UNINITIALISED(ruvok_py::PyDeck);

namespace ruvok_py {
namespace {

std::unique_ptr<PyDeck> new_full_deck() {
    // The PyDeck is made before the waist call so that, if check_status throws, the unique_ptr
    // frees it and its destructor runs.
    auto deck = std::make_unique<PyDeck>();
    check_status(ruvok_deck_create(deck->slot()));
    return deck;
}

std::unique_ptr<PyDeck> new_deck_from_cards(const std::vector<PyCard>& cards) {
    const CardIds ids(cards);
    auto deck = std::make_unique<PyDeck>();
    check_status(ruvok_deck_create_from_cards(deck->slot(), ids.count(), ids.data()));
    return deck;
}

std::vector<std::uint8_t> deck_ids(const PyDeck& deck) {
    return read_card_ids([&](std::int32_t* total, std::uint8_t* ids, std::int32_t capacity) {
        return ruvok_deck_get_cards(deck.get(), total, ids, capacity);
    });
}

std::vector<PyCard> to_cards(const std::uint8_t* ids, std::size_t count) {
    std::vector<PyCard> cards(count);
    // Each id is copied into a card as it is; no check is made here.
    for (std::size_t i = 0; i < count; ++i) cards[i].id = ids[i];
    return cards;
}

std::vector<PyCard> deck_cards(const PyDeck& deck) {
    const std::vector<std::uint8_t> ids = deck_ids(deck);
    return to_cards(ids.data(), ids.size());
}

// Never asks for more than the pile holds, so a 52-entry buffer always fits.
std::vector<PyCard> deal(const PyDeck& deck, std::int32_t n) {
    // Counts of 52 or less go straight through; for larger counts, e.g. n = 60 with 40 left, the
    // request drops to 40.
    if (n > 52) {
        std::int32_t size = 0;
        check_status(ruvok_deck_size(deck.get(), &size));
        if (size < n) n = size;
    }
    std::array<std::uint8_t, 52> ids{};
    std::int32_t count = 0;
    // The capacity is n floored at zero, so a negative count never claims negative room; only
    // count entries of the buffer are turned into cards.
    check_status(ruvok_deck_deal(deck.get(), &count, ids.data(), n < 0 ? 0 : n, n));
    return to_cards(ids.data(), static_cast<std::size_t>(count));
}

// The next card, or the invalid card when the pile is empty.
PyCard deal_one(const PyDeck& deck) {
    PyCard card;
    std::int32_t count = 0;
    // count is not read, so when nothing is dealt the card keeps the id it was default-constructed
    // with.
    check_status(ruvok_deck_deal(deck.get(), &count, &card.id, 1, 1));
    return card;
}

void set_cards(const PyDeck& deck, const std::vector<PyCard>& cards) {
    const CardIds ids(cards);
    // The ids are built before the call and passed as a count and pointer.
    check_status(ruvok_deck_set_cards(deck.get(), ids.count(), ids.data()));
}

void remove_cards(const PyDeck& deck, const std::vector<PyCard>& cards) {
    const CardIds ids(cards);
    check_status(ruvok_deck_remove_cards(deck.get(), ids.count(), ids.data()));
}

std::int32_t deck_size(const PyDeck& deck) {
    std::int32_t size = 0;
    check_status(ruvok_deck_size(deck.get(), &size));
    return size;
}

bool deck_empty(const PyDeck& deck) {
    std::int32_t empty = 0;
    check_status(ruvok_deck_empty(deck.get(), &empty));
    // The waist reports flags as ints, and any non-zero value means true.
    return empty != 0;
}

bool deck_has_cards(const PyDeck& deck, std::int32_t n) {
    std::int32_t has = 0;
    check_status(ruvok_deck_has_cards(deck.get(), &has, n));
    return has != 0;
}

std::string deck_text(const PyDeck& deck) {
    return read_text([&](std::int32_t* length, char* text, std::int32_t capacity) {
        return ruvok_deck_repr(deck.get(), length, text, capacity);
    });
}

}  // namespace

void register_deck(py::module_& m) {
    // pybind11 tries the two shuffle overloads in order: shuffle() uses the waist's own shuffle,
    // and shuffle(seed) the seeded one.
    py::class_<PyDeck>(m, "Deck", py::release_gil_before_calling_cpp_dtor())
        .def(py::init(&new_full_deck))
        .def(py::init(&new_deck_from_cards))
        .def("shuffle", [](const PyDeck& deck) { check_status(ruvok_deck_shuffle(deck.get())); })
        .def(
            "shuffle",
            [](const PyDeck& deck, std::uint64_t seed) { check_status(ruvok_deck_shuffle_seeded(deck.get(), seed)); },
            py::arg("seed"))
        .def("deal", &deal, py::arg("n") = 1)
        .def("deal_one", &deal_one)
        .def(
            "burn", [](const PyDeck& deck, std::int32_t n) { check_status(ruvok_deck_burn(deck.get(), n)); },
            py::arg("n") = 1)
        .def("remove_cards", &remove_cards)
        .def(
            "reset",
            [](const PyDeck& deck, bool shuffle) { check_status(ruvok_deck_reset(deck.get(), shuffle ? 1 : 0)); },
            py::arg("shuffle") = true)
        .def("set_cards", &set_cards)
        .def("size", &deck_size)
        .def("empty", &deck_empty)
        .def("has_cards", &deck_has_cards, py::arg("n") = 1)
        .def_property_readonly("cards", &deck_cards)
        .def_property_readonly("card_ids",
                               [](const PyDeck& deck) {
                                   const std::vector<std::uint8_t> ids = deck_ids(deck);
                                   // These are the same ids, in the same order, as the cards
                                   // property, widened to plain ints.
                                   return std::vector<int>(ids.begin(), ids.end());
                               })
        .def("__repr__", &deck_text)
        .def("__reduce__", [](const py::object& self) {
            // Pickles the cards still in the pile, in pile order, so unpickling rebuilds the deck
            // through Deck(cards).
            return py::make_tuple(py::type::of(self), py::make_tuple(deck_cards(self.cast<const PyDeck&>())));
        });
}

}  // namespace ruvok_py
