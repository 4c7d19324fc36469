/*
 * Reference per-chunk samplers that the tuned trial loops are checked against. Each chunk makes
 * its own generator from the job seed and the chunk index, runs `chunk_trials` trials, and
 * shuffles a private copy of the live cards that is never reset between trials. `draw_board`
 * serves both the heads-up and multiway chunks. `count_board` turns a winner mask into shares, and
 * `showdown_score` gives the aggregate sampler its 1, 0.5 or 0. Matching bit for bit depends on
 * drawing random values in exactly this sequence.
 */
#pragma once

// The sampled equity chunks written plainly, as they were before the trial
// loops were tuned: a partial shuffle of the live list per board, every
// seat evaluated from its whole mask, tallies counted branch by branch.
// The fast loops must give the same counts, chunk by chunk, bit for bit.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/cards/game.h"
#include "engine/equity/completions.h"
#include "engine/equity/hands/equity_job.h"
#include "engine/equity/hands/heads_up.h"
#include "engine/equity/hands/multiway.h"
#include "engine/equity/range_equity/aggregate_sampler.h"
#include "engine/equity/range_equity/alias_picker.h"
#include "engine/eval/evaluator.h"
#include "engine/eval/judge.h"
#include "engine/eval/plo.h"
#include "engine/random/generator.h"
#include "engine/workers/chunks.h"

namespace sampled_reference {

using ruvok::CardMask;

// One board: a partial shuffle of the first missing places of the live list.
inline CardMask draw_board(ruvok::LiveCards& cards, int missing, CardMask board, ruvok::Xoshiro256PlusPlus& rng) {
    // Each of the first `missing` places is swapped with a pick from itself to the end of the
    // list. The list keeps its permuted order into the next trial, and a partial shuffle from any
    // order still picks every subset equally.
    for (std::size_t j = 0; j < static_cast<std::size_t>(missing); ++j) {
        const std::size_t pick = j + rng.bounded(static_cast<std::uint32_t>(cards.count - j));
        std::swap(cards.ids[j], cards.ids[pick]);
        // Only the first `missing` ids after the swaps join the board.
        board |= CardMask{1} << cards.ids[j];
    }
    return board;
}

inline ruvok::HeadsUpTally heads_up_chunk(const ruvok::EquityJob& job, std::size_t chunk) {
    ruvok::HeadsUpTally tally;
    ruvok::LiveCards cards = job.live;
    // Seeded from `job.seed` and the chunk index alone, so a chunk gives the same counts whichever
    // worker runs it.
    ruvok::Xoshiro256PlusPlus rng(ruvok::chunk_seed(job.seed, chunk));
    const std::uint64_t trials = ruvok::chunk_trials(static_cast<std::uint64_t>(job.iterations), chunk);
    for (std::uint64_t n = 0; n < trials; ++n) {
        const CardMask board = draw_board(cards, job.missing, job.board, rng);
        // Seat 0 is hero and seat 1 is villain; the higher packed value wins.
        const auto hero = ruvok::evaluate_mask_unchecked(job.holes[0] | board);
        const auto villain = ruvok::evaluate_mask_unchecked(job.holes[1] | board);
        tally.wins += hero > villain ? 1 : 0;
        // Losses are not stored: they are total - wins - ties.
        tally.ties += hero == villain ? 1 : 0;
        ++tally.total;
    }
    return tally;
}

inline void count_board(ruvok::EquityTally& tally, ruvok::WinnerMask winners) {
    // A board with no winner returns before `++tally.trials`, so it adds nothing at all.
    if (winners == 0) return;
    const int sharers = std::popcount(winners);
    if (sharers == 1) {
        // A lone winner is the lowest set bit and takes full equity.
        const int seat = std::countr_zero(winners);
        ++tally.wins[seat];
        tally.equity_sum[seat] += 1.0;
        tally.equity_sq_sum[seat] += 1.0;
    } else {
        // Three sharers give each seat 1/3 in equity_sum and 1/9 in equity_sq_sum.
        const double share = 1.0 / sharers;
        // `rest &= rest - 1` clears the lowest set bit, visiting each sharing seat once.
        for (ruvok::WinnerMask rest = winners; rest != 0; rest &= rest - 1) {
            const int seat = std::countr_zero(rest);
            tally.equity_sum[seat] += share;
            tally.equity_sq_sum[seat] += share * share;
        }
        // Ties count boards, not seats.
        ++tally.ties;
    }
    ++tally.trials;
}

inline ruvok::EquityTally multiway_chunk(const ruvok::EquityJob& job, std::size_t chunk) {
    ruvok::EquityTally tally(job.holes.size());
    ruvok::LiveCards cards = job.live;
    ruvok::Xoshiro256PlusPlus rng(ruvok::chunk_seed(job.seed, chunk));
    const std::uint64_t trials = ruvok::chunk_trials(static_cast<std::uint64_t>(job.iterations), chunk);
    for (std::uint64_t n = 0; n < trials; ++n) {
        const CardMask board = draw_board(cards, job.missing, job.board, rng);
        count_board(tally, job.game == ruvok::GameType::Plo ? ruvok::judge_plo_mask(job.holes, board)
                                                            : ruvok::judge_holdem_mask(job.holes, board));
    }
    return tally;
}

inline double showdown_score(CardMask hero, CardMask villain, CardMask board, ruvok::GameType game) {
    ruvok::PackedHandValue a = 0;
    ruvok::PackedHandValue b = 0;
    if (game == ruvok::GameType::Plo) {
        // A PLO hand value comes from `PloBoard::best_value` on a prepared board; Hold'em
        // evaluates hole cards and board as one mask.
        const ruvok::PloBoard prepared(board);
        a = prepared.best_value(hero);
        b = prepared.best_value(villain);
    } else {
        a = ruvok::evaluate_mask_unchecked(hero | board);
        b = ruvok::evaluate_mask_unchecked(villain | board);
    }
    return a > b ? 1.0 : (a == b ? 0.5 : 0.0);
}

// One chunk of the aggregate-only sampler: a card-compatible pair of picks,
// then the missing board cards drawn from the live list, skipping held ones.
inline ruvok::ScoreSums aggregate_chunk(const ruvok::AliasPicker& hero_picker, const ruvok::AliasPicker& villain_picker,
                                        CardMask board, std::int32_t iterations, std::uint64_t seed,
                                        ruvok::GameType game, std::size_t chunk) {
    // Holds every card off the board, the cards of the picked pairs included, which is why the
    // draw below must skip them.
    ruvok::LiveCards cards = ruvok::live_cards(board);
    // A 3-card flop leaves 5 - 3 = 2 cards to draw.
    const auto missing = static_cast<std::size_t>(5 - std::popcount(board));
    ruvok::Xoshiro256PlusPlus rng(ruvok::chunk_seed(seed, chunk));
    ruvok::ScoreSums sums;
    const std::uint64_t trials = ruvok::chunk_trials(static_cast<std::uint64_t>(iterations), chunk);
    for (std::uint64_t t = 0; t < trials; ++t) {
        CardMask hero_mask = 0;
        CardMask villain_mask = 0;
        // Both picks are drawn again until they share no card.
        do {
            hero_mask = hero_picker.pick(rng);
            villain_mask = villain_picker.pick(rng);
        } while ((hero_mask & villain_mask) != 0);
        const CardMask held = hero_mask | villain_mask;
        CardMask full = board;
        for (std::size_t k = 0; k < missing;) {
            const std::size_t pick = k + rng.bounded(static_cast<std::uint32_t>(cards.count - k));
            const CardMask card = CardMask{1} << cards.ids[pick];
            // A held card is rejected without a swap or advance, so k keeps its place and another
            // random value is drawn.
            if ((card & held) != 0) continue;
            std::swap(cards.ids[k], cards.ids[pick]);
            full |= card;
            ++k;
        }
        const double score = showdown_score(hero_mask, villain_mask, full, game);
        sums.sum += score;
        sums.sum_sq += score * score;
    }
    // Every trial scores, so trials equals the chunk's share of iterations.
    sums.trials = trials;
    return sums;
}

}  // namespace sampled_reference
