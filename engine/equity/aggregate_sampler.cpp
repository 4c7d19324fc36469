/*
 * Estimates hero's mean pot share against villain by Monte Carlo. Each trial draws a weighted hero
 * and villain combo with alias pickers, redrawing until they share no card. It completes the board
 * from the live cards and scores the showdown 1, 0.5 or 0. Trials are split into chunks, each with
 * its own seeded generator, and add_chunks runs them across workers and sums their ScoreSums,
 * receiving target_std_error and standard_error. The observer gets progress and stop checks.
 */
#include "engine/equity/aggregate_sampler.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/equity/alias_picker.h"
#include "engine/equity/chunks.h"
#include "engine/equity/chunks_until.h"
#include "engine/equity/completions.h"
#include "engine/eval/evaluator.h"
#include "engine/eval/plo.h"

namespace ruvok {
namespace {

// Running totals of one chunk's scores; chunks merge through add.
struct ScoreSums {
    double sum = 0.0;
    double sum_sq = 0.0;
    std::uint64_t trials = 0;

    void add(const ScoreSums& other) noexcept {
        sum += other.sum;
        sum_sq += other.sum_sq;
        trials += other.trials;
    }
};

double standard_error(const ScoreSums& total) noexcept {
    const double n = static_cast<double>(total.trials);
    const double mean = total.sum / n;
    // Variance is E[x²] − mean², clamped at 0 against rounding, and the standard error is
    // sqrt(variance / n). Example: scores 1, 0, 0.5, 0.5 give sum 2, sum_sq 1.5, mean 0.5,
    // variance 0.125, standard error sqrt(0.125 / 4) ≈ 0.177.
    return std::sqrt(std::max(0.0, total.sum_sq / n - mean * mean) / n);
}

// Pot share of hero against villain on a complete board: 1, 0.5 or 0.
double showdown_score(CardMask hero, CardMask villain, CardMask board, GameType game) noexcept {
    PackedHandValue a = 0;
    PackedHandValue b = 0;
    if (game == GameType::Plo) {
        BoardTriples triples{};
        // The board triples are built once and shared by both hands.
        const int count = board_triples(board, triples);
        a = best_plo_value_for_triples(hero, triples, count);
        b = best_plo_value_for_triples(villain, triples, count);
    } else {
        a = evaluate_mask_unchecked(hero | board);
        b = evaluate_mask_unchecked(board | villain);
    }
    // Equal packed values split the pot, so a tie scores 0.5.
    return a > b ? 1.0 : (a == b ? 0.5 : 0.0);
}

}  // namespace

AggregateEstimate sample_aggregate_equity(const ComboList& hero, const ComboList& villain, CardMask board,
                                          std::int32_t iterations, std::uint64_t seed, std::int32_t threads,
                                          GameType game, double target_std_error, Observer* observer) {
    const AliasPicker hero_picker(hero.masks, hero.weights);
    const AliasPicker villain_picker(villain.masks, villain.weights);
    const LiveCards live = live_cards(board);
    // Cards still to deal: 5 preflop, 2 on the flop, 0 on the river.
    const int missing = 5 - std::popcount(board);
    const auto trials = static_cast<std::uint64_t>(iterations);
    const std::size_t chunks = chunk_count(trials);

    auto run_chunk = [&](std::size_t chunk) {
        // Seeding by chunk index makes the results depend on the seed alone, not on which thread
        // runs which chunk.
        Xoshiro256PlusPlus rng(chunk_seed(seed, chunk));
        // Copied per chunk because the draws below reorder ids.
        LiveCards cards = live;
        ScoreSums sums;
        const std::uint64_t count = chunk_trials(trials, chunk);
        for (std::uint64_t t = 0; t < count; ++t) {
            if (t % STOP_CHECK_STEPS == 0 && stop_requested(observer)) break;
            CardMask hero_mask = 0;
            CardMask villain_mask = 0;
            // Rejection sampling: the two picks repeat until they share no card, and
            // MAX_PAIR_DRAWS failures throw.
            for (int attempts = 0;; ++attempts) {
                if (attempts == MAX_PAIR_DRAWS) {
                    throw std::runtime_error(
                        "calculate_range_equity: no card-compatible hero/villain combo pair found after 10000 draws; "
                        "the two ranges appear to block each other");
                }
                hero_mask = hero_picker.pick(rng);
                villain_mask = villain_picker.pick(rng);
                if ((hero_mask & villain_mask) == 0) break;
            }
            // Draw the missing cards from the live list, redrawing any card a hand holds.
            const CardMask held = hero_mask | villain_mask;
            CardMask full = board;
            for (std::size_t k = 0; k < static_cast<std::size_t>(missing);) {
                // Partial Fisher-Yates over the live list: the pick comes from positions k to
                // count − 1, and a kept card is swapped to k so it cannot be drawn again.
                const std::size_t pick = k + rng.bounded(static_cast<std::uint32_t>(cards.count - k));
                const CardMask card = CardMask{1} << cards.ids[pick];
                // A card held by either hand is rejected without advancing k, so the next draw
                // retries the same position.
                if ((card & held) != 0) continue;
                std::swap(cards.ids[k], cards.ids[pick]);
                full |= card;
                ++k;
            }
            const double score = showdown_score(hero_mask, villain_mask, full, game);
            sums.sum += score;
            sums.sum_sq += score * score;
        }
        unit_done(observer, count);
        sums.trials = count;
        return sums;
    };
    const std::size_t workers = resolve_thread_count(threads, iterations, chunks);
    start_progress(observer, trials);
    ScoreSums total;
    add_chunks(chunks, workers, run_chunk, total, target_std_error, standard_error, observer);

    AggregateEstimate estimate;
    estimate.mean = total.sum / static_cast<double>(total.trials);
    estimate.std_error = standard_error(total);
    estimate.trials = total.trials;
    return estimate;
}

}  // namespace ruvok
