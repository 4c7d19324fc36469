// breakdown submodule: the classes of a range breakdown and the weight of a
// range's combos in each on a board.

#include <array>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "python/bindings.h"
#include "python/calls_in_flight.h"
#include "python/errors.h"
#include "python/outputs.h"
#include "python/range_object.h"
#include "waist/ruvok.h"

namespace ruvok_py {
namespace {

// The classes a board of board_size cards is broken into, in result order,
// as (name, "made" or "draw").
std::vector<std::pair<std::string, std::string>> board_classes(std::int32_t board_size) {
    std::array<std::int32_t, RUVOK_BREAKDOWN_CLASS_COUNT> ids{};
    std::int32_t total = 0;
    check_status(ruvok_breakdown_board_classes(board_size, &total, ids.data(), RUVOK_BREAKDOWN_CLASS_COUNT));
    std::vector<std::pair<std::string, std::string>> classes;
    for (std::int32_t i = 0; i < total; ++i) {
        std::int32_t kind = 0;
        std::string name = read_text([&](std::int32_t* length, char* text, std::int32_t capacity) {
            return ruvok_breakdown_class(ids[static_cast<std::size_t>(i)], &kind, length, text, capacity);
        });
        classes.emplace_back(std::move(name), kind == 0 ? "made" : "draw");
    }
    return classes;
}

// (combos left, their weight, the weight in each class of board_classes),
// worked out with the interpreter lock released.
std::tuple<std::int32_t, double, std::vector<double>> range_breakdown(const PyRange& range, std::uint64_t board_mask,
                                                                      std::uint64_t dead_mask) {
    std::int32_t combos = 0;
    double weight = 0;
    std::int32_t total = 0;
    std::vector<double> weights(RUVOK_BREAKDOWN_CLASS_COUNT);
    std::int32_t status = 0;
    {
        const CallInFlight in_flight;
        const py::gil_scoped_release release;
        status = ruvok_range_breakdown(range.handle(), board_mask, dead_mask, &combos, &weight, &total, weights.data(),
                                       RUVOK_BREAKDOWN_CLASS_COUNT);
    }
    check_status(status);
    weights.resize(static_cast<std::size_t>(total));
    return {combos, weight, weights};
}

}  // namespace

void register_breakdown(py::module_& m) {
    m.def("board_classes", &board_classes, py::arg("board_size"),
          "The classes a board of board_size cards is broken into, in order, as (name, 'made' or 'draw'): every "
          "class on the flop, all but the backdoor flush draw on the turn, made hands on the river.");
    m.def("range_breakdown", &range_breakdown, py::arg("range"), py::arg("board_mask"), py::kw_only(),
          py::arg("dead") = 0,
          "(combos left, their weight, the weight in each class of board_classes) of the range on the board, "
          "combos holding a board or dead card left out.");
}

}  // namespace ruvok_py
