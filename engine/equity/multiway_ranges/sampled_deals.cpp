/*
 * Runs the sampled form of multiway range equity. DealSampler is built once per run from the
 * question: it splits the seats into weighted ones, drawn through alias pickers, and any-hand
 * ones, drawn from live cards, and it keeps the live cards in a fixed order. chunk(i) seeds its
 * own generator from the run seed and i, copies the live order, deals and judges that chunk's
 * trials in blocks, and returns a tally. Since chunk is const and keeps all mutable state local,
 * workers share one sampler. Hold'em buffers a block of deals and counts trials by winner mask;
 * PLO deals and judges each trial in turn.
 */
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
    // Index i of pickers_ and weighted_hands_ refers to seat weighted_seats_[i]; any-hand seats
    // get no picker.
    DealSampler(const MultiwayQuestion& question, std::int32_t iterations, std::uint64_t seed, Observer* observer)
        : game_(question.game),
          seats_(question.seat_count()),
          hole_cards_(static_cast<std::uint32_t>(hole_card_count(question.game))),
          missing_(static_cast<std::uint32_t>(question.missing)),
          board_(question.board),
          board_hand_(question.board),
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
            // For Hold'em each combo is stored as a ready PartialHand, so a pick index gives the
            // hand without rebuilding it each trial.
            if (game_ == GameType::Holdem) {
                weighted_hands_.emplace_back(question.seats[seat].masks.begin(), question.seats[seat].masks.end());
            }
        }
        // live_count_ bounds every draw_card pick, and live_ is the starting order copied into
        // each chunk.
        const LiveCards live = live_cards(~question.live() & FULL_DECK_MASK);
        live_count_ = static_cast<std::uint32_t>(live.count);
        std::copy(live.ids.begin(), live.ids.end(), live_.begin());
    }

    // Every chunk gets its own generator and order copy, so its result depends only on the seed
    // and chunk number, not on which thread runs it.
    MultiwayTally chunk(std::size_t chunk) const {
        return game_ == GameType::Plo ? plo_chunk(chunk) : holdem_chunk(chunk);
    }

private:
    // One Hold'em trial's hands: the board and each seat's hole cards.
    struct HoldemDeal {
        PartialHand board;
        std::array<PartialHand, MAX_HOLDEM_PLAYERS> holes;
    };

    // The weighted seats by weight, all again on a clash; returns the cards they hold.
    template <class Take>
    [[gnu::always_inline]] CardMask deal_weighted(Xoshiro256PlusPlus& rng, Take take) const {
        // All weighted seats are redrawn whenever any two of them share a card, which keeps their
        // joint law conditioned on no clash. After MAX_MULTIWAY_DEALS failed attempts the run
        // ends. With no weighted seats the first attempt returns 0.
        for (int attempts = 0;; ++attempts) {
            if (attempts == MAX_MULTIWAY_DEALS) throw_blocked();
            CardMask held = 0;
            bool clash = false;
            // The loop stops at the first clash, but take is still called for the clashing pick.
            // That value is overwritten on the next attempt.
            for (std::size_t i = 0; i < pickers_.size() && !clash; ++i) {
                const std::uint32_t pick = pickers_[i].pick_index(rng);
                const CardMask mask = pickers_[i].mask(pick);
                clash = (mask & held) != 0;
                held |= mask;
                take(i, pick, mask);
            }
            if (!clash) return held;
        }
    }

    // The next live card not held, from the front of order on.
    [[gnu::always_inline]] std::uint32_t draw_card(Xoshiro256PlusPlus& rng, LiveOrder& order, std::uint32_t& k,
                                                   CardMask held) const noexcept {
        // This is a partial Fisher–Yates shuffle: positions below k hold cards already drawn this
        // trial, and pick is uniform over the rest. A held card is skipped by drawing again and
        // stays where it is. The loop ends because the live-card count check in
        // prepare_multiway_question leaves enough unheld cards for all seats and the board.
        for (;;) {
            const std::uint32_t pick = k + rng.bounded(live_count_ - k);
            const std::uint32_t id = order[pick];
            if (((held >> id) & 1) != 0) continue;
            order[pick] = order[k];
            order[k] = id;
            ++k;
            return id;
        }
    }

    [[gnu::always_inline]] void holdem_deal(Xoshiro256PlusPlus& rng, LiveOrder& order, HoldemDeal& deal) const {
        const CardMask held = deal_weighted(rng, [&](std::size_t i, std::uint32_t pick, CardMask) {
            deal.holes[weighted_seats_[i]] = weighted_hands_[i][pick];
        });
        // k restarts at 0 each trial. The order left by earlier trials is still a permutation of
        // the live cards, so uniform picks from it stay uniform.
        std::uint32_t k = 0;
        for (const std::size_t seat : any_hand_seats_) {
            PartialHand hole;
            hole.add(static_cast<CardId>(draw_card(rng, order, k, held)));
            hole.add(static_cast<CardId>(draw_card(rng, order, k, held)));
            deal.holes[seat] = hole;
        }
        // The copy keeps the known board cards in board_hand_ unchanged for the next trial.
        PartialHand board = board_hand_;
        for (std::uint32_t c = 0; c < missing_; ++c) board.add(static_cast<CardId>(draw_card(rng, order, k, held)));
        deal.board = board;
    }

    [[gnu::always_inline]] WinnerMask holdem_judge(const HoldemDeal& deal) const noexcept {
        std::array<PackedHandValue, MAX_HOLDEM_PLAYERS> values{};
        PackedHandValue best = 0;
        for (std::size_t seat = 0; seat < seats_; ++seat) {
            values[seat] = (deal.board + deal.holes[seat]).value();
            best = std::max(best, values[seat]);
        }
        WinnerMask winners = 0;
        // Each seat whose value equals the best sets its bit, so a tie gives a mask with several
        // bits.
        for (std::size_t seat = 0; seat < seats_; ++seat) winners |= WinnerMask{values[seat] == best} << seat;
        return winners;
    }

    MultiwayTally holdem_chunk(std::size_t chunk) const {
        Xoshiro256PlusPlus rng(chunk_seed(seed_, chunk));
        LiveOrder order = live_;
        MultiwayTally tally(seats_);
        const std::uint64_t count = chunk_trials(trials_, chunk);
        std::array<HoldemDeal, TRIAL_BLOCK> deals;
        // Trials by their winners, counted into the tally at the end: whole
        // numbers, so the tally comes out as counting them one by one would.
        std::vector<std::uint32_t> by_winners(std::size_t{1} << seats_);
        run_blocks_counting_up(count, observer_, [&](std::uint64_t block) {
            // A copy of the generator whose address never escapes stays in registers.
            Xoshiro256PlusPlus local = rng;
            // A whole block is dealt first and judged after, keeping dealing and judging in
            // separate loops.
            for (std::uint64_t i = 0; i < block; ++i) holdem_deal(local, order, deals[i]);
            rng = local;
            for (std::uint64_t i = 0; i < block; ++i) ++by_winners[holdem_judge(deals[i])];
        });
        // Each winner mask is counted once with its trial count as the weight. Example: 40 trials
        // won by seats 0 and 2 add 40 to row 2 for both seats.
        for (WinnerMask winners = 1; winners < by_winners.size(); ++winners) {
            if (by_winners[winners] != 0) tally.count(winners, static_cast<double>(by_winners[winners]));
        }
        tally.deals = count;
        // Reports the chunk's trials as done. The observer is null when chunks are run for a
        // split.
        unit_done(observer_, count);
        return tally;
    }

    [[noreturn]] static void throw_blocked() {
        throw std::runtime_error(
            std::string(MULTIWAY_OPERATION) + ": no deal of the seats without a shared card found after " +
            std::to_string(MAX_MULTIWAY_DEALS) + " draws; the ranges almost always block each other");
    }

    MultiwayTally plo_chunk(std::size_t chunk) const {
        Xoshiro256PlusPlus rng(chunk_seed(seed_, chunk));
        LiveOrder order = live_;
        MultiwayTally tally(seats_);
        const std::uint64_t count = chunk_trials(trials_, chunk);
        std::array<CardMask, MAX_PLO_PLAYERS> holes{};
        run_blocks_counting_up(count, observer_, [&](std::uint64_t block) {
            for (std::uint64_t i = 0; i < block; ++i) {
                const CardMask board = deal(rng, order, holes);
                // PLO counts each trial at once with weight 1, with no per-mask buffer.
                tally.count(judge(board, holes), 1.0);
            }
        });
        tally.deals = count;
        unit_done(observer_, count);
        return tally;
    }

    // Fills holes seat by seat and returns the complete board.
    CardMask deal(Xoshiro256PlusPlus& rng, LiveOrder& order, std::array<CardMask, MAX_PLO_PLAYERS>& holes) const {
        const CardMask held =
            deal_weighted(rng, [&](std::size_t i, std::uint32_t, CardMask mask) { holes[weighted_seats_[i]] = mask; });
        std::uint32_t k = 0;
        for (const std::size_t seat : any_hand_seats_) {
            CardMask hole = 0;
            for (std::uint32_t c = 0; c < hole_cards_; ++c) hole |= CardMask{1} << draw_card(rng, order, k, held);
            holes[seat] = hole;
        }
        CardMask board = board_;
        for (std::uint32_t c = 0; c < missing_; ++c) board |= CardMask{1} << draw_card(rng, order, k, held);
        return board;
    }

    WinnerMask judge(CardMask board, const std::array<CardMask, MAX_PLO_PLAYERS>& holes) const noexcept {
        std::array<PackedHandValue, MAX_PLO_PLAYERS> values{};
        // The board is prepared once and then scored against every seat's hole cards.
        const PloBoard prepared(board);
        for (std::size_t seat = 0; seat < seats_; ++seat) values[seat] = prepared.best_value(holes[seat]);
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
    PartialHand board_hand_;
    std::vector<std::size_t> weighted_seats_;
    std::vector<AliasPicker> pickers_;
    std::vector<std::vector<PartialHand>> weighted_hands_;  // Hold'em: each weighted seat's combos as hands
    std::vector<std::size_t> any_hand_seats_;
    // live_ is copied per chunk and never changed, so all chunks start from the same order.
    LiveOrder live_{};
    std::uint32_t live_count_ = 0;
    std::uint64_t trials_;
    std::uint64_t seed_;
    Observer* observer_;
};

}  // namespace

// Chunk indices are first + slot, so each chunk draws from the same stream as in the full run, and
// split pieces add up to the full run's counts. No observer is passed here, so split pieces report
// no progress.
std::vector<MultiwayTally> sampled_chunk_tallies(const MultiwayQuestion& question, std::int32_t iterations,
                                                 std::uint64_t seed, std::int32_t threads, std::size_t first,
                                                 std::size_t last) {
    const DealSampler sampler(question, iterations, seed, nullptr);
    // Workers are sized for the chunks in this range, not for the whole run.
    const std::size_t workers = resolve_thread_count(threads, iterations, last - first);
    const auto slots = run_chunks(last - first, workers, [&](std::size_t slot) { return sampler.chunk(first + slot); });
    std::vector<MultiwayTally> tallies;
    tallies.reserve(slots.size());
    for (const auto& slot : slots) tallies.push_back(*slot);
    return tallies;
}

// Progress starts at the full trial count, even though a target may stop the run early. add_chunks
// adds the chunk tallies and uses largest_seat_std_error to decide when a target is met.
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
