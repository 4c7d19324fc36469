#pragma once

// The values behind the simulation submodule's options and result classes,
// shared by the submodules that make such results.

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "python/initialised.h"
#include "waist/ruvok.h"

namespace ruvok_py {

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

struct PyRangeEquityEntry {
    std::uint64_t combo_mask = 0;
    double equity = 0.0;
    double weight = 0.0;
};

struct PyRangeEquityResult {
    std::vector<PyRangeEquityEntry> hero;
    std::vector<PyRangeEquityEntry> villain;
    double hero_aggregate_equity = 0.0;
    double villain_aggregate_equity = 0.0;
    std::uint64_t trials = 0;
    bool exact = false;
    double aggregate_std_error = 0.0;
};

// Per seat, in the order given, and the deals or trials counted.
struct PyMultiwayResult {
    std::vector<double> equity;
    std::vector<double> win;
    std::vector<double> tie;
    std::vector<double> std_error;
    std::uint64_t deals = 0;
    bool exact = false;
};

enum class PyRangeEquityMode : std::int32_t { PerCombo = 0, AggregateOnly = 1 };

inline ruvok_sim_options_t waist_options(const PySimOptions& options) noexcept {
    return {options.seed, options.iterations, options.deterministic ? 1 : 0, options.threads};
}

// The waist result handle, destroyed however the call ends.
struct RangeEquityHandleDeleter {
    void operator()(ruvok_range_equity_result* handle) const noexcept { ruvok_range_equity_destroy(handle); }
};
using RangeEquityHandle = std::unique_ptr<ruvok_range_equity_result, RangeEquityHandleDeleter>;

// The result of players seats from the waist's figure arrays and summary.
PyEquityResult equity_result_of(std::size_t players, const std::vector<double>& winrate,
                                const std::vector<double>& equity, const std::vector<double>& std_error,
                                const ruvok_equity_summary_t& summary);

// Copies the summary and both line lists of a waist result; the first
// failing status stops it and is returned. Runs without the interpreter lock.
std::int32_t read_range_equity(ruvok_range_equity_result_t handle, PyRangeEquityResult& result);

// The waist's multiway result handle, destroyed however the call ends.
struct MultiwayHandleDeleter {
    void operator()(ruvok_multiway_result* handle) const noexcept { ruvok_multiway_result_destroy(handle); }
};
using MultiwayHandle = std::unique_ptr<ruvok_multiway_result, MultiwayHandleDeleter>;

// Copies a waist multiway result; the first failing status stops it and is
// returned. Runs without the interpreter lock.
std::int32_t read_multiway(ruvok_multiway_result_t handle, PyMultiwayResult& result);

// A line as (cards, equity, weight), the cards as text.
using ComboLine = std::tuple<std::string, double, double>;

// The hero and villain lines of a result, every text made in one crossing.
std::pair<std::vector<ComboLine>, std::vector<ComboLine>> combo_lines(const PyRangeEquityResult& result);

}  // namespace ruvok_py

RUVOK_REFUSE_UNINITIALISED(ruvok_py::PySimOptions);
RUVOK_REFUSE_UNINITIALISED(ruvok_py::PyPlayerEquity);
RUVOK_REFUSE_UNINITIALISED(ruvok_py::PyEquityResult);
RUVOK_REFUSE_UNINITIALISED(ruvok_py::PyRangeEquityEntry);
RUVOK_REFUSE_UNINITIALISED(ruvok_py::PyRangeEquityResult);
RUVOK_REFUSE_UNINITIALISED(ruvok_py::PyMultiwayResult);
RUVOK_REFUSE_UNINITIALISED_ENUM(ruvok_py::PyRangeEquityMode);
