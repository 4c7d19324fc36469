#include <algorithm>
#include <bit>
#include <optional>

#include "engine/equity/completions.h"
#include "engine/equity/matchups/block_boards.h"
#include "engine/equity/matchups/board_groups.h"
#include "engine/equity/matchups/card_subsets.h"
#include "engine/equity/matchups/lane_sweep.h"
#include "engine/equity/matchups/matchups.h"
#include "engine/equity/matchups/showdown_sweep.h"
#include "engine/equity/matchups/suit_symmetry.h"
#include "engine/workers/chunks.h"
#include "engine/workers/thread_counts.h"

namespace ruvok {
namespace {

// The boards, in groups and alone (board_groups.h), are cut into blocks of
// a number of items fixed by the work per item alone, so that the sums,
// merged in block order, never depend on the thread count.
constexpr std::size_t BLOCK_ENTRIES = std::size_t{1} << 16;
constexpr std::size_t MIN_BLOCK_ITEMS = 16;

// The single boards from at, at most a batch of them before end.
template <class Number>
typename ShowdownSweep<Number>::Batch single_batch(std::span<const BoardClass> boards, std::size_t at,
                                                   std::size_t end) noexcept {
    typename ShowdownSweep<Number>::Batch batch;
    batch.count = std::min(ShowdownSweep<Number>::BATCH_BOARDS, end - at);
    for (std::size_t b = 0; b < batch.count; ++b) {
        batch.columns[b] = boards[at + b].column;
        batch.members[b] = boards[at + b].members;
    }
    return batch;
}

template <class Share>
struct BlockShares {
    std::vector<Share> hero;
    std::vector<Share> villain;
};

// A board and its relabelling give the combo and its relabelling the same
// share: each combo's total gathers the shares of its images under every
// permutation, in permutation order.
template <class Share>
std::vector<Share> gathered(const std::vector<Share>& shares, const std::vector<std::uint32_t>& images) {
    std::vector<Share> out(shares.size(), Share{0});
    for (std::size_t base = 0; base < images.size(); base += shares.size()) {
        for (std::size_t i = 0; i < shares.size(); ++i) out[i] += shares[images[base + i]];
    }
    return out;
}

// Each combo's summed shares over the boards, gathered over the
// permutations where there are any, in weights or in the opposing side's units.
template <class Number>
BlockShares<SweepShare<Number>> summed_shares(const MatchupInputs& inputs, const SweepLayout& layout,
                                              std::span<const BoardClass> boards, const SuitSymmetry* symmetry,
                                              LaneWidth width) {
    using Share = SweepShare<Number>;
    const std::size_t heroes = inputs.hero.size();
    const std::size_t villains = inputs.villain.size();
    const BoardGroups plan = group_boards(boards, inputs.boards, LaneSweep<Number>::LANES);
    const std::size_t block_items =
        std::max(MIN_BLOCK_ITEMS, BLOCK_ENTRIES / (whole_heroes(inputs) + whole_villains(inputs)));
    const std::size_t blocks = (plan.items() + block_items - 1) / block_items;
    auto sweep_block = [&](std::size_t block) {
        const std::size_t first = block * block_items;
        const std::size_t end = std::min(first + block_items, plan.items());
        BlockBoards local;
        for (std::size_t item = first; item < end; ++item) local.add(plan.item(item), inputs.boards);
        // Kept by the thread from block to block: a fresh block would fault in its pages each time.
        thread_local EvaluationCache values;
        const std::uint64_t members = member_count(local.boards);
        fill_block_values(inputs, local.masks, local.columns, members, values, inputs.observer);

        ShowdownSweep<Number> sweep(layout);
        std::optional<LaneSweep<Number>> lanes;
        BlockShares<Share> shares{std::vector<Share>(heroes), std::vector<Share>(villains)};
        const std::array<std::span<Share>, 2> out = {shares.hero, shares.villain};
        const std::span<const BoardClass> boards_of_block = local.boards;
        std::size_t at = 0;
        for (std::size_t item = first; item < end;) {
            // A block of wide PLO ranges plays for seconds; a group or a batch for a fraction of one.
            stop_if_requested(inputs.observer);
            if (plan.is_group(item)) {
                const std::size_t size = plan.item(item).size();
                if (!lanes) lanes.emplace(layout, inputs.game, width);
                lanes->add_group(values, boards_of_block.subspan(at, size), local.masks, out);
                at += size;
                ++item;
            } else {
                const auto batch = single_batch<Number>(boards_of_block, at, local.boards.size());
                sweep.add_boards(values, batch, out);
                at += batch.count;
                item += batch.count;
            }
        }
        unit_done(inputs.observer, static_cast<std::uint64_t>(heroes) * villains * members);
        return shares;
    };
    const std::uint64_t work = static_cast<std::uint64_t>(heroes) * villains * boards.size();
    const std::size_t workers = std::min(stage_thread_count(inputs.threads, work), blocks);
    const auto block_shares = run_chunks(blocks, workers, sweep_block, inputs.observer);

    BlockShares<Share> totals{std::vector<Share>(heroes, Share{0}), std::vector<Share>(villains, Share{0})};
    for (const auto& block : block_shares) {
        for (std::size_t h = 0; h < heroes; ++h) totals.hero[h] += block->hero[h];
        for (std::size_t v = 0; v < villains; ++v) totals.villain[v] += block->villain[v];
    }
    if (symmetry != nullptr) {
        totals.hero = gathered(totals.hero, combo_images(*symmetry, inputs.hero));
        totals.villain = gathered(totals.villain, combo_images(*symmetry, inputs.villain));
    }
    return totals;
}

// Shares summed in the opposing side's units, in weights.
std::vector<double> in_weights(const std::vector<std::uint64_t>& shares, double unit) {
    std::vector<double> out(shares.size());
    for (std::size_t i = 0; i < shares.size(); ++i) out[i] = static_cast<double>(shares[i]) * unit;
    return out;
}

// Plays each board once (a column and the completions it stands for).
MatchupTotals sweep_boards(const MatchupInputs& inputs, std::span<const BoardClass> boards,
                           const SuitSymmetry* symmetry, LaneWidth width = widest_lanes()) {
    const std::size_t heroes = inputs.hero.size();
    const std::size_t villains = inputs.villain.size();
    const int cards = hole_card_count(inputs.game);
    const SubsetTerms terms = subset_terms(inputs.hero.masks, inputs.villain.masks, cards, inputs.observer);
    const double hero_unit = inputs.whole_hero_unit != 0.0 ? inputs.whole_hero_unit : smallest_weight(inputs.hero);
    const double villain_unit =
        inputs.whole_villain_unit != 0.0 ? inputs.whole_villain_unit : smallest_weight(inputs.villain);
    const std::vector<std::uint32_t> hero_units = weight_units(inputs.hero.weights, hero_unit);
    const std::vector<std::uint32_t> villain_units = weight_units(inputs.villain.weights, villain_unit);
    const SweepLayout layout{
        {SweepSide{inputs.hero_rows, inputs.hero.weights, hero_units, terms.hero, inputs.hero.masks},
         SweepSide{inputs.villain_rows, inputs.villain.weights, villain_units, terms.villain, inputs.villain.masks}},
        static_cast<std::size_t>(terms.stride),
        terms.count};
    std::array<std::vector<double>, 2> shares;
    if (!hero_units.empty() && !villain_units.empty()) {
        const BlockShares<std::uint64_t> summed = summed_shares<std::uint32_t>(inputs, layout, boards, symmetry, width);
        shares = {in_weights(summed.hero, villain_unit), in_weights(summed.villain, hero_unit)};
    } else {
        BlockShares<double> summed = summed_shares<double>(inputs, layout, boards, symmetry, width);
        shares = {std::move(summed.hero), std::move(summed.villain)};
    }

    // Every compatible pair meets on the completions that avoid both hands.
    const int missing = 5 - std::popcount(inputs.board);
    const std::uint64_t live = CARD_COUNT - static_cast<std::uint64_t>(std::popcount(inputs.board | inputs.dead));
    const double meetings = static_cast<double>(binomial(live - 2 * static_cast<std::uint64_t>(cards), missing));
    // Shares were added twice over, and once more per permutation when gathered.
    const double permutations = symmetry == nullptr ? 1.0 : static_cast<double>(symmetry->permutations.size());
    const double unit = 0.5 / (meetings * permutations);

    const std::array<CompatibleTotals, 2> compatible = compatible_totals(layout);
    MatchupTotals totals;
    totals.hero_sum.assign(heroes, 0.0);
    totals.villain_sum.assign(villains, 0.0);
    for (std::size_t h = 0; h < heroes; ++h) {
        totals.hero_sum[h] = compatible[HERO_SIDE].count[h] == 0 ? 0.0 : shares[HERO_SIDE][h] * unit;
    }
    for (std::size_t v = 0; v < villains; ++v) {
        totals.villain_sum[v] = compatible[VILLAIN_SIDE].count[v] == 0 ? 0.0 : shares[VILLAIN_SIDE][v] * unit;
    }
    totals.hero_weight = compatible[HERO_SIDE].weight;
    totals.villain_weight = compatible[VILLAIN_SIDE].weight;
    add_sweep_aggregate(inputs.hero.weights, totals);
    return totals;
}

}  // namespace

double smallest_weight(const ComboList& list) noexcept {
    return list.weights.empty() ? 0.0 : *std::min_element(list.weights.begin(), list.weights.end());
}

void add_sweep_aggregate(std::span<const double> hero_weights, MatchupTotals& totals) noexcept {
    for (std::size_t h = 0; h < hero_weights.size(); ++h) {
        totals.equity_sum += hero_weights[h] * totals.hero_sum[h];
        totals.weight_sum += hero_weights[h] * totals.hero_weight[h];
    }
}

MatchupTotals sweep_matchups(const MatchupInputs& inputs, LaneWidth width) {
    std::vector<BoardClass> boards(inputs.boards.size());
    for (std::size_t j = 0; j < boards.size(); ++j) boards[j] = {static_cast<std::uint32_t>(j), 1};
    return sweep_boards(inputs, boards, nullptr, width);
}

MatchupTotals symmetric_sweep_matchups(const MatchupInputs& inputs, const SuitSymmetry& symmetry) {
    return sweep_boards(inputs, board_classes(symmetry, inputs.board, inputs.dead), &symmetry);
}

}  // namespace ruvok
