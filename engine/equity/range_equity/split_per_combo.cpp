/*
 * Cuts a per-combo range-equity run into hero blocks, then villain blocks, whose figures can be
 * computed apart and merged into the whole run's result. Every entry point rebuilds the same
 * SplitQuestion from the ranges, so counting, running and merging agree on the cut, the seed and
 * the board list. BlockRunner builds that board list once and runs a span of blocks against the
 * full opposing range. It passes whole-range sizes and smallest weights to the matchup stage.
 * merge_per_combo_blocks joins the block lines in order and adds the range totals, either from the
 * sweep or block by block, then finishes like calculate_range_equity.
 */
#include "engine/equity/range_equity/split_per_combo.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/equity/matchups/matchups.h"
#include "engine/equity/range_equity/board_list.h"
#include "engine/equity/range_equity/per_combo.h"
#include "engine/equity/range_equity/range_question.h"
#include "engine/workers/chunks.h"

namespace ruvok {
namespace {

// At most this many blocks per side: the pair tallies' hero sum blocks, so
// that a hero block's range totals are one term of the whole run's sum.
constexpr std::size_t MAX_SIDE_BLOCKS = 64;

// Splits a side's combos into at most MAX_SIDE_BLOCKS blocks of equal size, with the last block
// shorter. For 100 combos: blocks is 64, size is ceil(100/64) = 2 and count is ceil(100/2) = 50.
// For 10 combos, size is 1 and count is 10. For 0 combos, count is 0.
struct SideBlocks {
    std::size_t size = 1;   // combos per block, the last block shorter
    std::size_t count = 0;  // blocks

    explicit SideBlocks(std::size_t combos) {
        if (combos == 0) return;
        const std::size_t blocks = std::min(combos, MAX_SIDE_BLOCKS);
        size = (combos + blocks - 1) / blocks;
        // Count is recomputed from the rounded-up size, so it can fall below blocks, as in the
        // 100-combo example, and no block is ever empty.
        count = (combos + size - 1) / size;
    }
};

// The checked question and how its run is cut.
struct SplitQuestion {
    RangeQuestion question;
    // Zero combos give a count of 0, so a run that is returned early below reports 0 blocks.
    SideBlocks hero_blocks{0};
    SideBlocks villain_blocks{0};
    std::uint64_t seed = 0;
    bool sweep = false;  // as the whole run plays it

    std::size_t blocks() const noexcept { return hero_blocks.count + villain_blocks.count; }
};

SplitQuestion split_question(const Range& hero, const Range& villain, CardMask board, const SimulationOptions& options,
                             RangeEquityMode mode, CardMask dead) {
    // The question is prepared in per-combo mode with no target, so the aggregate-only target
    // check of calculate_range_equity does not apply to split runs.
    SplitQuestion split{prepare_range_question(hero, villain, board, options, RangeEquityMode::PerCombo, 0.0, dead)};
    const RangeQuestion& question = split.question;
    // A sampled aggregate-only run is split by chunks instead, so it has no blocks.
    if (mode == RangeEquityMode::AggregateOnly && options.iterations != 0) return split;
    if (question.hero.empty() || question.villain.empty()) return split;
    // The board list is sampled, not exhaustive, exactly when lists_every_completion is false for
    // this board, iteration count and dead set.
    const bool sampled = !lists_every_completion(question.board, options.iterations, question.dead);
    // Each process draws its board list from resolve_seed, so without deterministic options the
    // parts would not share boards.
    if (sampled && !options.deterministic) {
        throw std::invalid_argument(
            "calculate_range_equity: a split run needs a seed (deterministic options), or its parts would draw "
            "different boards");
    }
    const MatchupPlan plan =
        plan_matchups(question.hero, question.villain, question.board, question.game, !sampled, question.dead);
    // A suit-symmetric run plays one board per class of the whole ranges, and
    // a block of one side is not symmetric: such runs (the cheap ones) stay whole.
    if (!plan.symmetry.trivial()) return split;
    split.sweep = plan.sweep;
    split.hero_blocks = SideBlocks(question.hero.size());
    split.villain_blocks = SideBlocks(question.villain.size());
    // The seed is resolved even for exact runs, as the whole run does; only a board sample consumes it.
    split.seed = resolve_seed(options);
    return split;
}

// Copies combos [first, last) with their weights. The caller keeps first <= last <= list size.
ComboList slice(const ComboList& list, std::size_t first, std::size_t last) {
    ComboList part;
    part.masks.assign(list.masks.begin() + static_cast<std::ptrdiff_t>(first),
                      list.masks.begin() + static_cast<std::ptrdiff_t>(last));
    part.weights.assign(list.weights.begin() + static_cast<std::ptrdiff_t>(first),
                        list.weights.begin() + static_cast<std::ptrdiff_t>(last));
    return part;
}

// The blocks [first, last) of a side's lines, cut out of the lines of
// combos [offset, ...) of that side.
void append_blocks(const SideBlocks& side, std::size_t combos, std::size_t first, std::size_t last, std::size_t offset,
                   const std::vector<double>& sums, const std::vector<double>& weights, std::vector<ComboBlock>& out) {
    for (std::size_t b = first; b < last; ++b) {
        // The offset turns block positions in the side into positions in sums. For example, with
        // size 2, combos 5 and offset 2, block 1 covers [0, 2) and block 2 covers [2, 3).
        const std::size_t begin = b * side.size - offset;
        const std::size_t end = std::min((b + 1) * side.size, combos) - offset;
        ComboBlock& block = out.emplace_back();
        block.sum.assign(sums.begin() + static_cast<std::ptrdiff_t>(begin),
                         sums.begin() + static_cast<std::ptrdiff_t>(end));
        block.weight.assign(weights.begin() + static_cast<std::ptrdiff_t>(begin),
                            weights.begin() + static_cast<std::ptrdiff_t>(end));
    }
}

// Runs spans of blocks against one board list, built from the question's board, iterations, split
// seed and dead cards, so every process and the merge see the same boards. It holds references to
// split, which must outlive the runner.
class BlockRunner {
public:
    BlockRunner(const SplitQuestion& split, const SimulationOptions& options, CacheLimit limit)
        : split_(split),
          question_(split.question),
          boards_(range_equity_boards(question_.board, options.iterations, split.seed, question_.dead)),
          threads_(options.threads),
          sweep_(split.sweep),
          limit_(limit) {}

    // Hero blocks [first, last): every villain plays the block's heroes.
    void hero_blocks(std::size_t first, std::size_t last, std::vector<ComboBlock>& out) const {
        const SideBlocks& side = split_.hero_blocks;
        const std::size_t heroes = question_.hero.size();
        const std::size_t begin = first * side.size;
        // One slice covers the heroes of every requested block, and its evaluation rows are cached
        // once for all of them.
        const ComboList part = slice(question_.hero, begin, std::min(last * side.size, heroes));
        const ComboRows cached(part, question_.villain, question_.game);
        // The cache limit is checked against the board count before any matchup work starts.
        check_limit(cached);
        if (sweep_) {
            // The sweep's hero lines do not depend on which other heroes it plays.
            const MatchupTotals totals = sweep_matchups(inputs(part, question_.villain, cached, cached.hero_rows));
            append_blocks(side, heroes, first, last, begin, totals.hero_sum, totals.hero_weight, out);
            return;
        }
        // The pair tallies' range totals are summed block by block: one run per block.
        for (std::size_t b = first; b < last; ++b) {
            // at and end are positions inside part, not inside the whole hero list.
            const std::size_t at = b * side.size - begin;
            const std::size_t end = std::min((b + 1) * side.size, heroes) - begin;
            const ComboList block = slice(part, at, end);
            // The block's rows are its own span of the cached hero rows, so no row is evaluated
            // again for each block.
            const std::span<const std::size_t> rows =
                std::span<const std::size_t>(cached.hero_rows).subspan(at, end - at);
            // A separate run per block keeps equity_sum and weight_sum as that block's term of the
            // whole run's range totals.
            const MatchupTotals totals = pair_matchups(inputs(block, question_.villain, cached, rows));
            ComboBlock& figures = out.emplace_back();
            figures.sum = totals.hero_sum;
            figures.weight = totals.hero_weight;
            figures.equity_sum = totals.equity_sum;
            figures.weight_sum = totals.weight_sum;
        }
    }

    // Villain blocks [first, last): every hero plays the block's villains.
    void villain_blocks(std::size_t first, std::size_t last, std::vector<ComboBlock>& out) const {
        const SideBlocks& side = split_.villain_blocks;
        const std::size_t villains = question_.villain.size();
        const std::size_t begin = first * side.size;
        const ComboList part = slice(question_.villain, begin, std::min(last * side.size, villains));
        // Every hero plays the villain slice, so each villain line is complete. Only villain lines
        // are kept, and equity_sum and weight_sum stay 0.
        const ComboRows cached(question_.hero, part, question_.game);
        check_limit(cached);
        const MatchupInputs in = inputs(question_.hero, part, cached, cached.hero_rows);
        const MatchupTotals totals = sweep_ ? sweep_matchups(in) : pair_matchups(in);
        append_blocks(side, villains, first, last, begin, totals.villain_sum, totals.villain_weight, out);
    }

    const BoardList& boards() const noexcept { return boards_; }
    bool sweep() const noexcept { return sweep_; }

private:
    void check_limit(const ComboRows& rows) const {
        // With AnySize the limit is never checked.
        if (limit_ == CacheLimit::Refuse) rows.check_cache_limit(boards_.boards.size());
    }

    MatchupInputs inputs(const ComboList& heroes, const ComboList& villains, const ComboRows& cached,
                         std::span<const std::size_t> hero_rows) const {
        // Range sizes and smallest weights are those of the whole ranges, not of the slice, so a
        // block is treated as it is in the whole run.
        MatchupInputs in{heroes,
                         villains,
                         hero_rows,
                         cached.villain_rows,
                         cached.values(),
                         boards_.boards,
                         question_.board,
                         question_.game,
                         threads_,
                         question_.hero.size(),
                         question_.villain.size(),
                         smallest_weight(question_.hero),
                         smallest_weight(question_.villain)};
        // The dead cards are set after the aggregate is built.
        in.dead = question_.dead;
        return in;
    }

    const SplitQuestion& split_;
    const RangeQuestion& question_;
    BoardList boards_;
    std::int32_t threads_;
    bool sweep_;
    CacheLimit limit_;
};

}  // namespace

std::size_t per_combo_split_blocks(const Range& hero, const Range& villain, CardMask board,
                                   const SimulationOptions& options, RangeEquityMode mode, CardMask dead) {
    return split_question(hero, villain, board, options, mode, dead).blocks();
}

std::vector<ComboBlock> per_combo_block_figures(const Range& hero, const Range& villain, CardMask board,
                                                const SimulationOptions& options, std::size_t first, std::size_t last,
                                                CacheLimit limit, CardMask dead) {
    // Blocks are cut in per-combo mode whatever mode the merge will use, so figures do not depend
    // on the mode.
    const SplitQuestion split = split_question(hero, villain, board, options, RangeEquityMode::PerCombo, dead);
    // Checked before any work: the range must be non-empty and lie within the run. A run with 0
    // blocks rejects every range.
    if (first >= last || last > split.blocks()) {
        throw std::out_of_range("calculate_range_equity: blocks " + std::to_string(first) + " to " +
                                std::to_string(last) + " are not a non-empty range within the run's " +
                                std::to_string(split.blocks()) + " blocks");
    }
    return naming_worker_failures("calculate_range_equity", [&] {
        const BlockRunner runner(split, options, limit);
        const std::size_t heroes = split.hero_blocks.count;
        std::vector<ComboBlock> out;
        // Indices below the hero count are hero blocks and the rest are villain blocks. With 3
        // hero blocks, first 2 and last 5 run hero block 2 and villain blocks 0 to 1.
        if (first < heroes) runner.hero_blocks(first, std::min(last, heroes), out);
        if (last > heroes) runner.villain_blocks(std::max(first, heroes) - heroes, last - heroes, out);
        return out;
    });
}

RangeEquityResult merge_per_combo_blocks(const Range& hero, const Range& villain, CardMask board,
                                         const SimulationOptions& options, RangeEquityMode mode,
                                         std::span<const ComboBlock> blocks, CardMask dead) {
    const SplitQuestion split = split_question(hero, villain, board, options, mode, dead);
    const RangeQuestion& question = split.question;
    // Zero blocks is rejected even when zero were expected, because a run that is not split is
    // answered whole.
    if (blocks.size() != split.blocks() || split.blocks() == 0) {
        throw std::invalid_argument("merge_per_combo_blocks: " + std::to_string(blocks.size()) +
                                    " blocks given for a run of " + std::to_string(split.blocks()));
    }
    // Blocks come hero first: the first hero_blocks.count are hero blocks and the rest are villain
    // blocks.
    const std::span<const ComboBlock> hero_blocks = blocks.first(split.hero_blocks.count);
    const std::span<const ComboBlock> villain_blocks = blocks.subspan(split.hero_blocks.count);
    MatchupTotals totals;
    for (const ComboBlock& block : hero_blocks) {
        totals.hero_sum.insert(totals.hero_sum.end(), block.sum.begin(), block.sum.end());
        totals.hero_weight.insert(totals.hero_weight.end(), block.weight.begin(), block.weight.end());
    }
    for (const ComboBlock& block : villain_blocks) {
        totals.villain_sum.insert(totals.villain_sum.end(), block.sum.begin(), block.sum.end());
        totals.villain_weight.insert(totals.villain_weight.end(), block.weight.begin(), block.weight.end());
    }
    // Block lengths are checked after the lines are joined but before anything reads the weights
    // against the sums.
    for (const ComboBlock& block : blocks) {
        if (block.weight.size() != block.sum.size()) {
            throw std::invalid_argument("merge_per_combo_blocks: a block's sums and weights differ in length");
        }
    }
    // The joined lines must match each side's combo count, so blocks that are missing, extra or
    // truncated are rejected here.
    if (totals.hero_sum.size() != question.hero.size() || totals.villain_sum.size() != question.villain.size()) {
        throw std::invalid_argument("merge_per_combo_blocks: the blocks do not hold one line per combo");
    }
    // The board list is rebuilt only to get the board count and the exact flag for the result.
    const BoardList boards = range_equity_boards(question.board, options.iterations, split.seed, question.dead);
    if (split.sweep) {
        // A sweep's range totals come from the hero weights and the joined lines. Otherwise the
        // hero blocks' shares are added in block order, the order the whole run sums them.
        add_sweep_aggregate(question.hero.weights, totals);
    } else {
        for (const ComboBlock& block : hero_blocks) {
            totals.equity_sum += block.equity_sum;
            totals.weight_sum += block.weight_sum;
        }
    }
    RangeEquityResult result =
        per_combo_result(question.hero, question.villain, totals, boards.boards.size(), boards.exact);
    // Finished against the question's given lists, so lines carry the caller's weights and are
    // cleared in aggregate-only mode.
    finish_per_combo(result, question, mode);
    return result;
}

}  // namespace ruvok
