/*
 * Two-seat Hold'em equity by evaluating each hole-and-board mask and comparing the two values.
 * tally_heads_up either takes exact_tally.h's counts or runs every sampled chunk through
 * heads_up_chunks and adds the slots in order. heads_up_result derives both seats' winrate,
 * equity, chop rate and, for sampled runs, one shared standard error.
 */
#include <algorithm>
#include <cmath>

#include "engine/equity/chunks.h"
#include "engine/equity/equity_paths.h"
#include "engine/equity/exact_tally.h"
#include "engine/eval/evaluator.h"

namespace ruvok {
namespace {

// Two evaluator calls and three counters per sampled board.
struct HeadsUpCounter {
    CardMask hero;
    CardMask villain;
    HeadsUpTally tally;

    void operator()(CardMask board) noexcept {
        const PackedHandValue hero_value = evaluate_mask_unchecked(hero | board);
        const PackedHandValue villain_value = evaluate_mask_unchecked(villain | board);
        // Hero wins only on a strictly higher value; equal values count as ties and as nobody's
        // win.
        tally.wins += hero_value > villain_value ? 1 : 0;
        tally.ties += hero_value == villain_value ? 1 : 0;
        ++tally.total;
    }
};

HeadsUpTally tally_heads_up(const EquityJob& job) {
    if (job.exact) {
        const ExactTally exact = tally_exact_boards(job);
        return {exact.wins[0], exact.ties, exact.trials};
    }
    // All chunks run in one call, with no progress reports and no early stop on a target error.
    const auto slots = heads_up_chunks(job, 0, chunk_count(static_cast<std::uint64_t>(job.iterations)));
    HeadsUpTally total;
    add_chunks_in_order<HeadsUpTally>(slots, total);
    return total;
}

}  // namespace

std::vector<std::optional<HeadsUpTally>> heads_up_chunks(const EquityJob& job, std::size_t first, std::size_t last) {
    const auto iterations = static_cast<std::uint64_t>(job.iterations);
    const std::size_t workers = resolve_thread_count(job.threads, job.iterations, last - first);
    return run_chunks(last - first, workers, [&](std::size_t slot) {
        const std::size_t chunk = first + slot;
        HeadsUpCounter chunk_counter{job.holes[0], job.holes[1], {}};
        // The seed mixes job.seed with the chunk index, so a chunk's boards do not depend on its
        // slot or worker.
        CompletionSampler sampler(job.live, job.missing, job.board, chunk_seed(job.seed, chunk));
        for (std::uint64_t n = chunk_trials(iterations, chunk); n > 0; --n) chunk_counter(sampler.next());
        return chunk_counter.tally;
    });
}

EquityResult simulate_heads_up(const EquityJob& job) { return heads_up_result(tally_heads_up(job), job.exact); }

EquityResult heads_up_result(const HeadsUpTally& total, bool exact) {
    EquityResult result;
    result.players.resize(2);
    result.trials = total.total;
    result.exact = exact;
    if (total.total == 0) return result;
    const auto trials = static_cast<double>(total.total);
    const double win = static_cast<double>(total.wins) / trials;
    const double tie = static_cast<double>(total.ties) / trials;
    PlayerEquity& hero = result.players[0];
    PlayerEquity& villain = result.players[1];
    hero.winrate = win;
    hero.equity = win + tie / 2;
    // Villain wins are whatever is neither a hero win nor a tie; the clamp keeps rounding above
    // zero.
    villain.winrate = std::max(0.0, 1.0 - win - tie);
    villain.equity = 1.0 - hero.equity;
    if (!exact) {
        // Both seats share one spread: a pot won by one is lost by the other.
        const double spread = std::sqrt(std::max(0.0, win + 0.25 * tie - hero.equity * hero.equity) / trials);
        hero.std_error = spread;
        villain.std_error = spread;
    }
    result.chop_rate = tie;
    return result;
}

}  // namespace ruvok
