// simulation submodule: the game enumeration and the equity calculations.

#include <cstdint>
#include <vector>

#include "python/bindings.h"
#include "python/errors.h"
#include "waist/ruvok.h"

namespace ruvok_py {
namespace {

// The values behind SimulationOptions and the result classes.
struct PySimOptions {
    std::int32_t iterations = 0;
    std::uint64_t seed = 0;
    bool deterministic = false;
    std::int32_t threads = 0;
};

struct PyPlayerEquity {
    double winrate = 0.0;
    double equity = 0.0;
    double std_error = 0.0;
};

struct PyEquityResult {
    std::vector<PyPlayerEquity> players;
    double chop_rate = 0.0;
    std::uint64_t trials = 0;
    bool exact = false;
};

enum class PySimMode : std::int32_t { Exact = 0, MonteCarloRandom = 1, MonteCarloSeeded = 2 };

ruvok_sim_options_t waist_options(const PySimOptions& options) noexcept {
    return {options.seed, options.iterations, options.deterministic ? 1 : 0, options.threads};
}

PySimOptions from_waist(const ruvok_sim_options_t& options) noexcept {
    return {options.iterations, options.seed, options.deterministic != 0, options.threads};
}

template <class Factory>
PySimOptions make_options(Factory&& factory) {
    ruvok_sim_options_t options{};
    check_status(factory(&options));
    return from_waist(options);
}

PyEquityResult calculate_equity(const std::vector<std::uint64_t>& hole_masks, std::uint64_t board_mask,
                                const PySimOptions& options, PyGame game) {
    PyEquityResult result;
    std::int32_t status = 0;
    {
        // Only plain values are touched until the lock is back.
        py::gil_scoped_release release;
        const ruvok_sim_options_t waist = waist_options(options);
        const auto players = static_cast<std::int32_t>(hole_masks.size());
        std::vector<double> winrate(hole_masks.size());
        std::vector<double> equity(hole_masks.size());
        std::vector<double> std_error(hole_masks.size());
        ruvok_equity_summary_t summary{};
        status = ruvok_calculate_equity(&waist, players, hole_masks.data(), game == PyGame::Plo ? 1 : 0,
                                        winrate.data(), equity.data(), std_error.data(), players, board_mask,
                                        &summary);
        if (status == 0) {
            result.players.reserve(hole_masks.size());
            for (std::size_t i = 0; i < hole_masks.size(); ++i) {
                result.players.push_back({winrate[i], equity[i], std_error[i]});
            }
            result.chop_rate = summary.chop_rate;
            result.trials = summary.trials;
            result.exact = summary.exact != 0;
        }
    }
    // The last error belongs to this OS thread, which still runs the call.
    check_status(status);
    return result;
}

void register_options(py::module_& simulation) {
    py::enum_<PySimMode>(simulation, "SimulationMode")
        .value("Exact", PySimMode::Exact)
        .value("MonteCarloRandom", PySimMode::MonteCarloRandom)
        .value("MonteCarloSeeded", PySimMode::MonteCarloSeeded);

    py::class_<PySimOptions>(simulation, "SimulationOptions", py::release_gil_before_calling_cpp_dtor())
        .def(py::init<>())
        .def_readwrite("iterations", &PySimOptions::iterations)
        .def_readwrite("seed", &PySimOptions::seed)
        .def_readwrite("deterministic", &PySimOptions::deterministic)
        .def_readwrite("threads", &PySimOptions::threads)
        .def("effective_mode",
             [](const PySimOptions& options) {
                 const ruvok_sim_options_t waist = waist_options(options);
                 std::int32_t mode = 0;
                 check_status(ruvok_sim_options_effective_mode(&waist, &mode));
                 return static_cast<PySimMode>(mode);
             })
        .def_static("exact", [] { return make_options([](ruvok_sim_options_t* out) { return ruvok_sim_options_exact(out); }); })
        .def_static(
            "mc_random",
            [](std::int32_t iterations) {
                return make_options(
                    [&](ruvok_sim_options_t* out) { return ruvok_sim_options_mc_random(out, iterations); });
            },
            py::arg("iterations"))
        .def_static(
            "mc_seeded",
            [](std::int32_t iterations, std::uint64_t seed) {
                return make_options(
                    [&](ruvok_sim_options_t* out) { return ruvok_sim_options_mc_seeded(out, iterations, seed); });
            },
            py::arg("iterations"), py::arg("seed"));
}

void register_equity_results(py::module_& simulation) {
    py::class_<PyPlayerEquity>(simulation, "PlayerEquity", py::release_gil_before_calling_cpp_dtor())
        .def_readonly("winrate", &PyPlayerEquity::winrate)
        .def_readonly("equity", &PyPlayerEquity::equity)
        .def_readonly("std_error", &PyPlayerEquity::std_error);

    py::class_<PyEquityResult>(simulation, "EquityResult", py::release_gil_before_calling_cpp_dtor())
        .def_readonly("players", &PyEquityResult::players)
        .def_readonly("chop_rate", &PyEquityResult::chop_rate)
        .def_readonly("trials", &PyEquityResult::trials)
        .def_readonly("exact", &PyEquityResult::exact);
}

void register_calculate_equity(py::module_& simulation) {
    simulation.def("calculate_equity", &calculate_equity, py::arg("hole_masks"), py::arg("board_mask"),
                   py::arg("options").none(false), py::kw_only(), py::arg("game") = PyGame::Holdem);
}

}  // namespace

void register_game_type(py::module_& simulation) {
    py::enum_<PyGame>(simulation, "GameType").value("Holdem", PyGame::Holdem).value("Plo", PyGame::Plo);
}

void register_simulation(py::module_& simulation) {
    register_options(simulation);
    register_equity_results(simulation);
    // Range equity registers RangeEquityMode, RangeEquityEntry and
    // RangeEquityResult here, before the calculation functions.
    register_calculate_equity(simulation);
    // calculate_range_equity follows calculate_equity.
}

}  // namespace ruvok_py
