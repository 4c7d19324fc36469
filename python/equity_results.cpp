// Copying range-equity results out of the waist, and their lines as text.

#include "python/equity_results.h"

#include <algorithm>

#include "python/card_texts.h"

namespace ruvok_py {
namespace {

using LineAccessor = std::int32_t (*)(ruvok_range_equity_result_t, std::int32_t*, std::uint64_t*, double*, double*,
                                      std::int32_t);

// Asks for the count, then copies that many lines.
std::int32_t read_lines(LineAccessor accessor, ruvok_range_equity_result_t handle,
                        std::vector<PyRangeEquityEntry>& lines) {
    std::int32_t count = 0;
    // The first call passes null buffers and capacity 0 only to learn the count.
    if (const std::int32_t status = accessor(handle, &count, nullptr, nullptr, nullptr, 0)) return status;
    // A zero or negative count leaves lines untouched and reports success.
    if (count < 1) return 0;
    const auto size = static_cast<std::size_t>(count);
    std::vector<std::uint64_t> masks(size);
    std::vector<double> equity(size);
    std::vector<double> weights(size);
    std::int32_t copied = 0;
    // The second call fills three parallel arrays: masks, equity and weights, each of count
    // entries.
    if (const std::int32_t status = accessor(handle, &copied, masks.data(), equity.data(), weights.data(), count)) {
        return status;
    }
    // copied may differ from count: with count 10 and copied 8 this takes 8 lines, and with copied
    // -1 it takes none.
    const std::size_t n = std::min(size, static_cast<std::size_t>(std::max(copied, 0)));
    lines.reserve(n);
    // Lines are appended, so any entries already in the vector stay ahead of these.
    for (std::size_t i = 0; i < n; ++i) lines.push_back({masks[i], equity[i], weights[i]});
    return 0;
}

// Lines of entries, the texts taken in order from first.
std::vector<ComboLine> text_lines(const std::vector<PyRangeEquityEntry>& entries,
                                  std::vector<std::string>::iterator first) {
    std::vector<ComboLine> lines;
    lines.reserve(entries.size());
    // Each text is moved out of the caller's vector, leaving that string empty; at least
    // entries.size() texts must follow first.
    for (const PyRangeEquityEntry& entry : entries) lines.emplace_back(std::move(*first++), entry.equity, entry.weight);
    return lines;
}

}  // namespace

PyEquityResult equity_result_of(std::size_t players, const std::vector<double>& winrate,
                                const std::vector<double>& equity, const std::vector<double>& std_error,
                                const ruvok_equity_summary_t& summary) {
    PyEquityResult result;
    result.players.reserve(players);
    // winrate, equity and std_error are each read at indices 0 to players - 1, so each must hold
    // at least players values.
    for (std::size_t i = 0; i < players; ++i) result.players.push_back({winrate[i], equity[i], std_error[i]});
    result.chop_rate = summary.chop_rate;
    result.trials = summary.trials;
    result.exact = summary.exact != 0;
    return result;
}

std::int32_t read_range_equity(ruvok_range_equity_result_t handle, PyRangeEquityResult& result) {
    ruvok_range_equity_summary_t summary{};
    // The summary is read before either list. A failure at any later step returns its status, and
    // the fields already filled stay filled.
    if (const std::int32_t s = ruvok_range_equity_summary(handle, &summary)) return s;
    result.hero_aggregate_equity = summary.hero_aggregate_equity;
    result.villain_aggregate_equity = summary.villain_aggregate_equity;
    result.aggregate_std_error = summary.aggregate_std_error;
    result.trials = summary.trials;
    result.exact = summary.exact != 0;
    if (const std::int32_t s = read_lines(&ruvok_range_equity_hero, handle, result.hero)) return s;
    return read_lines(&ruvok_range_equity_villain, handle, result.villain);
}

std::int32_t read_multiway(ruvok_multiway_result_t handle, PyMultiwayResult& result) {
    ruvok_multiway_summary_t summary{};
    if (const std::int32_t s = ruvok_multiway_summary(handle, &summary)) return s;
    // A negative seat count sizes the vectors at zero, while summary.seats itself is passed to the
    // waist as the capacity.
    const auto seats = static_cast<std::size_t>(std::max(summary.seats, 0));
    result.equity.resize(seats);
    result.win.resize(seats);
    result.tie.resize(seats);
    result.std_error.resize(seats);
    result.deals = summary.deals;
    result.exact = summary.exact != 0;
    std::int32_t total = 0;
    // The total written by the waist is not read; the seat count from the summary sets the sizes.
    return ruvok_multiway_seats(handle, &total, result.equity.data(), result.win.data(), result.tie.data(),
                                result.std_error.data(), summary.seats);
}

std::pair<std::vector<ComboLine>, std::vector<ComboLine>> combo_lines(const PyRangeEquityResult& result) {
    std::vector<std::uint64_t> masks;
    masks.reserve(result.hero.size() + result.villain.size());
    for (const PyRangeEquityEntry& entry : result.hero) masks.push_back(entry.combo_mask);
    for (const PyRangeEquityEntry& entry : result.villain) masks.push_back(entry.combo_mask);
    // Hero masks come first, then villain masks, all turned into text in one waist call; with 3
    // hero and 2 villain lines, texts 0 to 2 are the hero's and 3 to 4 the villain's.
    std::vector<std::string> texts = masks_texts(masks);
    const auto villain_texts = texts.begin() + static_cast<std::ptrdiff_t>(result.hero.size());
    return {text_lines(result.hero, texts.begin()), text_lines(result.villain, villain_texts)};
}

}  // namespace ruvok_py
