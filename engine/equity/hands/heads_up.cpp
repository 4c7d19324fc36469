/*
 * Two-seat Hold'em equity, counted either from exact_tally.h's boards or from sampled boards in
 * chunks. Each chunk is seeded from the job's seed and its own index, and HeadsUpCounter scores
 * blocks of boards into a HeadsUpTally. tally_heads_up sums the chunks through add_chunks, with
 * heads_up_spread as the error measure. heads_up_result then turns the summed counts into both
 * seats' figures.
 */
#include "engine/equity/hands/heads_up.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/equity/hands/exact_tally.h"
#include "engine/equity/trial_blocks.h"
#include "engine/eval/partial_hand.h"
#include "engine/workers/chunks.h"
#include "engine/workers/chunks_until.h"
#include "engine/workers/thread_counts.h"

namespace ruvok {
namespace {

// Per sampled board, each seat's hole cards are added to the board's sum
// and looked up once; the counters add comparisons, without branches.
struct HeadsUpCounter {
    PartialHand hero;
    PartialHand villain;
    HeadsUpTally tally;

    void operator()(const PartialHand& board) noexcept {
        const PackedHandValue hero_value = (hero + board).value();
        const PackedHandValue villain_value = (villain + board).value();
        // Sign bits of 64-bit differences of 32-bit values: compared
        // directly, the optimiser branches on hero_value < villain_value, a
        // coin flip on most boards.
        const std::uint64_t hero_wide = hero_value;
        const std::uint64_t villain_wide = villain_value;
        // Example: hero 7 and villain 5 give 5 − 7, which wraps to 2^64 − 2 with the top bit set,
        // so one win. Hero 5 and villain 7 give 2, so nothing. This works because 32-bit values
        // never reach bit 63.
        tally.wins += (villain_wide - hero_wide) >> 63;
        // Equal values give 0 − 1, all ones, so one tie. Otherwise the XOR is non-zero and below
        // 2^32, so minus one stays non-negative and adds 0.
        tally.ties += ((hero_wide ^ villain_wide) - 1) >> 63;
    }
};

// Both seats share one spread: a pot won by one is lost by the other.
double heads_up_spread(const HeadsUpTally& total) noexcept {
    const auto trials = static_cast<double>(total.total);
    const double win = static_cast<double>(total.wins) / trials;
    const double tie = static_cast<double>(total.ties) / trials;
    const double equity = win + tie / 2;
    // Each board scores 1, 1/2 or 0, so the mean square is win + tie/4. Example: win 0.5 and tie
    // 0.2 give equity 0.6 and variance 0.55 − 0.36 = 0.19. Over 100 trials the error is √0.0019 ≈
    // 0.044.
    return std::sqrt(std::max(0.0, win + 0.25 * tie - equity * equity) / trials);
}

// The counts of one sampled chunk; cut short when a stop is requested.
HeadsUpTally heads_up_chunk(const EquityJob& job, std::size_t chunk) {
    HeadsUpCounter chunk_counter{PartialHand(job.holes[0]), PartialHand(job.holes[1]), {}};
    // The sampler depends only on job fields and this chunk's index, so a chunk draws the same
    // boards whichever call or worker runs it.
    CompletionSampler sampler(job.live, job.missing, job.board, chunk_seed(job.seed, chunk));
    const std::uint64_t trials = chunk_trials(static_cast<std::uint64_t>(job.iterations), chunk);
    std::array<PartialHand, TRIAL_BLOCK> boards;
    // The counter never touches total; total is set from the block runner's return value.
    chunk_counter.tally.total = run_blocks_counting_down(trials, job.observer, [&](std::uint64_t count) {
        for (std::uint64_t i = 0; i < count; ++i) boards[i] = sampler.next_hand();
        for (std::uint64_t i = 0; i < count; ++i) chunk_counter(boards[i]);
    });
    unit_done(job.observer, trials);
    return chunk_counter.tally;
}

HeadsUpTally tally_heads_up(const EquityJob& job) {
    if (job.exact) {
        const ExactTally exact = tally_exact_boards(job);
        return {exact.wins[0], exact.ties, exact.trials};
    }
    const auto iterations = static_cast<std::uint64_t>(job.iterations);
    const std::size_t chunks = chunk_count(iterations);
    const std::size_t workers = resolve_thread_count(job.threads, job.iterations, chunks);
    start_progress(job.observer, iterations);
    auto run_chunk = [&](std::size_t chunk) { return heads_up_chunk(job, chunk); };
    HeadsUpTally total;
    add_chunks(chunks, workers, run_chunk, total, job.target_std_error, heads_up_spread, job.observer);
    return total;
}

}  // namespace

std::vector<std::optional<HeadsUpTally>> heads_up_chunks(const EquityJob& job, std::size_t first, std::size_t last) {
    const std::size_t workers = resolve_thread_count(job.threads, job.iterations, last - first);
    // Slot s runs chunk first + s.
    return run_chunks(last - first, workers, [&](std::size_t slot) { return heads_up_chunk(job, first + slot); });
}

EquityResult simulate_heads_up(const EquityJob& job) { return heads_up_result(tally_heads_up(job), job.exact); }

EquityResult heads_up_result(const HeadsUpTally& total, bool exact) {
    EquityResult result;
    result.players.resize(2);
    result.trials = total.total;
    result.exact = exact;
    // With no trials, both seats keep their default figures.
    if (total.total == 0) return result;
    const auto trials = static_cast<double>(total.total);
    const double win = static_cast<double>(total.wins) / trials;
    const double tie = static_cast<double>(total.ties) / trials;
    PlayerEquity& hero = result.players[0];
    PlayerEquity& villain = result.players[1];
    hero.winrate = win;
    hero.equity = win + tie / 2;
    // Example: 45 wins and 10 ties in 100 trials give hero 0.45 and 0.50, villain 1 − 0.45 − 0.10
    // = 0.45 and 0.50. The clamp keeps rounding from going below zero.
    villain.winrate = std::max(0.0, 1.0 - win - tie);
    villain.equity = 1.0 - hero.equity;
    if (!exact) {
        hero.std_error = heads_up_spread(total);
        villain.std_error = hero.std_error;
    }
    result.chop_rate = tie;
    return result;
}

}  // namespace ruvok
