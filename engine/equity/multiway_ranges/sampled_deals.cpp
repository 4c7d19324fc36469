#include "engine/equity/multiway_ranges/sampled_deals.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "engine/cards/game.h"
#include "engine/equity/completions.h"
#include "engine/equity/range_equity/alias_picker.h"
#include "engine/equity/trial_blocks.h"
#include "engine/eval/partial_hand.h"
#include "engine/eval/plo.h"
#include "engine/workers/chunks.h"
#include "engine/workers/chunks_until.h"
#include "engine/workers/thread_counts.h"

namespace ruvok {
namespace {

// The live cards of a chunk in the order its draws leave them; wider than
// bytes, whose stores the compiler must assume may change anything.
using LiveOrder = std::array<std::uint32_t, CARD_COUNT>;

class DealSampler {
public:
    DealSampler(const MultiwayQuestion& question, std::int32_t iterations, std::uint64_t seed, Observer* observer)
        : game_(question.game),
          seats_(question.seat_count()),
          hole_cards_(static_cast<std::uint32_t>(hole_card_count(question.game))),
          missing_(static_cast<std::uint32_t>(question.missing)),
          board_(question.board),
          trials_(static_cast<std::uint64_t>(iterations)),
          seed_(seed),
          observer_(observer) {
        for (std::size_t seat = 0; seat < seats_; ++seat) {
            if (question.any_hand[seat] != 0) {
                any_hand_seats_.push_back(seat);
                continue;
            }
            weighted_seats_.push_back(seat);
            pickers_.emplace_back(question.seats[seat].masks, question.seats[seat].weights);
        }
        const LiveCards live = live_cards(~question.live() & FULL_DECK_MASK);
        live_count_ = static_cast<std::uint32_t>(live.count);
        std::copy(live.ids.begin(), live.ids.end(), live_.begin());
    }

    MultiwayTally chunk(std::size_t chunk) const {
        Xoshiro256PlusPlus rng(chunk_seed(seed_, chunk));
        LiveOrder order = live_;
        MultiwayTally tally(seats_);
        const std::uint64_t count = chunk_trials(trials_, chunk);
        std::array<CardMask, MAX_PLO_PLAYERS> holes{};
        run_blocks_counting_up(count, observer_, [&](std::uint64_t block) {
            for (std::uint64_t i = 0; i < block; ++i) {
                const CardMask board = deal(rng, order, holes);
                tally.count(judge(board, holes), 1.0);
            }
        });
        tally.deals = count;
        unit_done(observer_, count);
        return tally;
    }

private:
    // Fills holes seat by seat and returns the complete board.
    CardMask deal(Xoshiro256PlusPlus& rng, LiveOrder& order, std::array<CardMask, MAX_PLO_PLAYERS>& holes) const {
        CardMask held = 0;
        for (int attempts = 0;; ++attempts) {
            if (attempts == MAX_MULTIWAY_DEALS) {
                throw std::runtime_error(std::string(MULTIWAY_OPERATION) +
                                         ": no deal of the seats without a shared card found after " +
                                         std::to_string(MAX_MULTIWAY_DEALS) +
                                         " draws; the ranges almost always block "
                                         "each other");
            }
            held = 0;
            bool clash = false;
            for (std::size_t i = 0; i < pickers_.size() && !clash; ++i) {
                const CardMask mask = pickers_[i].pick(rng);
                clash = (mask & held) != 0;
                held |= mask;
                holes[weighted_seats_[i]] = mask;
            }
            if (!clash) break;
        }
        // The other cards come from the live list, a card a weighted seat holds drawn again.
        std::uint32_t k = 0;
        auto draw = [&]() {
            for (;;) {
                const std::uint32_t pick = k + rng.bounded(live_count_ - k);
                const std::uint32_t id = order[pick];
                if (((held >> id) & 1) != 0) continue;
                order[pick] = order[k];
                order[k] = id;
                ++k;
                return CardMask{1} << id;
            }
        };
        for (const std::size_t seat : any_hand_seats_) {
            CardMask hole = 0;
            for (std::uint32_t c = 0; c < hole_cards_; ++c) hole |= draw();
            holes[seat] = hole;
        }
        CardMask board = board_;
        for (std::uint32_t c = 0; c < missing_; ++c) board |= draw();
        return board;
    }

    WinnerMask judge(CardMask board, const std::array<CardMask, MAX_PLO_PLAYERS>& holes) const noexcept {
        std::array<PackedHandValue, MAX_PLO_PLAYERS> values{};
        if (game_ == GameType::Plo) {
            const PloBoard prepared(board);
            for (std::size_t seat = 0; seat < seats_; ++seat) values[seat] = prepared.best_value(holes[seat]);
        } else {
            const PartialHand hand(board);
            for (std::size_t seat = 0; seat < seats_; ++seat) values[seat] = (hand + PartialHand(holes[seat])).value();
        }
        PackedHandValue best = 0;
        for (std::size_t seat = 0; seat < seats_; ++seat) best = std::max(best, values[seat]);
        WinnerMask winners = 0;
        for (std::size_t seat = 0; seat < seats_; ++seat) winners |= WinnerMask{values[seat] == best} << seat;
        return winners;
    }

    GameType game_;
    std::size_t seats_;
    std::uint32_t hole_cards_;
    std::uint32_t missing_;
    CardMask board_;
    std::vector<std::size_t> weighted_seats_;
    std::vector<AliasPicker> pickers_;
    std::vector<std::size_t> any_hand_seats_;
    LiveOrder live_{};
    std::uint32_t live_count_ = 0;
    std::uint64_t trials_;
    std::uint64_t seed_;
    Observer* observer_;
};

}  // namespace

std::vector<MultiwayTally> sampled_chunk_tallies(const MultiwayQuestion& question, std::int32_t iterations,
                                                 std::uint64_t seed, std::int32_t threads, std::size_t first,
                                                 std::size_t last) {
    const DealSampler sampler(question, iterations, seed, nullptr);
    const std::size_t workers = resolve_thread_count(threads, iterations, last - first);
    const auto slots = run_chunks(last - first, workers, [&](std::size_t slot) { return sampler.chunk(first + slot); });
    std::vector<MultiwayTally> tallies;
    tallies.reserve(slots.size());
    for (const auto& slot : slots) tallies.push_back(*slot);
    return tallies;
}

MultiwayTally sampled_multiway_tally(const MultiwayQuestion& question, std::int32_t iterations, std::uint64_t seed,
                                     std::int32_t threads, double target_std_error, Observer* observer) {
    const DealSampler sampler(question, iterations, seed, observer);
    const auto trials = static_cast<std::uint64_t>(iterations);
    const std::size_t chunks = chunk_count(trials);
    const std::size_t workers = resolve_thread_count(threads, iterations, chunks);
    start_progress(observer, trials);
    auto run_chunk = [&](std::size_t chunk) { return sampler.chunk(chunk); };
    MultiwayTally total(question.seat_count());
    add_chunks(chunks, workers, run_chunk, total, target_std_error, largest_seat_std_error, observer);
    return total;
}

}  // namespace ruvok
