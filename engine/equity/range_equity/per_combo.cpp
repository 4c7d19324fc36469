/*
 * Runs the per-combo engine end to end. It gathers the sorted distinct masks of both lists and
 * maps every combo to its row there, then sizes the work and refuses an oversized evaluation cache
 * when asked. After that it starts progress, plans and plays the matchups, and turns the weighted
 * totals into per-combo lines and the aggregate. The board count used for the cache check and
 * progress is the completion count when every completion is listed, else iterations.
 */
#include "engine/equity/range_equity/per_combo.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "engine/equity/matchups/evaluation_cache.h"
#include "engine/equity/range_equity/per_combo_plan.h"

namespace ruvok {
namespace {

// Row of every mask in the sorted distinct list.
std::vector<std::size_t> rows_of(std::span<const CardMask> masks, std::span<const CardMask> distinct) {
    // lower_bound needs distinct sorted and holding every mask; then it lands on the mask itself,
    // e.g. distinct {3, 7, 9} and mask 7 give row 1.
    std::vector<std::size_t> rows(masks.size());
    for (std::size_t i = 0; i < masks.size(); ++i) {
        rows[i] =
            static_cast<std::size_t>(std::lower_bound(distinct.begin(), distinct.end(), masks[i]) - distinct.begin());
    }
    return rows;
}

std::vector<CardMask> distinct_masks(const ComboList& hero, const ComboList& villain) {
    std::vector<CardMask> masks;
    masks.reserve(hero.size() + villain.size());
    masks.insert(masks.end(), hero.masks.begin(), hero.masks.end());
    masks.insert(masks.end(), villain.masks.begin(), villain.masks.end());
    // Sorting first lets unique drop every duplicate, so a combo in both ranges gets one row and
    // is evaluated once per board.
    std::sort(masks.begin(), masks.end());
    masks.erase(std::unique(masks.begin(), masks.end()), masks.end());
    return masks;
}

void append_lines(const ComboList& list, std::span<const double> sums, std::span<const double> weights,
                  std::vector<RangeEquityEntry>& lines) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Combos with no weight met no opponent and get no line; the line's equity is its weighted
        // sum over that weight, while it keeps the list's own weight.
        if (weights[i] > 0.0) lines.push_back({list.masks[i], sums[i] / weights[i], list.weights[i]});
    }
}

}  // namespace

ComboRows::ComboRows(const ComboList& hero, const ComboList& villain, GameType game_type)
    : distinct(distinct_masks(hero, villain)),
      hero_rows(rows_of(hero.masks, distinct)),
      villain_rows(rows_of(villain.masks, distinct)),
      game(game_type) {}

void ComboRows::check_cache_limit(std::size_t boards) const {
    // Entries are rows times boards, widened to 64 bits before multiplying.
    check_evaluation_cache_size(static_cast<std::uint64_t>(distinct.size()) * boards, game);
}

RangeEquityResult per_combo_result(const ComboList& hero, const ComboList& villain, const MatchupTotals& totals,
                                   std::uint64_t boards, bool exact) {
    RangeEquityResult result;
    result.trials = boards;
    result.exact = exact;
    append_lines(hero, totals.hero_sum, totals.hero_weight, result.hero);
    append_lines(villain, totals.villain_sum, totals.villain_weight, result.villain);
    // With no compatible pair at all the aggregates keep their defaults.
    if (totals.weight_sum > 0.0) {
        result.hero_aggregate_equity = totals.equity_sum / totals.weight_sum;
        result.villain_aggregate_equity = 1.0 - result.hero_aggregate_equity;
    }
    return result;
}

RangeEquityResult per_combo_equity(const ComboList& hero, const ComboList& villain, CardMask board,
                                   const SimulationOptions& options, std::uint64_t seed, GameType game,
                                   Observer* observer, CacheLimit limit, CardMask dead) {
    // Listing and sorting wide PLO ranges takes a good part of a second before the plan.
    stop_if_requested(observer);
    const ComboRows rows(hero, villain, game);
    // Checked again so a stop during the row build ends the run before planning.
    stop_if_requested(observer);
    const std::uint64_t board_count = lists_every_completion(board, options.iterations, dead)
                                          ? completion_count(board, dead)
                                          : static_cast<std::uint64_t>(options.iterations);
    // Checked before any evaluation, so an oversized run throws without work.
    if (limit == CacheLimit::Refuse) rows.check_cache_limit(board_count);
    // Units are cache work plus every hero-villain pair, compatible or not, on every board: 10 by
    // 20 combos on 1000 boards add 200000.
    const std::uint64_t units = evaluation_cache_work(rows.distinct.size() * board_count, game) +
                                static_cast<std::uint64_t>(hero.size()) * villain.size() * board_count;
    start_progress(observer, units);

    const PerComboPlan plan =
        plan_per_combo(hero, villain, rows.distinct.size(), board, options.iterations, seed, game, dead, observer);
    MatchupInputs inputs{hero,  villain, rows.hero_rows, rows.villain_rows, rows.values(), plan.boards.boards,
                         board, game,    options.threads};
    inputs.observer = observer;
    inputs.dead = dead;
    // The same units go to the deal path, so both paths report the total started above.
    const MatchupTotals totals = play_per_combo(inputs, plan, units);
    return per_combo_result(hero, villain, totals, board_count, plan.exact);
}

}  // namespace ruvok
