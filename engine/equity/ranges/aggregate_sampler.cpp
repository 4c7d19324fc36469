/*
 * Estimates hero's aggregate equity against villain by Monte Carlo. Each trial picks a hero combo
 * and a villain combo by weight, completes the board from the live cards and scores the showdown
 * as 1, 0.5 or 0. TripleSampler holds both pickers, the live-card list and the board, and yields
 * the score sums of one chunk from a generator seeded by the chunk index, so a chunk's result does
 * not depend on which worker runs it. aggregate_chunk_sums returns the raw sums of a chunk range.
 * sample_aggregate_equity feeds all chunks to add_chunks with the target error, then turns the
 * total into a mean and standard error.
 */
#include "engine/equity/ranges/aggregate_sampler.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <stdexcept>

#include "engine/equity/chunks.h"
#include "engine/equity/chunks_until.h"
#include "engine/equity/completions.h"
#include "engine/equity/ranges/alias_picker.h"
#include "engine/equity/trial_blocks.h"
#include "engine/eval/partial_hand.h"
#include "engine/eval/plo.h"

namespace ruvok {
namespace {

// Standard error of the mean from running sums: the variance is sum_sq/n - mean², clamped at 0
// against rounding, then divided by n. Example: scores 1, 0.5, 0.5 and 0 give sum 2 and sum_sq
// 1.5, so the mean is 0.5, the variance is 0.125 and the error is sqrt(0.125/4) ≈ 0.177.
double standard_error(const ScoreSums& total) noexcept {
    const double n = static_cast<double>(total.trials);
    const double mean = total.sum / n;
    return std::sqrt(std::max(0.0, total.sum_sq / n - mean * mean) / n);
}

// Hand plus the cards of a two- or four-card hole.
PartialHand with_hole(PartialHand hand, CardMask hole) noexcept {
    // Each pass adds the index of the lowest set bit as a card, then clears that bit.
    for (; hole != 0; hole &= hole - 1) hand.add(static_cast<CardId>(std::countr_zero(hole)));
    return hand;
}

// Pot share of hero against villain on a complete board: 1, 0.5 or 0, as
// half the count of hero > villain and hero >= villain (no branch).
template <GameType Game>
double showdown_score(CardMask hero, CardMask villain, CardMask board, const PartialHand& board_hand) noexcept {
    PackedHandValue a = 0;
    PackedHandValue b = 0;
    if constexpr (Game == GameType::Plo) {
        const PloBoard prepared(board);
        a = prepared.best_value(hero);
        b = prepared.best_value(villain);
    } else {
        a = with_hole(board_hand, hero).value();
        b = with_hole(board_hand, villain).value();
    }
    // Example: a > b gives 0.5*(1+1) = 1, a == b gives 0.5*(0+1) = 0.5, and a < b gives 0.
    return 0.5 * static_cast<double>(static_cast<int>(a > b) + static_cast<int>(a >= b));
}

// The draws of one run, chunk by chunk: chunk i is the same wherever it runs.
class TripleSampler {
public:
    TripleSampler(const ComboList& hero, const ComboList& villain, CardMask board, std::int32_t iterations,
                  std::uint64_t seed, GameType game, Observer* observer)
        : hero_picker_(hero.masks, hero.weights),
          villain_picker_(villain.masks, villain.weights),
          live_(live_cards(board)),
          board_(board),
          board_hand_(board),
          missing_(static_cast<std::uint32_t>(5 - std::popcount(board))),
          trials_(static_cast<std::uint64_t>(iterations)),
          seed_(seed),
          game_(game),
          observer_(observer) {}

    // The sums of one chunk; cut short when a stop is requested.
    ScoreSums chunk(std::size_t chunk) const {
        return game_ == GameType::Plo ? game_chunk<GameType::Plo>(chunk) : game_chunk<GameType::Holdem>(chunk);
    }

private:
    // One trial's draws: the two picks and the completed board.
    struct Triple {
        CardMask hero = 0;
        CardMask villain = 0;
        CardMask board = 0;
        PartialHand board_hand;
    };

    template <GameType Game>
    Triple draw(Xoshiro256PlusPlus& rng, LiveCards& cards) const {
        Triple triple;
        for (int attempts = 0;; ++attempts) {
            // Both picks are redrawn together until the two holes share no card. After
            // MAX_PAIR_DRAWS failed tries, the ranges are taken to block each other.
            if (attempts == MAX_PAIR_DRAWS) {
                throw std::runtime_error(
                    "calculate_range_equity: no card-compatible hero/villain combo pair found after 10000 draws; "
                    "the two ranges appear to block each other");
            }
            triple.hero = hero_picker_.pick(rng);
            triple.villain = villain_picker_.pick(rng);
            if ((triple.hero & triple.villain) == 0) break;
        }
        // Draw the missing cards from the live list, redrawing any card a hand holds.
        const CardMask held = triple.hero | triple.villain;
        const auto live = static_cast<std::uint32_t>(cards.count);
        triple.board = board_;
        triple.board_hand = board_hand_;
        for (std::uint32_t k = 0; k < missing_;) {
            // This is a partial Fisher–Yates over ids[k, live). An accepted card is swapped into
            // slot k so it cannot be drawn twice in this trial. A held card is rejected without
            // advancing k. The list carries its new order into the next trial and stays a
            // permutation of the live cards.
            const std::uint32_t pick = k + rng.bounded(live - k);
            const CardId id = cards.ids[pick];
            const CardMask card = CardMask{1} << id;
            if ((card & held) != 0) continue;
            cards.ids[pick] = cards.ids[k];
            cards.ids[k] = id;
            triple.board |= card;
            // PLO judges the board from its cards alone.
            if constexpr (Game == GameType::Holdem) triple.board_hand.add(id);
            ++k;
        }
        return triple;
    }

    template <GameType Game>
    ScoreSums game_chunk(std::size_t chunk) const {
        // Each chunk seeds its own generator from seed and its index, and it works on its own copy
        // of the live list. Its sums therefore depend only on the chunk number.
        Xoshiro256PlusPlus rng(chunk_seed(seed_, chunk));
        LiveCards cards = live_;
        // Summed in locals, in trial order, and stored once.
        double sum = 0.0;
        double sum_sq = 0.0;
        const std::uint64_t count = chunk_trials(trials_, chunk);
        // The array holds TRIAL_BLOCK triples, so no block handed over by run_blocks_counting_up
        // may be larger. A whole block is drawn first and scored after.
        std::array<Triple, TRIAL_BLOCK> triples;
        run_blocks_counting_up(count, observer_, [&](std::uint64_t block) {
            // The byte stores of the shuffle may alias anything: a copy of
            // the generator whose address never escapes stays in registers.
            Xoshiro256PlusPlus local = rng;
            for (std::uint64_t i = 0; i < block; ++i) triples[i] = draw<Game>(local, cards);
            // Writing the copy back keeps one continuous stream across the blocks of the chunk.
            rng = local;
            for (std::uint64_t i = 0; i < block; ++i) {
                const Triple& triple = triples[i];
                const double score = showdown_score<Game>(triple.hero, triple.villain, triple.board, triple.board_hand);
                sum += score;
                sum_sq += score * score;
            }
        });
        // Progress for the chunk is reported once, with its full trial count.
        unit_done(observer_, count);
        ScoreSums sums;
        sums.sum = sum;
        sums.sum_sq = sum_sq;
        sums.trials = count;
        return sums;
    }

    AliasPicker hero_picker_;
    AliasPicker villain_picker_;
    LiveCards live_;
    CardMask board_;
    PartialHand board_hand_;
    std::uint32_t missing_;
    std::uint64_t trials_;
    std::uint64_t seed_;
    GameType game_;
    Observer* observer_;
};

}  // namespace

std::vector<ScoreSums> aggregate_chunk_sums(const ComboList& hero, const ComboList& villain, CardMask board,
                                            std::int32_t iterations, std::uint64_t seed, std::int32_t threads,
                                            GameType game, std::size_t first, std::size_t last) {
    // The sampler is built with a null observer, so these chunk runs pass no progress on.
    const TripleSampler sampler(hero, villain, board, iterations, seed, game, nullptr);
    // Slot i runs chunk first + i. Since a chunk's draws depend only on its index, any split of a
    // run into ranges gives the same per-chunk sums.
    const std::size_t workers = resolve_thread_count(threads, iterations, last - first);
    const auto chunk_sums =
        run_chunks(last - first, workers, [&](std::size_t slot) { return sampler.chunk(first + slot); });
    std::vector<ScoreSums> sums;
    sums.reserve(chunk_sums.size());
    for (const auto& chunk : chunk_sums) sums.push_back(*chunk);
    return sums;
}

// The mean is hero's average pot share per trial.
AggregateEstimate aggregate_estimate(const ScoreSums& total) noexcept {
    AggregateEstimate estimate;
    estimate.mean = total.sum / static_cast<double>(total.trials);
    estimate.std_error = standard_error(total);
    estimate.trials = total.trials;
    return estimate;
}

AggregateEstimate sample_aggregate_equity(const ComboList& hero, const ComboList& villain, CardMask board,
                                          std::int32_t iterations, std::uint64_t seed, std::int32_t threads,
                                          GameType game, double target_std_error, Observer* observer) {
    const TripleSampler sampler(hero, villain, board, iterations, seed, game, observer);
    const auto trials = static_cast<std::uint64_t>(iterations);
    const std::size_t chunks = chunk_count(trials);
    // The thread count is resolved against both the iterations and the number of chunks.
    const std::size_t workers = resolve_thread_count(threads, iterations, chunks);
    start_progress(observer, trials);
    auto run_chunk = [&](std::size_t chunk) { return sampler.chunk(chunk); };
    ScoreSums total;
    // add_chunks receives the target and the standard_error function, so it can judge the running
    // total against the target as chunks come in.
    add_chunks(chunks, workers, run_chunk, total, target_std_error, standard_error, observer);
    return aggregate_estimate(total);
}

}  // namespace ruvok
