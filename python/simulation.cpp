// simulation submodule: the game enumeration and the equity calculations.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <pybind11/typing.h>

#include "python/bindings.h"
#include "python/equity_results.h"
#include "python/errors.h"
#include "python/range_object.h"
#include "python/watch.h"
#include "waist/ruvok.h"

namespace ruvok_py {
namespace {

// Only the low 52 bits stand for cards; masking with this keeps stray higher bits out of the board
// counts below.
constexpr std::uint64_t FULL_DECK = (std::uint64_t{1} << 52) - 1;

// The values are given outright because the waist's effective mode code is cast straight to this
// type.
enum class PySimMode : std::int32_t { Exact = 0, MonteCarloRandom = 1, MonteCarloSeeded = 2 };

}  // namespace
}  // namespace ruvok_py

// The namespaces close around this because the macro specialises pybind11 templates, which cannot
// be done inside ruvok_py.
RUVOK_REFUSE_UNINITIALISED_ENUM(ruvok_py::PySimMode);

namespace ruvok_py {
namespace {

PySimOptions from_waist(const ruvok_sim_options_t& options) noexcept {
    // deterministic is an int in the waist struct and a bool here; any nonzero value reads as
    // true.
    return {options.iterations, options.seed, options.deterministic != 0, options.threads};
}

template <class Factory>
PySimOptions make_options(Factory&& factory) {
    // The struct starts zeroed and the factory fills it; a failing status goes to check_status
    // before any field is read.
    ruvok_sim_options_t options{};
    check_status(factory(&options));
    return from_waist(options);
}

// Roughly the evaluator calls of an equity run: every player on every
// sampled board, or on every completion of the board for an exact run.
double equity_work(std::size_t players, std::uint64_t board_mask, std::int32_t iterations, PyGame game) {
    // A PLO seat counts PLO_EVALUATION_COST times a Hold'em seat.
    const double seats = static_cast<double>(players) * (game == PyGame::Plo ? PLO_EVALUATION_COST : 1.0);
    // A Monte Carlo run costs seats times iterations, e.g. 3 Hold'em players at 10000 iterations
    // give 30000.
    if (iterations > 0) return seats * iterations;
    const int board = std::popcount(board_mask & FULL_DECK);
    const int held = static_cast<int>(players) * (game == PyGame::Plo ? 4 : 2);
    // Exact: the unseen cards choose the missing board cards, e.g. 2 Hold'em players on a flop
    // leave 52 - 3 - 4 = 45 cards, choose(45, 2) = 990, times 2 seats gives 1980.
    return seats * choose(52 - board - held, 5 - board);
}

PyEquityResult calculate_equity(const std::vector<std::uint64_t>& hole_masks, std::uint64_t board_mask,
                                const PySimOptions& options, PyGame game,
                                const std::optional<ProgressCallback>& progress, std::optional<double> target_std_error,
                                std::uint64_t dead) {
    // The options object belongs to Python and another thread may change it,
    // so it is copied while the lock is still held.
    const ruvok_sim_options_t waist = waist_options(options);
    // The player count is also passed as the capacity of each of the three output arrays, which
    // are sized to it.
    const auto players = static_cast<std::int32_t>(hole_masks.size());
    std::vector<double> winrate(hole_masks.size());
    std::vector<double> equity(hole_masks.size());
    std::vector<double> std_error(hole_masks.size());
    ruvok_equity_summary_t summary{};
    // Only plain values are touched by the call.
    run_observed(
        [&](ruvok_observer_t observer) {
            // PLO goes to the waist as 1 and Hold'em as 0; a missing target is sent as 0.0.
            return ruvok_calculate_equity_dead(&waist, players, hole_masks.data(), game == PyGame::Plo ? 1 : 0,
                                               winrate.data(), equity.data(), std_error.data(), players, board_mask,
                                               dead, &summary, target_std_error.value_or(0.0), observer);
        },
        equity_work(hole_masks.size(), board_mask, waist.iterations, game) >= WATCH_MIN_WORK, progress);
    return equity_result_of(hole_masks.size(), winrate, equity, std_error, summary);
}

using PlayerFigures = py::typing::Tuple<py::float_, py::float_, py::float_>;
using EquityFigures =
    py::typing::Tuple<py::typing::Tuple<PlayerFigures, py::ellipsis>, py::float_, py::int_, py::bool_>;

// An exact or Monte Carlo equity run without progress or target, returned as
// plain values, ((equity, winrate, std_error) per player, chop_rate, trials,
// exact), so that a caller reads it without an attribute lookup per figure.
EquityFigures equity_figures(const std::vector<std::uint64_t>& hole_masks, std::uint64_t board_mask,
                             const PySimOptions& options, PyGame game, std::uint64_t dead) {
    // No progress callback and no target are given, so the run always takes the plain path.
    const PyEquityResult result =
        calculate_equity(hole_masks, board_mask, options, game, std::nullopt, std::nullopt, dead);
    py::tuple players(result.players.size());
    for (std::size_t i = 0; i < result.players.size(); ++i) {
        const PyPlayerEquity& player = result.players[i];
        // Each player's tuple puts equity first, then winrate and std_error, unlike the order of
        // the waist's output arrays.
        players[i] = py::make_tuple(player.equity, player.winrate, player.std_error);
    }
    return py::make_tuple(std::move(players), result.chop_rate, result.trials, result.exact);
}

// The request of one range-equity call, copied while the lock is held.
struct RangeEquityRequest {
    // hero and villain are handles borrowed from the PyRange objects; the request does not own
    // them.
    ruvok_range_t hero;
    ruvok_range_t villain;
    ruvok_sim_options_t options;
    PyRangeEquityMode mode;
    std::uint64_t board_mask;
    double target_std_error;
    // Sent to the waist as 1 or 0.
    bool any_size;
    std::uint64_t dead_mask;
};

// Runs the calculation and copies the result out; the first failing status stops it.
std::int32_t range_equity_into(PyRangeEquityResult& result, const RangeEquityRequest& request,
                               ruvok_observer_t observer) {
    // Starts null so that handle wraps nothing when the waist writes no result.
    ruvok_range_equity_result_t raw = nullptr;
    const std::int32_t status =
        ruvok_calculate_range_equity_dead(&raw, request.hero, request.villain, &request.options,
                                          static_cast<std::int32_t>(request.mode), request.board_mask,
                                          request.dead_mask, request.target_std_error, observer,
                                          request.any_size ? 1 : 0);
    // raw is wrapped before the status is looked at, so whatever the waist returned sits in handle
    // on the failure path too.
    const RangeEquityHandle handle(raw);
    // A failing status is handed back unchanged to run_observed.
    if (status != 0) return status;
    return read_range_equity(handle.get(), result);
}

std::int32_t range_size(const PyRange& range) {
    std::int32_t size = 0;
    check_status(ruvok_range_size(range.handle(), &size));
    return size;
}

// Roughly the work of a range-equity run: the sampled triples, or every
// hero/villain pair on every board of the list.
double range_equity_work(const RangeEquityRequest& request, std::int32_t heroes, std::int32_t villains) {
    const std::int32_t iterations = request.options.iterations;
    // Aggregate-only sampling costs just its iterations, whatever the range sizes.
    if (request.mode == PyRangeEquityMode::AggregateOnly && iterations > 0) return iterations;
    const int board = std::popcount(request.board_mask & FULL_DECK);
    const double completions = choose(52 - board, 5 - board);
    // Boards are the iterations when fewer than all completions, else the completions, e.g. a flop
    // gives choose(49, 2) = 1176, so 100 hero and 50 villain combos with an exact run give
    // 5880000.
    const double boards = iterations > 0 && iterations < completions ? iterations : completions;
    return static_cast<double>(heroes) * villains * boards;
}

PyRangeEquityResult calculate_range_equity(const PyRange& hero, const PyRange& villain, std::uint64_t board_mask,
                                           const PySimOptions& options, PyRangeEquityMode mode,
                                           const std::optional<ProgressCallback>& progress,
                                           std::optional<double> target_std_error, bool any_size, std::uint64_t dead) {
    // The games are compared before the request is built, so a mismatch never reaches the waist.
    if (hero.game() != villain.game()) {
        raise_value_error(std::string("calculate_range_equity: hero range is ") + game_name(hero.game()) +
                          " but villain range is " + game_name(villain.game()) + "; both ranges must be the same game");
    }
    // Copied under the lock, as another thread may change the options object.
    const RangeEquityRequest request{hero.handle(),
                                     villain.handle(),
                                     waist_options(options),
                                     mode,
                                     board_mask,
                                     target_std_error.value_or(0.0),
                                     any_size,
                                     dead};
    // The two range sizes are asked of the waist here, under the lock, before run_observed starts.
    const bool watch = range_equity_work(request, range_size(hero), range_size(villain)) >= WATCH_MIN_WORK;
    PyRangeEquityResult result;
    // Only plain values are touched by the call.
    run_observed([&](ruvok_observer_t observer) { return range_equity_into(result, request, observer); }, watch,
                 progress);
    return result;
}

// Roughly the showdowns of a multiway run: every seat on every sampled deal,
// or on every board times the tuples of combos for an exact run.
double multiway_work(const std::vector<const PyRange*>& ranges, std::uint64_t board_mask, std::int32_t iterations) {
    const double seats = static_cast<double>(ranges.size());
    // Sampling costs seats times iterations, with no regard to range sizes.
    if (iterations > 0) return seats * iterations;
    const int board = std::popcount(board_mask & FULL_DECK);
    double work = seats * choose(52 - board, 5 - board);
    // Exact work multiplies in every range's combo count, e.g. 3 ranges of 10 combos on a turn
    // give 3 * choose(48, 1) * 1000 = 144000.
    for (const PyRange* range : ranges) work *= range_size(*range);
    return work;
}

PyMultiwayResult calculate_multiway_range_equity(const std::vector<const PyRange*>& ranges, std::uint64_t board_mask,
                                                 const PySimOptions& options, std::uint64_t dead_mask,
                                                 const std::optional<ProgressCallback>& progress,
                                                 std::optional<double> target_std_error) {
    // This runs before multiway_work, so a None entry raises ValueError here before range_size
    // would read through its null pointer.
    const std::vector<ruvok_range_t> handles = range_handles("calculate_multiway_range_equity", ranges);
    // Copied under the lock, as another thread may change the options object.
    const ruvok_sim_options_t waist = waist_options(options);
    // A missing target is sent as 0.0.
    const double target = target_std_error.value_or(0.0);
    const bool watch = multiway_work(ranges, board_mask, waist.iterations) >= WATCH_MIN_WORK;
    PyMultiwayResult result;
    // Only plain values are touched by the call.
    run_observed(
        [&](ruvok_observer_t observer) {
            ruvok_multiway_result_t raw = nullptr;
            const std::int32_t status =
                ruvok_calculate_multiway_range_equity(&raw, static_cast<std::int32_t>(handles.size()), handles.data(),
                                                      board_mask, dead_mask, &waist, target, observer);
            // As in range_equity_into, the result is wrapped before its status is checked.
            const MultiwayHandle handle(raw);
            if (status != 0) return status;
            return read_multiway(handle.get(), result);
        },
        watch, progress);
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
                 // The options go through waist_options so that the waist works out the mode, cast
                 // to SimulationMode by its code.
                 const ruvok_sim_options_t waist = waist_options(options);
                 std::int32_t mode = 0;
                 check_status(ruvok_sim_options_effective_mode(&waist, &mode));
                 return static_cast<PySimMode>(mode);
             })
        .def_static("exact",
                    [] { return make_options([](ruvok_sim_options_t* out) { return ruvok_sim_options_exact(out); }); })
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
    // The result classes have no constructor bound; they only carry what a calculation returns.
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
    // none(false) makes pybind11 reject None for options before calculate_equity runs; game and
    // everything after it are keyword-only.
    simulation.def("calculate_equity", &calculate_equity, py::arg("hole_masks"), py::arg("board_mask"),
                   py::arg("options").none(false), py::kw_only(), py::arg("game") = PyGame::Holdem,
                   py::arg("progress") = py::none(), py::arg("target_std_error") = py::none(), py::arg("dead") = 0);
    // Here game can still be given by position; only dead is keyword-only.
    simulation.def("equity_figures", &equity_figures, py::arg("hole_masks"), py::arg("board_mask"),
                   py::arg("options").none(false), py::arg("game") = PyGame::Holdem, py::kw_only(),
                   py::arg("dead") = 0);
}

void register_range_equity_results(py::module_& simulation) {
    // The upper-case names are second names of the same two values.
    py::enum_<PyRangeEquityMode>(simulation, "RangeEquityMode")
        .value("PerCombo", PyRangeEquityMode::PerCombo)
        .value("AggregateOnly", PyRangeEquityMode::AggregateOnly)
        .value("PER_COMBO", PyRangeEquityMode::PerCombo)
        .value("AGGREGATE_ONLY", PyRangeEquityMode::AggregateOnly);

    py::class_<PyRangeEquityEntry>(simulation, "RangeEquityEntry", py::release_gil_before_calling_cpp_dtor())
        .def_readonly("combo_mask", &PyRangeEquityEntry::combo_mask)
        .def_readonly("equity", &PyRangeEquityEntry::equity)
        .def_readonly("weight", &PyRangeEquityEntry::weight);

    py::class_<PyRangeEquityResult>(simulation, "RangeEquityResult", py::release_gil_before_calling_cpp_dtor())
        .def_readonly("hero", &PyRangeEquityResult::hero)
        .def_readonly("villain", &PyRangeEquityResult::villain)
        .def_readonly("hero_aggregate_equity", &PyRangeEquityResult::hero_aggregate_equity)
        .def_readonly("villain_aggregate_equity", &PyRangeEquityResult::villain_aggregate_equity)
        .def_readonly("trials", &PyRangeEquityResult::trials)
        .def_readonly("exact", &PyRangeEquityResult::exact)
        .def_readonly("aggregate_std_error", &PyRangeEquityResult::aggregate_std_error)
        .def("combo_lines", &combo_lines);
}

void register_calculate_range_equity(py::module_& simulation) {
    // mode may be given by position; progress, target_std_error, any_size and dead are
    // keyword-only.
    simulation.def("calculate_range_equity", &calculate_range_equity, py::arg("hero_range"), py::arg("villain_range"),
                   py::arg("board_mask"), py::arg("options").none(false), py::arg("mode") = PyRangeEquityMode::PerCombo,
                   py::kw_only(), py::arg("progress") = py::none(), py::arg("target_std_error") = py::none(),
                   py::arg("any_size") = false, py::arg("dead") = 0);
}

void register_multiway_range_equity(py::module_& simulation) {
    py::class_<PyMultiwayResult>(simulation, "MultiwayRangeResult", py::release_gil_before_calling_cpp_dtor())
        .def_readonly("equity", &PyMultiwayResult::equity)
        .def_readonly("win", &PyMultiwayResult::win)
        .def_readonly("tie", &PyMultiwayResult::tie)
        .def_readonly("std_error", &PyMultiwayResult::std_error)
        .def_readonly("deals", &PyMultiwayResult::deals)
        .def_readonly("exact", &PyMultiwayResult::exact);
    // Every argument after options is keyword-only, so dead, progress and target_std_error may
    // come in any order.
    simulation.def("calculate_multiway_range_equity", &calculate_multiway_range_equity, py::arg("ranges"),
                   py::arg("board_mask"), py::arg("options").none(false), py::kw_only(), py::arg("dead") = 0,
                   py::arg("progress") = py::none(), py::arg("target_std_error") = py::none());
}

// The waist's limits of a game: (most players, hole cards each).
std::pair<std::int32_t, std::int32_t> game_limits(PyGame game) {
    std::int32_t players = 0;
    std::int32_t hole_cards = 0;
    // One waist call gives both limits; each function below keeps one half.
    check_status(ruvok_game_limits(&players, &hole_cards, static_cast<std::int32_t>(game)));
    return {players, hole_cards};
}

void register_game_limits(py::module_& simulation) {
    simulation.def(
        "max_players", [](PyGame game) { return game_limits(game).first; }, py::arg("game"),
        "The most hands a question of the game seats: 10 for Hold'em, 32 for PLO.");
    simulation.def(
        "hole_card_count", [](PyGame game) { return game_limits(game).second; }, py::arg("game"),
        "The hole cards of one hand of the game: 2 for Hold'em, 4 for PLO.");
}

}  // namespace

void register_game_type(py::module_& simulation) {
    // GameType is registered apart from register_simulation because module.cpp has to add it
    // before eval and range.
    py::enum_<PyGame>(simulation, "GameType",
                      "The game: Texas Hold'em or Pot-Limit Omaha (four hole cards, two of them played).\n\n"
                      "Examples:\n"
                      "    >>> GameType.Plo.name, int(GameType.Plo)\n"
                      "    ('Plo', 1)\n")
        .value("Holdem", PyGame::Holdem)
        .value("Plo", PyGame::Plo);
}

void register_simulation(py::module_& simulation) {
    // The option and result classes are bound before the functions that take or return them, so
    // those functions' signatures show their Python names.
    register_options(simulation);
    register_equity_results(simulation);
    register_range_equity_results(simulation);
    register_calculate_equity(simulation);
    register_calculate_range_equity(simulation);
    register_multiway_range_equity(simulation);
    register_game_limits(simulation);
}

}  // namespace ruvok_py
