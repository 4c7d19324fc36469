// Multiway range equity, one thread: the exact runs and the seeded sampler
// on the questions the targets name, each beside a plain loop kept here as a
// fixed baseline - every board, every tuple of combos, each hand evaluated
// on its own; and for sampling, whole deals drawn and rejected on a clash.
// The plain exact loop plays the first PLAIN_BOARDS boards of a long run
// and reports its time per board and that time over every board. Times are
// the thread's CPU time (cpu_ms; cpu_ns_per_item a board or a trial).

#include <benchmark/benchmark.h>

#include <time.h>

#include <bit>
#include <functional>
#include <string>
#include <vector>

#include "engine/equity/completions.h"
#include "engine/equity/multiway_ranges/multiway_ranges.h"
#include "engine/eval/partial_hand.h"
#include "engine/random/generator.h"
#include "engine/range/range.h"
#include "tests/cpp/card_text.h"

using namespace ruvok;

namespace {

constexpr std::uint64_t PLAIN_BOARDS = 2000;

struct Question {
    std::vector<Range> ranges;
    CardMask board = 0;
    CardMask dead = 0;
};

Question question(const std::vector<std::string>& seats, const std::string& board, const std::string& dead) {
    Question q{{}, mask_of(board), mask_of(dead)};
    for (const std::string& seat : seats)
        q.ranges.push_back(seat == "random" ? Range::all(GameType::Holdem)
                                            : Range::from_string(seat, GameType::Holdem));
    return q;
}

std::vector<const Range*> pointers(const Question& q) {
    std::vector<const Range*> out;
    for (const Range& range : q.ranges) out.push_back(&range);
    return out;
}

// CPU seconds of the calling thread: the machine is shared, so wall time
// says more about the other jobs than about this one.
double thread_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Runs work once per iteration and reports its thread CPU time in ms, and
// per item in ns where items > 0.
template <class Work>
void timed(benchmark::State& state, double items, Work&& work) {
    double seconds = 0.0;
    for (auto _ : state) {
        const double start = thread_seconds();
        work();
        seconds += thread_seconds() - start;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = 1e3 * seconds / iterations;
    if (items > 0) state.counters["cpu_ns_per_item"] = 1e9 * seconds / iterations / items;
}

// Our run of the question, one thread; counts seat 1's equity.
void run_ours(benchmark::State& state, const Question& q, SimulationOptions options, double items) {
    options.threads = 1;
    double equity = 0.0;
    timed(state, items, [&] {
        const MultiwayRangeResult result = calculate_multiway_range_equity(pointers(q), q.board, q.dead, options);
        equity = result.seats[0].equity;
    });
    state.counters["seat1_equity"] = equity;
}

const std::vector<Question>& exact_questions() {
    static const std::vector<Question> questions{
        question({"AA", "KK", "QQ"}, "", ""),
        question({"AA, KK", "QQ, JJ", "AK", "TT-88"}, "", ""),
        question({"JJ+, AK", "TT-77", "random"}, "Ks7d2c", ""),
        question({"QQ+, AKs, AcQc", "A2s+", "random"}, "2c4c5h", "Jc"),
        question({"AsAh", "random"}, "", "Kc"),
    };
    return questions;
}

const std::vector<Question>& sampled_questions() {
    static const std::vector<Question> questions{
        question({"AhKh", "random", "random"}, "", ""),
        question({"random", "random", "random", "random", "random", "random"}, "", ""),
    };
    return questions;
}

void BM_MultiwayExact(benchmark::State& state) {
    run_ours(state, exact_questions()[static_cast<std::size_t>(state.range(0))], SimulationOptions::exact(), 0);
}

// Every deal of the first boards, walked plainly.
void BM_MultiwayExactPlainLoop(benchmark::State& state) {
    const Question& q = exact_questions()[static_cast<std::size_t>(state.range(0))];
    const LiveCards live = live_cards(q.board | q.dead);
    const int missing = 5 - std::popcount(q.board);
    const std::uint64_t boards = binomial(live.count, missing);
    const std::uint64_t played = std::min(boards, PLAIN_BOARDS);
    double score = 0.0;
    timed(state, static_cast<double>(played), [&] {
        std::uint64_t seen = 0;
        for_each_completion(live, missing, q.board, [&](CardMask board) {
            if (seen++ >= played) return;
            const PartialHand hand(board);
            // Counts the deals seat 1 wins or splits.
            std::function<void(std::size_t, CardMask, PackedHandValue, PackedHandValue)> walk =
                [&](std::size_t seat, CardMask used, PackedHandValue best, PackedHandValue first) {
                    if (seat == q.ranges.size()) {
                        score += first == best ? 1.0 : 0.0;
                        return;
                    }
                    for (const Combo& combo : q.ranges[seat].combos()) {
                        if ((combo.mask & used) != 0) continue;
                        const PackedHandValue value = (hand + PartialHand(combo.mask)).value();
                        walk(seat + 1, used | combo.mask, std::max(best, value), seat == 0 ? value : first);
                    }
                };
            walk(0, board | q.dead, 0, 0);
        });
        benchmark::DoNotOptimize(score);
    });
    state.counters["boards_played"] = static_cast<double>(played);
    state.counters["cpu_ms_every_board"] = state.counters["cpu_ns_per_item"] * 1e-6 * static_cast<double>(boards);
}

constexpr std::int32_t SAMPLED_TRIALS = 2000000;

void BM_MultiwaySampled(benchmark::State& state) {
    run_ours(state, sampled_questions()[static_cast<std::size_t>(state.range(0))],
             SimulationOptions::mc_seeded(SAMPLED_TRIALS, 42), SAMPLED_TRIALS);
}

// Whole deals drawn seat by seat and rejected on a clash, the board card by card.
void BM_MultiwaySampledPlainLoop(benchmark::State& state) {
    const Question& q = sampled_questions()[static_cast<std::size_t>(state.range(0))];
    Xoshiro256PlusPlus rng(42);
    const int missing = 5 - std::popcount(q.board);
    std::uint64_t won = 0;
    timed(state, SAMPLED_TRIALS, [&] {
        for (std::int32_t trial = 0; trial < SAMPLED_TRIALS; ++trial) {
            std::vector<CardMask> holes(q.ranges.size());
            CardMask used = q.board | q.dead;
            for (bool clash = true; clash;) {
                clash = false;
                used = q.board | q.dead;
                for (std::size_t seat = 0; seat < q.ranges.size() && !clash; ++seat) {
                    const auto combos = q.ranges[seat].combos();
                    holes[seat] = combos[rng.bounded(static_cast<std::uint32_t>(combos.size()))].mask;
                    clash = (holes[seat] & used) != 0;
                    used |= holes[seat];
                }
            }
            CardMask board = q.board;
            for (int c = 0; c < missing;) {
                const CardMask card = CardMask{1} << rng.bounded(CARD_COUNT);
                if ((card & used) != 0) continue;
                used |= card;
                board |= card;
                ++c;
            }
            PackedHandValue best = 0;
            std::vector<PackedHandValue> values;
            for (const CardMask hole : holes) {
                values.push_back((PartialHand(board) + PartialHand(hole)).value());
                best = std::max(best, values.back());
            }
            won += values[0] == best ? 1 : 0;
        }
        benchmark::DoNotOptimize(won);
    });
}

}  // namespace

// The argument is the question: exact AA/KK/QQ, the four-way preflop, the
// flop with a random seat, the flop with a dead card, AsAh against random
// with Kc dead; sampled AhKh against two random hands, six random hands.
BENCHMARK(BM_MultiwayExact)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MultiwayExactPlainLoop)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MultiwaySampled)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MultiwaySampledPlainLoop)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(1);
