#include "engine/equity/range_equity/pair_deals.h"

#include <algorithm>
#include <array>
#include <bit>
#include <span>
#include <unordered_map>

#include "engine/equity/completions.h"
#include "engine/equity/hands/exact_tally.h"
#include "engine/equity/matchups/suit_symmetry.h"
#include "engine/equity/range_equity/board_list.h"
#include "engine/workers/chunks.h"
#include "engine/workers/thread_counts.h"

namespace ruvok {
namespace {

// Costs per unit of work in nanoseconds, measured on one core (AMD EPYC,
// Zen 3) with bench/range_blocks.cpp. The rank-by-rank deal of one pair,
// per board of its completions by board cards still to come (preflop it
// counts many suit patterns at once), plus a fixed cost:
constexpr std::array<double, 6> HOLDEM_DEAL_NS_PER_BOARD = {0.0, 10.0, 4.2, 0.0, 0.0, 0.4};
constexpr std::array<double, 6> PLO_DEAL_NS_PER_BOARD = {0.0, 40.0, 10.0, 0.0, 0.0, 1.1};
constexpr double DEAL_NS_FIXED = 700.0;
// The pair tallies: listing a completion, evaluating a combo on a played
// board, and playing a pair there (one board per class of a symmetric
// question costs more per pair than the tiles of a plain one).
constexpr double TALLY_NS_PER_LISTED_BOARD = 2.0;
constexpr double HOLDEM_TALLY_NS_PER_COMBO = 2.0;
constexpr double PLO_TALLY_NS_PER_COMBO = 60.0;
constexpr double TALLY_NS_PER_SYMMETRIC_PAIR = 1.2;
constexpr double TALLY_NS_PER_PLAIN_PAIR = 0.5;
// Boards dealt per task, so that threads share the work evenly.
constexpr std::uint64_t TASK_BOARDS = std::uint64_t{1} << 20;

// For every permutation p and combo i of list: p(combo i), row p * size + i.
std::vector<CardMask> relabelled(const ComboList& list, std::span<const SuitPermutation> permutations) {
    std::vector<CardMask> images;
    images.reserve(permutations.size() * list.size());
    for (const SuitPermutation& permutation : permutations) {
        for (const CardMask mask : list.masks) images.push_back(permute_suits(mask, permutation));
    }
    return images;
}

struct PairKey {
    CardMask hero;
    CardMask villain;
    bool operator==(const PairKey&) const = default;
};

struct PairKeyHash {
    std::size_t operator()(const PairKey& key) const noexcept {
        return std::hash<CardMask>{}(key.hero * 0x9E3779B97F4A7C15ULL ^ key.villain);
    }
};

std::uint64_t pair_completions(CardMask board, CardMask dead, GameType game) {
    const auto live = static_cast<std::uint64_t>(CARD_COUNT - std::popcount(board | dead) - 2 * hole_card_count(game));
    return binomial(live, 5 - std::popcount(board));
}

double deal_ns(CardMask board, CardMask dead, GameType game) {
    const auto missing = static_cast<std::size_t>(5 - std::popcount(board));
    const double per_board = (game == GameType::Plo ? PLO_DEAL_NS_PER_BOARD : HOLDEM_DEAL_NS_PER_BOARD)[missing];
    return DEAL_NS_FIXED + per_board * static_cast<double>(pair_completions(board, dead, game));
}

double tally_ns(const ComboList& hero, const ComboList& villain, std::size_t distinct_combos, CardMask board,
                CardMask dead, GameType game, std::size_t symmetries) {
    const auto completions = static_cast<double>(completion_count(board, dead));
    const double played = completions / static_cast<double>(symmetries);
    const double per_combo = game == GameType::Plo ? PLO_TALLY_NS_PER_COMBO : HOLDEM_TALLY_NS_PER_COMBO;
    const double per_pair = symmetries > 1 ? TALLY_NS_PER_SYMMETRIC_PAIR : TALLY_NS_PER_PLAIN_PAIR;
    const double pairs = static_cast<double>(hero.size()) * static_cast<double>(villain.size());
    return completions * TALLY_NS_PER_LISTED_BOARD +
           played * (static_cast<double>(distinct_combos) * per_combo + pairs * per_pair);
}

// Twice the hero's pot share over every completion, and their number.
PairTally deal_pair(CardMask hero, CardMask villain, CardMask board, CardMask dead, GameType game) {
    const std::array<CardMask, 2> holes{hero, villain};
    EquityJob job;
    job.holes = holes;
    job.board = board;
    job.dead = dead;
    job.live = live_cards(board | dead | hero | villain);
    job.missing = 5 - std::popcount(board);
    job.threads = 1;
    job.game = game;
    const ExactTally tally = tally_exact_boards(job);
    constexpr std::size_t SEATS = 2;
    return {static_cast<std::uint32_t>(tally.trials),
            static_cast<std::uint32_t>(2 * tally.wins[0] + tally.shared[SEATS * SEATS + 0])};
}

}  // namespace

PairClasses pair_classes(const ComboList& hero, const ComboList& villain, CardMask board, CardMask dead) {
    // The relabellings that keep the board and the dead cards are those of a
    // question without combos; the identity comes first.
    const std::vector<SuitPermutation> permutations = suit_symmetry({}, {}, board, dead).permutations;
    const std::vector<CardMask> hero_images = relabelled(hero, permutations);
    const std::vector<CardMask> villain_images = relabelled(villain, permutations);
    const std::size_t heroes = hero.size();
    const std::size_t villains = villain.size();
    PairClasses classes;
    classes.class_of.assign(heroes * villains, PairClasses::NONE);
    std::unordered_map<PairKey, std::uint32_t, PairKeyHash> class_of_key;
    for (std::size_t h = 0; h < heroes; ++h) {
        for (std::size_t v = 0; v < villains; ++v) {
            if ((hero.masks[h] & villain.masks[v]) != 0) continue;
            // The class is named by its least relabelling.
            PairKey key{hero.masks[h], villain.masks[v]};
            for (std::size_t p = 1; p < permutations.size(); ++p) {
                const PairKey image{hero_images[p * heroes + h], villain_images[p * villains + v]};
                if (image.hero < key.hero || (image.hero == key.hero && image.villain < key.villain)) key = image;
            }
            const auto [found, added] = class_of_key.try_emplace(key, static_cast<std::uint32_t>(classes.count()));
            if (added) {
                classes.hero.push_back(static_cast<std::uint32_t>(h));
                classes.villain.push_back(static_cast<std::uint32_t>(v));
            }
            classes.class_of[h * villains + v] = found->second;
        }
    }
    return classes;
}

DealChoice choose_deals(const ComboList& hero, const ComboList& villain, std::size_t distinct_combos, CardMask board,
                        GameType game, std::size_t symmetries, CardMask dead) {
    DealChoice choice;
    const double tallies = tally_ns(hero, villain, distinct_combos, board, dead, game, symmetries);
    const double per_class = deal_ns(board, dead, game);
    // A class holds at most 24 pairs, one per relabelling: where even that
    // few classes would cost more, they are not worth finding.
    const double pairs = static_cast<double>(hero.size()) * static_cast<double>(villain.size());
    if (pairs / 24.0 * per_class >= tallies) return choice;
    choice.classes = pair_classes(hero, villain, board, dead);
    choice.deal = static_cast<double>(choice.classes.count()) * per_class < tallies;
    return choice;
}

MatchupTotals dealt_pair_matchups(const MatchupInputs& inputs, const PairClasses& classes,
                                  std::uint64_t progress_units) {
    const std::uint64_t completions = pair_completions(inputs.board, inputs.dead, inputs.game);
    const std::size_t per_task =
        static_cast<std::size_t>(std::max<std::uint64_t>(1, TASK_BOARDS / std::max<std::uint64_t>(completions, 1)));
    const std::size_t tasks = (classes.count() + per_task - 1) / per_task;
    const std::size_t workers =
        std::min(stage_thread_count(inputs.threads, classes.count() * completions), std::max<std::size_t>(tasks, 1));
    const auto dealt = run_chunks(
        tasks, workers,
        [&](std::size_t task) {
            const std::size_t first = task * per_task;
            const std::size_t last = std::min(first + per_task, classes.count());
            std::vector<PairTally> part;
            part.reserve(last - first);
            for (std::size_t c = first; c < last; ++c) {
                part.push_back(deal_pair(inputs.hero.masks[classes.hero[c]], inputs.villain.masks[classes.villain[c]],
                                         inputs.board, inputs.dead, inputs.game));
            }
            // The task's even share of the question's units: the shares add up to all of them.
            const auto share = [&](std::size_t t) {
                return static_cast<std::uint64_t>(static_cast<unsigned __int128>(progress_units) * t / tasks);
            };
            unit_done(inputs.observer, share(task + 1) - share(task));
            return part;
        },
        inputs.observer);
    std::vector<PairTally> by_class;
    by_class.reserve(classes.count());
    for (const auto& part : dealt) by_class.insert(by_class.end(), part->begin(), part->end());
    std::vector<PairTally> tallies(classes.class_of.size());
    for (std::size_t p = 0; p < tallies.size(); ++p) {
        if (classes.class_of[p] != PairClasses::NONE) tallies[p] = by_class[classes.class_of[p]];
    }
    return pair_tally_totals(inputs, tallies);
}

}  // namespace ruvok
