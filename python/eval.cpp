// eval submodule: hand categories, hand values, evaluation, judging and
// descriptions.

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pybind11/numpy.h>

#include "python/bindings.h"
#include "python/calls_in_flight.h"
#include "python/card_texts.h"
#include "python/errors.h"
#include "python/outputs.h"
#include "waist/ruvok.h"

RUVOK_REFUSE_UNINITIALISED(ruvok_hand_value_t);

namespace ruvok_py {
namespace {

// The value behind eval.HandCategory, numbered as hand values pack it.
enum class PyHandCategory : std::int32_t {
    HighCard = 1,
    OnePair = 2,
    TwoPair = 3,
    ThreeOfAKind = 4,
    Straight = 5,
    Flush = 6,
    FullHouse = 7,
    FourOfAKind = 8,
    StraightFlush = 9,
};

}  // namespace
}  // namespace ruvok_py

RUVOK_REFUSE_UNINITIALISED_ENUM(ruvok_py::PyHandCategory);

namespace ruvok_py {
namespace {

std::int32_t game_code(PyGame game) { return game == PyGame::Plo ? 1 : 0; }

std::string describe(const ruvok_hand_value_t& value) {
    return read_text([&](std::int32_t* length, char* text, std::int32_t capacity) {
        return ruvok_describe_hand(&value, length, text, capacity);
    });
}

std::vector<int> kickers(const ruvok_hand_value_t& value) {
    // Records come only from the evaluation functions; the clamp keeps a
    // damaged count from reading past the five slots.
    const int count = std::clamp(value.kicker_count, 0, 5);
    return std::vector<int>(value.kickers, value.kickers + count);
}

ruvok_hand_value_t evaluate_cards(const std::vector<PyCard>& cards) {
    const CardIds ids(cards);
    ruvok_hand_value_t value{};
    check_status(ruvok_evaluate_cards(&value, ids.data(), ids.count()));
    return value;
}

ruvok_hand_value_t evaluate_mask(std::uint64_t mask) {
    ruvok_hand_value_t value{};
    check_status(ruvok_evaluate_mask(&value, mask));
    return value;
}

ruvok_hand_value_t evaluate_hand(std::uint64_t board_mask, std::uint64_t hole_mask, PyGame game) {
    ruvok_hand_value_t value{};
    check_status(ruvok_evaluate_hand(&value, game_code(game), board_mask, hole_mask));
    return value;
}

// Packed values are plain ints in Python: the cheapest result to hand back,
// and they order as hands do.
std::uint32_t evaluate_mask_packed(std::uint64_t mask) {
    std::uint32_t value = 0;
    check_status(ruvok_evaluate_mask_packed(&value, mask));
    return value;
}

// The packed value of plain card text of 5 to 7 cards, read and valued in
// one call; None when the text is not plain card text, for the caller to
// explain the slow way.
std::optional<std::uint32_t> evaluate_text_packed(py::handle text) {
    const std::optional<std::uint64_t> mask = text_object_mask(text);
    if (!mask) return std::nullopt;
    return evaluate_mask_packed(*mask);
}

std::uint32_t evaluate_hand_packed(std::uint64_t board_mask, std::uint64_t hole_mask, PyGame game) {
    std::uint32_t value = 0;
    check_status(ruvok_evaluate_hand_packed(&value, game_code(game), board_mask, hole_mask));
    return value;
}

ruvok_hand_value_t unpack_hand_value(std::uint32_t packed) {
    ruvok_hand_value_t value{};
    check_status(ruvok_unpack_hand_value(&value, packed));
    return value;
}

std::vector<int> judge(const std::vector<std::uint64_t>& masks, std::uint64_t board_mask, PyGame game) {
    constexpr std::size_t inline_winners = 32;
    std::array<std::int32_t, inline_winners> small{};
    std::vector<std::int32_t> large(masks.size() > inline_winners ? masks.size() : 0);
    std::int32_t* winners = large.empty() ? small.data() : large.data();
    const auto capacity = static_cast<std::int32_t>(std::max(inline_winners, masks.size()));
    std::int32_t count = 0;
    check_status(ruvok_judge(&count, static_cast<std::int32_t>(masks.size()), masks.data(), winners, capacity,
                             game_code(game), board_mask));
    return std::vector<int>(winners, winners + count);
}

// The winners of hands and a board given as plain card text, read and judged
// in one call; None when any text is not plain card text, for the caller to
// explain the slow way.
std::optional<std::vector<int>> judge_texts(const py::typing::List<py::object>& hand_texts, py::handle board_text,
                                            PyGame game) {
    const std::optional<std::vector<std::uint64_t>> masks = text_objects_masks(hand_texts);
    const std::optional<std::uint64_t> board_mask = text_object_mask(board_text);
    if (!masks || !board_mask) return std::nullopt;
    return judge(*masks, *board_mask, game);
}

// Whether a buffer format names an unsigned 64-bit integer in this
// machine's byte order, as numpy's uint64 and array('Q') do.
bool is_native_uint64(const py::buffer_info& info) {
    std::string_view format = info.format;
    if (!format.empty() && (format.front() == '@' || format.front() == '=' ||
                            (format.front() == '<' && std::endian::native == std::endian::little))) {
        format.remove_prefix(1);
    }
    return info.itemsize == 8 && (format == "Q" || format == "L");
}

bool is_c_contiguous(const py::buffer_info& info) {
    py::ssize_t expected = info.itemsize;
    for (py::ssize_t axis = info.ndim - 1; axis >= 0; --axis) {
        const auto i = static_cast<std::size_t>(axis);
        if (info.shape[i] > 1 && info.strides[i] != expected) return false;
        expected *= info.shape[i];
    }
    return true;
}

// Packed values of a buffer of masks, in an array of the same shape. The
// masks are copied while the interpreter lock is held: other threads may
// write to the caller's buffer once it is released, and the waist checks
// every mask before it evaluates any, so both must read the same masks.
py::array_t<std::uint32_t> evaluate_masks(const py::buffer& masks, int threads) {
    std::vector<std::uint64_t> in;
    std::vector<py::ssize_t> shape;
    {
        const py::buffer_info info = masks.request();
        if (!is_native_uint64(info)) throw py::type_error("evaluate_masks: masks must be a buffer of uint64");
        if (!is_c_contiguous(info)) raise_value_error("evaluate_masks: masks must be C-contiguous");
        const auto* first = static_cast<const std::uint64_t*>(info.ptr);
        in.assign(first, first + info.size);
        shape = info.shape;
    }
    py::array_t<std::uint32_t> values(shape);
    std::uint32_t* out = values.mutable_data();
    std::int32_t status = 0;
    {
        const CallInFlight in_flight;
        py::gil_scoped_release released;
        status = ruvok_evaluate_masks(in.data(), static_cast<std::int64_t>(in.size()), out, threads);
    }
    check_status(status);
    return values;
}

}  // namespace

void register_eval(py::module_& m) {
    py::enum_<PyHandCategory>(m, "HandCategory",
                              "The kind of a five-card hand, from HighCard up to StraightFlush.\n\n"
                              "Examples:\n"
                              "    >>> HandCategory.Flush.name, int(HandCategory.Flush)\n"
                              "    ('Flush', 6)\n")
        .value("HighCard", PyHandCategory::HighCard)
        .value("OnePair", PyHandCategory::OnePair)
        .value("TwoPair", PyHandCategory::TwoPair)
        .value("ThreeOfAKind", PyHandCategory::ThreeOfAKind)
        .value("Straight", PyHandCategory::Straight)
        .value("Flush", PyHandCategory::Flush)
        .value("FullHouse", PyHandCategory::FullHouse)
        .value("FourOfAKind", PyHandCategory::FourOfAKind)
        .value("StraightFlush", PyHandCategory::StraightFlush);

    py::class_<ruvok_hand_value_t>(m, "HandValue", py::release_gil_before_calling_cpp_dtor())
        .def_property_readonly("category",
                               [](const ruvok_hand_value_t& value) {
                                   return static_cast<PyHandCategory>(static_cast<std::uint8_t>(value.category));
                               })
        .def_property_readonly("kickers", &kickers)
        .def("__repr__", &describe);

    m.def("evaluate_cards", &evaluate_cards, py::arg("cards"));
    m.def("evaluate_mask", &evaluate_mask, py::arg("card_mask"));
    m.def("evaluate_masks", &evaluate_masks, py::arg("masks"), py::arg("threads") = 1);
    m.def("evaluate_hand", &evaluate_hand, py::arg("board_mask"), py::arg("hole_mask"),
          py::arg("game") = PyGame::Holdem);
    m.def("evaluate_mask_packed", &evaluate_mask_packed, py::arg("card_mask"));
    m.def("evaluate_text_packed", &evaluate_text_packed, py::arg("text"));
    m.def("evaluate_hand_packed", &evaluate_hand_packed, py::arg("board_mask"), py::arg("hole_mask"),
          py::arg("game") = PyGame::Holdem);
    m.def("unpack_hand_value", &unpack_hand_value, py::arg("value"));
    m.def("judge", &judge, py::arg("player_hole_masks"), py::arg("board_mask"), py::arg("game") = PyGame::Holdem);
    m.def("judge_texts", &judge_texts, py::arg("hand_texts"), py::arg("board_text"), py::arg("game") = PyGame::Holdem);
    m.def("describe_hand", &describe, py::arg("value"));
}

}  // namespace ruvok_py
