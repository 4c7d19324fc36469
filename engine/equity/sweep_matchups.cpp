/*
 * Computes each hero and villain combo's showdown equity sum over all board completions with a
 * sweep instead of pair-by-pair comparison. cheaper_matchups decides between this and
 * pair_matchups. sweep_matchups cuts the boards into fixed-size blocks, sweeps each block on a
 * worker into its own BlockShares, then adds the blocks in block order. The totals are then scaled
 * by the number of completions each compatible pair meets on, and zeroed for combos with no
 * compatible opponent.
 */
#include <algorithm>
#include <bit>

#include "engine/equity/card_subsets.h"
#include "engine/equity/chunks.h"
#include "engine/equity/completions.h"
#include "engine/equity/matchups.h"
#include "engine/equity/showdown_sweep.h"
#include "engine/equity/stage_threads.h"

namespace ruvok {
namespace {

// Boards are cut into blocks of a size fixed by the work per board alone, so
// that the sums, merged in block order, never depend on the thread count.
constexpr std::size_t BLOCK_ENTRIES = std::size_t{1} << 16;
constexpr std::size_t MIN_BLOCK_BOARDS = 16;

// What one combo on one board costs the sweep, in pair comparisons of the
// pair tallies (measured); PLO combos carry fifteen card subsets, Hold'em three.
constexpr std::size_t HOLDEM_SWEEP_COST_IN_PAIRS = 60;
constexpr std::size_t PLO_SWEEP_COST_IN_PAIRS = 200;

// One block's unscaled share sums, one entry per hero combo and one per villain combo.
struct BlockShares {
    std::vector<double> hero;
    std::vector<double> villain;
};

}  // namespace

MatchupTotals cheaper_matchups(const MatchupInputs& inputs, bool every_completion) {
    const std::size_t cost = inputs.game == GameType::Plo ? PLO_SWEEP_COST_IN_PAIRS : HOLDEM_SWEEP_COST_IN_PAIRS;
    const auto heroes = static_cast<double>(inputs.hero.size());
    const auto villains = static_cast<double>(inputs.villain.size());
    // The sweep costs about cost * (heroes + villains) per board against heroes * villains pair
    // comparisons. For example, Hold'em with 100 by 100 combos gives 10,000 against 12,000, so
    // pairs are used; 1,000 by 1,000 gives 1,000,000 against 120,000, so the sweep is used.
    const bool sweep = every_completion && heroes * villains > static_cast<double>(cost) * (heroes + villains);
    return sweep ? sweep_matchups(inputs) : pair_matchups(inputs);
}

MatchupTotals sweep_matchups(const MatchupInputs& inputs) {
    const std::size_t heroes = inputs.hero.size();
    const std::size_t villains = inputs.villain.size();
    const int cards = hole_card_count(inputs.game);
    const SubsetSlots slots = subset_slots(inputs.hero.masks, inputs.villain.masks, cards);
    const std::vector<double> signs = subset_signs(cards);
    const SweepLayout layout{{SweepSide{inputs.hero_rows, inputs.hero.weights, slots.hero},
                              SweepSide{inputs.villain_rows, inputs.villain.weights, slots.villain}},
                             slots.per_combo,
                             signs,
                             slots.count};

    const std::size_t boards = inputs.boards.size();
    // With 1,000 combos in all this is 65536 / 1000 = 65 boards a block; with 10,000 it is 6,
    // raised to the floor of 16.
    const std::size_t block_boards = std::max(MIN_BLOCK_BOARDS, BLOCK_ENTRIES / (heroes + villains));
    const std::size_t blocks = (boards + block_boards - 1) / block_boards;
    auto sweep_block = [&](std::size_t block) {
        ShowdownSweep sweep(layout);
        BlockShares shares{std::vector<double>(heroes), std::vector<double>(villains)};
        const std::array<std::span<double>, 2> out = {shares.hero, shares.villain};
        const std::size_t end = std::min((block + 1) * block_boards, boards);
        // Boards go to the sweep in batches of BATCH_BOARDS; the last batch of a block may be
        // shorter.
        for (std::size_t first = block * block_boards; first < end; first += ShowdownSweep::BATCH_BOARDS) {
            sweep.add_boards(inputs.cache, first, std::min(ShowdownSweep::BATCH_BOARDS, end - first), out);
        }
        // Progress counts one unit per hero-villain pair per board of this block.
        add_done(inputs.observer, static_cast<std::uint64_t>(heroes) * villains * (end - block * block_boards));
        return shares;
    };
    const std::uint64_t work = static_cast<std::uint64_t>(heroes) * villains * boards;
    // No more workers than blocks, so none is left without a block.
    const std::size_t workers = std::min(stage_thread_count(inputs.threads, work), blocks);
    const auto block_shares = run_chunks(blocks, workers, sweep_block, inputs.observer);

    // Every compatible pair meets on the completions that avoid both hands.
    const int missing = 5 - std::popcount(inputs.board);
    const std::uint64_t live = CARD_COUNT - static_cast<std::uint64_t>(std::popcount(inputs.board));
    // A 52-card deck with a flop dealt in Hold'em gives missing 2 and live 49, so a pair meets on
    // binomial(45, 2) = 990 completions.
    const double meetings = static_cast<double>(binomial(live - 2 * static_cast<std::uint64_t>(cards), missing));
    // Shares were added twice over.
    const double unit = 0.5 / meetings;

    const std::array<CompatibleTotals, 2> compatible = compatible_totals(layout);
    MatchupTotals totals;
    totals.hero_sum.assign(heroes, 0.0);
    totals.villain_sum.assign(villains, 0.0);
    for (const auto& block : block_shares) {
        for (std::size_t h = 0; h < heroes; ++h) totals.hero_sum[h] += block->hero[h];
        for (std::size_t v = 0; v < villains; ++v) totals.villain_sum[v] += block->villain[v];
    }
    for (std::size_t h = 0; h < heroes; ++h) {
        // A combo that no villain combo can face keeps 0 rather than a scaled sum.
        totals.hero_sum[h] = compatible[HERO_SIDE].count[h] == 0 ? 0.0 : totals.hero_sum[h] * unit;
    }
    for (std::size_t v = 0; v < villains; ++v) {
        totals.villain_sum[v] = compatible[VILLAIN_SIDE].count[v] == 0 ? 0.0 : totals.villain_sum[v] * unit;
    }
    totals.hero_weight = compatible[HERO_SIDE].weight;
    totals.villain_weight = compatible[VILLAIN_SIDE].weight;
    // Hero totals are weighted by each hero combo's own weight; weight_sum pairs that weight with
    // the combo's compatible villain weight.
    for (std::size_t h = 0; h < heroes; ++h) {
        totals.equity_sum += inputs.hero.weights[h] * totals.hero_sum[h];
        totals.weight_sum += inputs.hero.weights[h] * totals.hero_weight[h];
    }
    return totals;
}

}  // namespace ruvok
