/*
 * Computes range equity per combo and in aggregate from one board list, all completions or a
 * seeded sample. Each distinct combo mask is evaluated once per board into a cache, and each
 * hero/villain pair whose cards do not overlap is played over every board. Hero combos are split
 * into blocks that run on worker threads. A hero's accumulator is written by exactly one block,
 * while villain and aggregate sums are kept per block and added together after every block has
 * run.
 */
#include "engine/equity/per_combo.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "engine/equity/board_list.h"
#include "engine/equity/chunks.h"
#include "engine/equity/evaluation_cache.h"
#include "engine/equity/stage_threads.h"

namespace ruvok {
namespace {

// Hero combos are cut into at most this many blocks, each with its own
// villain accumulators, so that blocks run in parallel without locks.
constexpr std::size_t MAX_BLOCKS = 64;

// Weighted sum of equity shares and the total weight behind it; a line's equity is sum / weight.
struct Accumulator {
    double sum = 0.0;
    double weight = 0.0;
};

// One block's villain accumulators and aggregate sums, kept apart so that blocks need no locks.
struct BlockResult {
    std::vector<Accumulator> villain;
    double equity_sum = 0.0;
    double weight_sum = 0.0;
};

// Wins and ties of hero over villain on the boards where neither touches the board.
struct BoardCounts {
    std::uint32_t counted = 0;
    std::uint32_t wins = 0;
    std::uint32_t ties = 0;
};

// Both spans are cache rows over the same board list, so index j is the same board in each; the
// hero span's length sets the count. A higher packed value wins: with a=7 and b=5 the board is a
// win, and with a=0 it is not counted.
BoardCounts play_boards(std::span<const PackedHandValue> hero, std::span<const PackedHandValue> villain) noexcept {
    // Branch-free so that the loop vectorises; a zero cell means the combo touches that board.
    BoardCounts counts;
    const std::size_t n = hero.size();
    for (std::size_t j = 0; j < n; ++j) {
        const PackedHandValue a = hero[j];
        const PackedHandValue b = villain[j];
        const std::uint32_t live = static_cast<std::uint32_t>(a != 0) & static_cast<std::uint32_t>(b != 0);
        counts.counted += live;
        counts.wins += live & static_cast<std::uint32_t>(a > b);
        counts.ties += live & static_cast<std::uint32_t>(a == b);
    }
    return counts;
}

// Row of every mask in the sorted distinct list.
std::vector<std::size_t> rows_of(std::span<const CardMask> masks, std::span<const CardMask> distinct) {
    std::vector<std::size_t> rows(masks.size());
    for (std::size_t i = 0; i < masks.size(); ++i) {
        // distinct holds every mask of both lists, so lower_bound lands on the mask itself; in
        // distinct {3, 5, 9}, mask 9 gives row 2.
        rows[i] = static_cast<std::size_t>(std::lower_bound(distinct.begin(), distinct.end(), masks[i]) - distinct.begin());
    }
    return rows;
}

// Sorting and removing duplicates means a combo present in both ranges is evaluated only once, and
// it lets rows_of binary search.
std::vector<CardMask> distinct_masks(const ComboList& hero, const ComboList& villain) {
    std::vector<CardMask> masks;
    masks.reserve(hero.size() + villain.size());
    masks.insert(masks.end(), hero.masks.begin(), hero.masks.end());
    masks.insert(masks.end(), villain.masks.begin(), villain.masks.end());
    std::sort(masks.begin(), masks.end());
    masks.erase(std::unique(masks.begin(), masks.end()), masks.end());
    return masks;
}

void append_lines(const ComboList& list, std::span<const Accumulator> accumulators, std::vector<RangeEquityEntry>& lines) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        // A weight of 0 means every villain was blocked or no board was live, so the combo gets no
        // line instead of a 0/0 equity.
        if (accumulators[i].weight > 0.0) {
            lines.push_back({list.masks[i], accumulators[i].sum / accumulators[i].weight, list.weights[i]});
        }
    }
}

}  // namespace

RangeEquityResult per_combo_equity(const ComboList& hero, const ComboList& villain, CardMask board,
                                   const SimulationOptions& options, std::uint64_t seed, GameType game) {
    const BoardList boards = range_equity_boards(board, options.iterations, seed);
    const std::vector<CardMask> distinct = distinct_masks(hero, villain);
    const std::vector<std::size_t> hero_rows = rows_of(hero.masks, distinct);
    const std::vector<std::size_t> villain_rows = rows_of(villain.masks, distinct);
    const EvaluationCache cache(distinct, boards.boards, game, options.threads);

    const std::size_t heroes = hero.size();
    const std::size_t villains = villain.size();
    // Ceiling division: with 100 heroes there are 64 blocks of 2, so blocks 50 to 63 start at 100
    // and stay empty. A list with no heroes would divide by zero, so the hero list must not be
    // empty.
    const std::size_t blocks = std::min(heroes, MAX_BLOCKS);
    const std::size_t block_size = (heroes + blocks - 1) / blocks;
    std::vector<Accumulator> hero_totals(heroes);

    // Each hero combo belongs to one block, so its accumulator has one writer.
    auto play_block = [&](std::size_t block) {
        BlockResult result;
        result.villain.resize(villains);
        const std::size_t end = std::min((block + 1) * block_size, heroes);
        for (std::size_t h = block * block_size; h < end; ++h) {
            const CardMask hero_mask = hero.masks[h];
            const double hero_weight = hero.weights[h];
            const std::span<const PackedHandValue> hero_values = cache.row(hero_rows[h]);
            Accumulator& hero_total = hero_totals[h];
            for (std::size_t v = 0; v < villains; ++v) {
                if ((hero_mask & villain.masks[v]) != 0) continue;
                const BoardCounts counts = play_boards(hero_values, cache.row(villain_rows[v]));
                // Every board touched one of the two hands, so the pair adds no weight anywhere.
                if (counts.counted == 0) continue;
                // Wins count whole and ties count half: 6 wins and 2 ties over 10 live boards give
                // (6 + 1) / 10 = 0.7.
                const double share = (static_cast<double>(counts.wins) + 0.5 * static_cast<double>(counts.ties)) /
                                     static_cast<double>(counts.counted);
                const double villain_weight = villain.weights[v];
                hero_total.sum += share * villain_weight;
                hero_total.weight += villain_weight;
                // The villain's share is the complement, weighted by the hero's combo weight.
                result.villain[v].sum += (1.0 - share) * hero_weight;
                result.villain[v].weight += hero_weight;
                // The aggregate weighs each pair by the product of both combo weights.
                const double pair_weight = villain_weight * hero_weight;
                result.equity_sum += pair_weight * share;
                result.weight_sum += pair_weight;
            }
        }
        return result;
    };
    const std::uint64_t work = static_cast<std::uint64_t>(heroes) * villains * boards.boards.size();
    // There are never more workers than blocks.
    const std::size_t workers = std::min(stage_thread_count(options.threads, work), blocks);
    const auto block_results = run_chunks(blocks, workers, play_block);

    std::vector<Accumulator> villain_totals(villains);
    double equity_sum = 0.0;
    double weight_sum = 0.0;
    for (const auto& block : block_results) {
        for (std::size_t v = 0; v < villains; ++v) {
            villain_totals[v].sum += block->villain[v].sum;
            villain_totals[v].weight += block->villain[v].weight;
        }
        equity_sum += block->equity_sum;
        weight_sum += block->weight_sum;
    }

    RangeEquityResult result;
    // trials counts boards, whether they were enumerated or sampled.
    result.trials = boards.boards.size();
    result.exact = boards.exact;
    append_lines(hero, hero_totals, result.hero);
    append_lines(villain, villain_totals, result.villain);
    // weight_sum stays 0 when no pair played a live board, and the aggregates then keep their
    // default values.
    if (weight_sum > 0.0) {
        result.hero_aggregate_equity = equity_sum / weight_sum;
        result.villain_aggregate_equity = 1.0 - result.hero_aggregate_equity;
    }
    return result;
}

}  // namespace ruvok
