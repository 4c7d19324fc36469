#include "engine/equity/range_equity/aggregate_sampler.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <stdexcept>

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

double standard_error(const ScoreSums& total) noexcept {
    const double n = static_cast<double>(total.trials);
    const double mean = total.sum / n;
    return std::sqrt(std::max(0.0, total.sum_sq / n - mean * mean) / n);
}

// The score of a run of trials, counted: a trial scores 1, 0.5 or 0, so
// its sums in doubles are exact and these counts give their very bits.
struct ScoreCounts {
    std::uint64_t wins = 0;
    std::uint64_t ties = 0;

    ScoreSums sums(std::uint64_t trials) const noexcept {
        ScoreSums sums;
        sums.sum = static_cast<double>(wins) + 0.5 * static_cast<double>(ties);
        sums.sum_sq = static_cast<double>(wins) + 0.25 * static_cast<double>(ties);
        sums.trials = trials;
        return sums;
    }
};

// The live cards of a chunk in the order its draws leave them. Wider than
// bytes, whose stores the compiler must assume may change anything, so the
// draws keep their state in registers.
using LiveOrder = std::array<std::uint32_t, CARD_COUNT>;

// The draws of one run, chunk by chunk: chunk i is the same wherever it runs.
class TripleSampler {
public:
    TripleSampler(const ComboList& hero, const ComboList& villain, CardMask board, CardMask dead,
                  std::int32_t iterations, std::uint64_t seed, GameType game, Observer* observer)
        : hero_picker_(hero.masks, hero.weights),
          villain_picker_(villain.masks, villain.weights),
          hero_hands_(game == GameType::Holdem ? hands_of(hero.masks) : std::vector<PartialHand>{}),
          villain_hands_(game == GameType::Holdem ? hands_of(villain.masks) : std::vector<PartialHand>{}),
          board_hand_(board),
          missing_(static_cast<std::uint32_t>(5 - std::popcount(board))),
          trials_(static_cast<std::uint64_t>(iterations)),
          seed_(seed),
          game_(game),
          observer_(observer) {
        // Dead cards are never drawn.
        const LiveCards live = live_cards(board | dead);
        live_count_ = static_cast<std::uint32_t>(live.count);
        std::copy(live.ids.begin(), live.ids.end(), live_.begin());
    }

    // The sums of one chunk; cut short when a stop is requested.
    ScoreSums chunk(std::size_t chunk) const {
        return game_ == GameType::Plo ? game_chunk<GameType::Plo>(chunk) : game_chunk<GameType::Holdem>(chunk);
    }

private:
    // One trial's draws: the indices of the two picks and the completed board.
    struct Triple {
        std::uint32_t hero = 0;
        std::uint32_t villain = 0;
        PartialHand board;
    };

    static std::vector<PartialHand> hands_of(const std::vector<CardMask>& masks) {
        return {masks.begin(), masks.end()};
    }

    template <GameType Game>
    [[gnu::always_inline]] Triple draw(Xoshiro256PlusPlus& rng, LiveOrder& order) const {
        Triple triple;
        for (int attempts = 0;; ++attempts) {
            if (attempts == MAX_PAIR_DRAWS) {
                throw std::runtime_error(
                    "calculate_range_equity: no card-compatible hero/villain combo pair found after 10000 draws; "
                    "the two ranges appear to block each other");
            }
            triple.hero = hero_picker_.pick_index(rng);
            triple.villain = villain_picker_.pick_index(rng);
            if ((hero_picker_.mask(triple.hero) & villain_picker_.mask(triple.villain)) == 0) break;
        }
        // Draw the missing cards from the live list, redrawing any card a hand holds.
        const CardMask held = hero_picker_.mask(triple.hero) | villain_picker_.mask(triple.villain);
        PartialHand board = board_hand_;
        const std::uint32_t missing = missing_;
        const std::uint32_t live = live_count_;
        for (std::uint32_t k = 0; k < missing;) {
            const std::uint32_t pick = k + rng.bounded(live - k);
            const std::uint32_t id = order[pick];
            if (((held >> id) & 1) != 0) continue;
            order[pick] = order[k];
            order[k] = id;
            board.add(static_cast<CardId>(id));
            ++k;
        }
        triple.board = board;
        return triple;
    }

    // Adds the score of hero against villain on the trial's complete board.
    template <GameType Game>
    [[gnu::always_inline]] void score(const Triple& triple, ScoreCounts& counts) const noexcept {
        PackedHandValue a = 0;
        PackedHandValue b = 0;
        if constexpr (Game == GameType::Plo) {
            const PloBoard prepared(triple.board.cards());
            a = prepared.best_value(hero_picker_.mask(triple.hero));
            b = prepared.best_value(villain_picker_.mask(triple.villain));
        } else {
            a = (triple.board + hero_hands_[triple.hero]).value();
            b = (triple.board + villain_hands_[triple.villain]).value();
        }
        counts.wins += static_cast<std::uint64_t>(a > b);
        counts.ties += static_cast<std::uint64_t>(a == b);
    }

    template <GameType Game>
    ScoreSums game_chunk(std::size_t chunk) const {
        Xoshiro256PlusPlus rng(chunk_seed(seed_, chunk));
        LiveOrder order = live_;
        ScoreCounts counts;
        const std::uint64_t count = chunk_trials(trials_, chunk);
        std::array<Triple, TRIAL_BLOCK> triples;
        run_blocks_counting_up(count, observer_, [&](std::uint64_t block) {
            // A copy of the generator whose address never escapes stays in registers.
            Xoshiro256PlusPlus local = rng;
            for (std::uint64_t i = 0; i < block; ++i) triples[i] = draw<Game>(local, order);
            rng = local;
            for (std::uint64_t i = 0; i < block; ++i) score<Game>(triples[i], counts);
        });
        unit_done(observer_, count);
        return counts.sums(count);
    }

    AliasPicker hero_picker_;
    AliasPicker villain_picker_;
    // Hold'em's holes as hands, by the pickers' item indices; none for PLO,
    // whose ranges can be too wide to double in memory.
    std::vector<PartialHand> hero_hands_;
    std::vector<PartialHand> villain_hands_;
    LiveOrder live_{};
    std::uint32_t live_count_ = 0;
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
                                            GameType game, std::size_t first, std::size_t last, CardMask dead) {
    const TripleSampler sampler(hero, villain, board, dead, iterations, seed, game, nullptr);
    const std::size_t workers = resolve_thread_count(threads, iterations, last - first);
    const auto chunk_sums =
        run_chunks(last - first, workers, [&](std::size_t slot) { return sampler.chunk(first + slot); });
    std::vector<ScoreSums> sums;
    sums.reserve(chunk_sums.size());
    for (const auto& chunk : chunk_sums) sums.push_back(*chunk);
    return sums;
}

AggregateEstimate aggregate_estimate(const ScoreSums& total) noexcept {
    AggregateEstimate estimate;
    estimate.mean = total.sum / static_cast<double>(total.trials);
    estimate.std_error = standard_error(total);
    estimate.trials = total.trials;
    return estimate;
}

AggregateEstimate sample_aggregate_equity(const ComboList& hero, const ComboList& villain, CardMask board,
                                          std::int32_t iterations, std::uint64_t seed, std::int32_t threads,
                                          GameType game, double target_std_error, Observer* observer, CardMask dead) {
    const TripleSampler sampler(hero, villain, board, dead, iterations, seed, game, observer);
    const auto trials = static_cast<std::uint64_t>(iterations);
    const std::size_t chunks = chunk_count(trials);
    const std::size_t workers = resolve_thread_count(threads, iterations, chunks);
    start_progress(observer, trials);
    auto run_chunk = [&](std::size_t chunk) { return sampler.chunk(chunk); };
    ScoreSums total;
    add_chunks(chunks, workers, run_chunk, total, target_std_error, standard_error, observer);
    return aggregate_estimate(total);
}

}  // namespace ruvok
