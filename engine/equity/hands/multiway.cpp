#include "engine/equity/hands/multiway.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <vector>

#include "engine/equity/board_checks.h"
#include "engine/equity/hands/exact_tally.h"
#include "engine/equity/trial_blocks.h"
#include "engine/eval/judge.h"
#include "engine/eval/partial_hand.h"
#include "engine/eval/plo.h"
#include "engine/workers/chunks.h"
#include "engine/workers/chunks_until.h"
#include "engine/workers/thread_counts.h"

namespace ruvok {
namespace {

// A seat's share of a pot split k ways and its square, for k up to 32
// (nothing for k = 0).
struct PotShare {
    double share = 0.0;
    double square = 0.0;
};
constexpr std::array<PotShare, MAX_PLO_PLAYERS + 1> POT_SHARES = [] {
    std::array<PotShare, MAX_PLO_PLAYERS + 1> shares{};
    for (std::size_t k = 1; k < shares.size(); ++k) {
        const double share = 1.0 / static_cast<double>(k);
        shares[k] = {share, share * share};
    }
    return shares;
}();

using BlockWinners = std::array<WinnerMask, TRIAL_BLOCK>;

// Adds the first count judged boards of a block seat by seat. Each seat
// takes the boards in order and adds 0.0 where it won nothing, which leaves
// a sum of non-negative shares as it was, so that the sums have the bits
// that adding board by board gives; they stay in registers and no addition
// waits on a branch.
void count_block(EquityTally& tally, const BlockWinners& winners, std::uint64_t count) noexcept {
    std::array<PotShare, TRIAL_BLOCK> shares;
    std::array<std::uint64_t, TRIAL_BLOCK> alone;
    for (std::uint64_t i = 0; i < count; ++i) {
        const int sharers = std::popcount(winners[i]);
        shares[i] = POT_SHARES[static_cast<std::size_t>(sharers)];
        alone[i] = sharers == 1 ? 1 : 0;
        tally.ties += sharers > 1 ? 1 : 0;
        tally.trials += sharers > 0 ? 1 : 0;
    }
    for (std::size_t seat = 0; seat < tally.wins.size(); ++seat) {
        std::uint64_t wins = tally.wins[seat];
        double sum = tally.equity_sum[seat];
        double sq_sum = tally.equity_sq_sum[seat];
        for (std::uint64_t i = 0; i < count; ++i) {
            // All ones where the seat won, else zero: the share's bits or 0.0.
            const std::uint64_t won = 0 - static_cast<std::uint64_t>(winners[i] >> seat & 1);
            wins += won & alone[i];
            sum += std::bit_cast<double>(std::bit_cast<std::uint64_t>(shares[i].share) & won);
            sq_sum += std::bit_cast<double>(std::bit_cast<std::uint64_t>(shares[i].square) & won);
        }
        tally.wins[seat] = wins;
        tally.equity_sum[seat] = sum;
        tally.equity_sq_sum[seat] = sq_sum;
    }
}

// Standard error of a seat's equity over the trials so far.
double seat_std_error(const EquityTally& total, std::size_t seat) noexcept {
    const auto trials = static_cast<double>(total.trials);
    const double equity = total.equity_sum[seat] / trials;
    const double variance = total.equity_sq_sum[seat] / trials - equity * equity;
    return std::sqrt(std::max(0.0, variance) / trials);
}

double largest_std_error(const EquityTally& total) noexcept {
    double largest = 0.0;
    for (std::size_t seat = 0; seat < total.wins.size(); ++seat)
        largest = std::max(largest, seat_std_error(total, seat));
    return largest;
}

// Every seat holding the largest of values[0, seats); nobody when that is 0.
template <std::size_t Capacity>
WinnerMask best_seats(const std::array<PackedHandValue, Capacity>& values, std::size_t seats) noexcept {
    PackedHandValue best = 0;
    for (std::size_t i = 0; i < seats; ++i) best = std::max(best, values[i]);
    WinnerMask winners = 0;
    for (std::size_t i = 0; i < seats; ++i) winners |= WinnerMask{values[i] == best} << i;
    return best == 0 ? 0 : winners;
}

// Hold'em seats judged on a sampled board's sum: each seat's hole cards
// are added to it and looked up once.
class HoldemSeats {
public:
    explicit HoldemSeats(std::span<const CardMask> holes) noexcept : count_(holes.size()) {
        for (std::size_t i = 0; i < count_; ++i) hands_[i] = PartialHand(holes[i]);
    }

    static PartialHand draw(CompletionSampler& sampler) noexcept { return sampler.next_hand(); }

    WinnerMask judge(const PartialHand& board) const noexcept {
        std::array<PackedHandValue, MAX_HOLDEM_PLAYERS> values{};
        for (std::size_t i = 0; i < count_; ++i) values[i] = (hands_[i] + board).value();
        return best_seats(values, count_);
    }

private:
    std::array<PartialHand, MAX_HOLDEM_PLAYERS> hands_{};
    std::size_t count_;
};

// PLO seats prepared once per chunk, judged on a sampled board prepared
// once for all of them.
class PloSeats {
public:
    explicit PloSeats(std::span<const CardMask> holes) {
        for (const CardMask hole : holes) holes_.emplace_back(hole);
    }

    static CardMask draw(CompletionSampler& sampler) noexcept { return sampler.next(); }

    WinnerMask judge(CardMask cards) const noexcept {
        const PloBoard board(cards);
        std::array<PackedHandValue, MAX_PLO_PLAYERS> values{};
        for (std::size_t i = 0; i < holes_.size(); ++i) values[i] = board.best_value(holes_[i]);
        return best_seats(values, holes_.size());
    }

private:
    std::vector<PloSeat> holes_;
};

// The counts of one sampled chunk; cut short when a stop is requested.
template <class Seats>
EquityTally sampled_chunk(const EquityJob& job, const Seats& seats, std::size_t chunk) {
    EquityTally tally(job.holes.size());
    CompletionSampler sampler(job.live, job.missing, job.board, chunk_seed(job.seed, chunk));
    const std::uint64_t trials = chunk_trials(static_cast<std::uint64_t>(job.iterations), chunk);
    std::array<decltype(Seats::draw(sampler)), TRIAL_BLOCK> boards;
    BlockWinners winners;
    run_blocks_counting_down(trials, job.observer, [&](std::uint64_t count) {
        for (std::uint64_t i = 0; i < count; ++i) boards[i] = Seats::draw(sampler);
        for (std::uint64_t i = 0; i < count; ++i) winners[i] = seats.judge(boards[i]);
        count_block(tally, winners, count);
    });
    unit_done(job.observer, trials);
    return tally;
}

// Calls visit with the seats of job's game, which judge its sampled boards.
template <class Visit>
auto with_seats(const EquityJob& job, Visit visit) {
    if (job.game == GameType::Plo) return visit(PloSeats(job.holes));
    return visit(HoldemSeats(job.holes));
}

EquityResult exact_result(const ExactTally& total) {
    EquityResult result;
    result.players.resize(total.wins.size());
    result.trials = total.trials;
    result.exact = true;
    if (total.trials == 0) return result;
    const auto trials = static_cast<double>(total.trials);
    for (std::size_t seat = 0; seat < result.players.size(); ++seat) {
        result.players[seat].winrate = static_cast<double>(total.wins[seat]) / trials;
        result.players[seat].equity = total.equity(seat);
    }
    result.chop_rate = static_cast<double>(total.ties) / trials;
    return result;
}

}  // namespace

void EquityTally::add(const EquityTally& other) noexcept {
    for (std::size_t seat = 0; seat < wins.size(); ++seat) {
        wins[seat] += other.wins[seat];
        equity_sum[seat] += other.equity_sum[seat];
        equity_sq_sum[seat] += other.equity_sq_sum[seat];
    }
    ties += other.ties;
    trials += other.trials;
}

EquityResult sampled_result(const EquityTally& total) {
    EquityResult result;
    result.players.resize(total.wins.size());
    result.trials = total.trials;
    if (total.trials == 0) return result;
    const auto trials = static_cast<double>(total.trials);
    for (std::size_t seat = 0; seat < result.players.size(); ++seat) {
        PlayerEquity& player = result.players[seat];
        player.winrate = static_cast<double>(total.wins[seat]) / trials;
        player.equity = total.equity_sum[seat] / trials;
        player.std_error = seat_std_error(total, seat);
    }
    result.chop_rate = static_cast<double>(total.ties) / trials;
    return result;
}

std::vector<std::optional<EquityTally>> multiway_chunks(const EquityJob& job, std::size_t first, std::size_t last) {
    const std::size_t workers = resolve_thread_count(job.threads, job.iterations, last - first);
    return with_seats(job, [&](const auto& seats) {
        return run_chunks(last - first, workers,
                          [&](std::size_t slot) { return sampled_chunk(job, seats, first + slot); });
    });
}

EquityResult simulate_multiway(const EquityJob& job) {
    if (job.exact) return exact_result(tally_exact_boards(job));
    const auto iterations = static_cast<std::uint64_t>(job.iterations);
    const std::size_t chunks = chunk_count(iterations);
    const std::size_t workers = resolve_thread_count(job.threads, job.iterations, chunks);
    start_progress(job.observer, iterations);
    EquityTally total(job.holes.size());
    with_seats(job, [&](const auto& seats) {
        auto run_chunk = [&](std::size_t chunk) { return sampled_chunk(job, seats, chunk); };
        add_chunks(chunks, workers, run_chunk, total, job.target_std_error, largest_std_error, job.observer);
    });
    return sampled_result(total);
}

}  // namespace ruvok
