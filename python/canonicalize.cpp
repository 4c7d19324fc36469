// canonicalize submodule: suit relabellings, hand classes and the canonical
// situations, as a list of tuples or as a numpy array.

#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <pybind11/numpy.h>

#include "python/bindings.h"
#include "python/errors.h"
#include "python/outputs.h"
#include "python/range_object.h"
#include "python/watch.h"
#include "waist/ruvok.h"

namespace ruvok_py {
namespace {

// The only version the Python layer asks for: the strict form.
constexpr std::int32_t STRICT_VERSION = 2;
// Situations copied per fill call.
constexpr std::int64_t FILL_PAGE = 8192;
// Flops of three cards, C(52, 3): no question has more flop classes.
constexpr std::int32_t FLOP_COUNT = 22100;

std::uint64_t mask_of_cards(const std::vector<PyCard>& cards) {
    const CardIds ids(cards);
    std::uint64_t mask = 0;
    check_status(ruvok_cards_to_mask(&mask, ids.count(), ids.data()));
    return mask;
}

std::vector<PyCard> cards_of_mask(std::uint64_t mask) {
    std::vector<PyCard> cards;
    for (const std::uint8_t id : read_card_ids([&](std::int32_t*total, std::uint8_t*ids, std::int32_t capacity) {
             return ruvok_mask_to_ids(total, mask, ids, capacity);
         }))
        cards.push_back(PyCard{id});
    return cards;
}

// strict sorts suits by all their board and hero ranks (the situation list's form).
std::pair<std::uint64_t, std::uint64_t> hero_and_board_masks(std::uint64_t hero_mask, std::uint64_t board_mask,
                                                             bool strict) {
    std::pair<std::uint64_t, std::uint64_t> out;
    const auto relabel = strict ? ruvok_canonicalize_hero_and_board_strict : ruvok_canonicalize_hero_and_board;
    check_status(relabel(&out.first, &out.second, hero_mask, board_mask));
    return out;
}

std::uint64_t board_mask_of(std::uint64_t board_mask) {
    std::uint64_t out = 0;
    check_status(ruvok_canonicalize_board(&out, board_mask));
    return out;
}

// Owns a situations handle for the length of one call.
struct SituationsDeleter {
    void operator()(ruvok_canonical_situations* situations) const noexcept {
        ruvok_canonical_situations_destroy(situations);
    }
};
using SituationsHandle = std::unique_ptr<ruvok_canonical_situations, SituationsDeleter>;

// Every canonical situation of the board size as (hero mask, board mask), in
// the handle's order. Progress covers the listing; the list is built after
// it with the lock held, looking for signals a page at a time.
py::list canonical_situations(std::int32_t board_size, const std::optional<ProgressCallback>& progress) {
    SituationsHandle situations;
    run_observed(
        [&](ruvok_observer_t observer) {
            ruvok_canonical_situations_t raw = nullptr;
            const std::int32_t status =
                ruvok_generate_canonical_situations_observed(&raw, board_size, STRICT_VERSION, observer);
            situations.reset(raw);
            return status;
        },
        true, progress);
    std::int64_t total = 0;
    check_status(ruvok_canonical_situations_count(situations.get(), &total));

    py::list result(static_cast<py::size_t>(total));
    std::vector<std::uint64_t> heroes(FILL_PAGE);
    std::vector<std::uint64_t> boards(FILL_PAGE);
    for (std::int64_t offset = 0; offset < total;) {
        std::int64_t written = 0;
        check_status(ruvok_canonical_situations_fill(situations.get(), &written, offset, FILL_PAGE, heroes.data(),
                                                     boards.data()));
        if (written <= 0) throw std::runtime_error("canonical situations fill stalled");
        if (PyErr_CheckSignals() != 0) throw py::error_already_set();
        for (std::int64_t i = 0; i < written; ++i)
            result[static_cast<py::size_t>(offset + i)] = py::make_tuple(heroes[i], boards[i]);
        offset += written;
    }
    return result;
}

// Every canonical situation of the board size as the rows (hero mask, board
// mask) of a new uint64 array, in the order of the list above. The array is
// filled in place with the interpreter lock released, so it is the only large
// memory.
py::array_t<std::uint64_t> canonical_situation_rows(std::int32_t board_size,
                                                    const std::optional<ProgressCallback>& progress) {
    std::int64_t total = 0;
    check_status(ruvok_count_canonical_situations(&total, board_size, STRICT_VERSION));
    py::array_t<std::uint64_t> rows({static_cast<py::ssize_t>(total), py::ssize_t{2}});
    std::uint64_t* data = rows.mutable_data();
    run_observed(
        [&](ruvok_observer_t observer) {
            return ruvok_write_canonical_situations_observed(&total, data, total, board_size, STRICT_VERSION, observer);
        },
        true, progress);
    return rows;
}

// The flop classes of hero against villain as (least flop mask, flops in the
// class), ascending by mask.
std::vector<std::pair<std::uint64_t, std::int32_t>> flop_classes(const PyRange& hero, const PyRange& villain,
                                                                 std::uint64_t dead) {
    std::int32_t total = 0;
    std::vector<std::uint64_t> flops(FLOP_COUNT);
    std::vector<std::int32_t> members(FLOP_COUNT);
    check_status(ruvok_flop_classes_dead(hero.handle(), villain.handle(), dead, &total, flops.data(), members.data(),
                                         FLOP_COUNT));
    std::vector<std::pair<std::uint64_t, std::int32_t>> classes(static_cast<std::size_t>(total));
    for (std::size_t i = 0; i < classes.size(); ++i) classes[i] = {flops[i], members[i]};
    return classes;
}

}  // namespace

void register_canonicalize(py::module_& m) {
    m.def(
        "canonicalize_hero_and_board",
        [](const std::vector<PyCard>& hero_hand, const std::vector<PyCard>& board) {
            const auto [hero, canonical_board] =
                hero_and_board_masks(mask_of_cards(hero_hand), mask_of_cards(board), false);
            return std::make_pair(cards_of_mask(hero), cards_of_mask(canonical_board));
        },
        py::arg("hero_hand"), py::arg("board"));
    m.def("canonicalize_hero_and_board_masks", &hero_and_board_masks, py::arg("hero_mask"), py::arg("board_mask"),
          py::kw_only(), py::arg("strict") = false);
    m.def(
        "canonicalize_board",
        [](const std::vector<PyCard>& board) { return cards_of_mask(board_mask_of(mask_of_cards(board))); },
        py::arg("board"));
    m.def("canonicalize_board_mask", &board_mask_of, py::arg("board_mask"));
    m.def(
        "canonicalize_hand",
        [](const std::vector<PyCard>& hand) {
            const CardIds ids(hand);
            return read_text([&](std::int32_t* length, char* text, std::int32_t capacity) {
                return ruvok_canonicalize_hand_ids(length, ids.count(), ids.data(), text, capacity);
            });
        },
        py::arg("hand"));
    m.def(
        "canonicalize_hand_mask",
        [](std::uint64_t hero_mask) {
            return read_text([&](std::int32_t* length, char* text, std::int32_t capacity) {
                return ruvok_canonicalize_hand_mask(length, hero_mask, text, capacity);
            });
        },
        py::arg("hero_mask"));
    m.def("generate_canonical_situations", &canonical_situations, py::arg("board_size"), py::kw_only(),
          py::arg("progress") = py::none());
    m.def("flop_classes", &flop_classes, py::arg("hero"), py::arg("villain"), py::kw_only(), py::arg("dead") = 0,
          "Every flop up to the suit relabellings that leave both ranges as they are, made of swaps of two suits "
          "that each do so (those range equity plays by): (least flop mask, flops in the class), ascending. With "
          "dead cards (a mask), flops holding one are left out and the relabellings keep the dead cards too.");
    m.def("generate_canonical_situations_array", &canonical_situation_rows, py::arg("board_size"), py::kw_only(),
          py::arg("progress") = py::none());
}

}  // namespace ruvok_py
