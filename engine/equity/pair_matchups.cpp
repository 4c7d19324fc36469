#include <algorithm>
#include <cstddef>

#include "engine/equity/chunks.h"
#include "engine/equity/matchups.h"
#include "engine/equity/stage_threads.h"

namespace ruvok {
namespace {

// Boards are played in tiles so that one villain tile stays in the first
// cache level while every hero of a chunk plays it, and the hero tiles of the
// chunk stay in the second.
constexpr std::size_t TILE_BOARDS = 1024;
// Tallies of one hero chunk against every villain stay below this size.
constexpr std::size_t CHUNK_TALLY_BYTES = std::size_t{8} << 20;
// Villains per task inside a chunk.
constexpr std::size_t TASK_VILLAINS = 64;
// The hero blocks whose villain sums are kept apart before they are added
// up, as the engine always has: the rounding of the sums stays as it was.
constexpr std::size_t MAX_SUM_BLOCKS = 64;

// Of one pair: boards neither hand touches, and twice the hero's pot
// share over them (two per win, one per tie). Integers, so the order in
// which tiles and threads add them up does not matter.
struct PairTally {
    std::uint32_t counted = 0;
    std::uint32_t score = 0;
};

// A cell of 0 means the combo touches that board; live values compare as
// unsigned integers. Branch-free so that the loop vectorises, in the widest
// vectors the processor offers where the platform picks among compiled forms.
// The pick runs while the program is being loaded, before ThreadSanitizer's
// runtime is up, so that build keeps the portable form only.
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#endif
PairTally play_tile(const PackedHandValue* hero, const PackedHandValue* villain, std::size_t n) noexcept {
    std::uint32_t counted = 0;
    std::uint32_t score = 0;
    for (std::size_t j = 0; j < n; ++j) {
        const PackedHandValue a = hero[j];
        const PackedHandValue b = villain[j];
        const std::uint32_t live = static_cast<std::uint32_t>(a != 0) & static_cast<std::uint32_t>(b != 0);
        counted += live;
        score += (0u - live) & (static_cast<std::uint32_t>(a > b) + static_cast<std::uint32_t>(a >= b));
    }
    return {counted, score};
}

struct IndexSpan {
    std::size_t begin;
    std::size_t end;
};

// Tallies of the heroes of chunk against the villains of task; tally row h - chunk.begin.
// Returns early, leaving the tallies short, when a stop is requested.
void tally_task(const MatchupInputs& inputs, IndexSpan chunk, IndexSpan task, std::vector<PairTally>& tallies) noexcept {
    const std::size_t villains = inputs.villain.size();
    const std::size_t boards = inputs.boards.size();
    const std::uint64_t pairs = static_cast<std::uint64_t>(chunk.end - chunk.begin) * (task.end - task.begin);
    for (std::size_t tile = 0; tile < boards; tile += TILE_BOARDS) {
        const std::size_t n = std::min(TILE_BOARDS, boards - tile);
        for (std::size_t v = task.begin; v < task.end; ++v) {
            // A villain's tile against a chunk of heroes is a long unit: up to a million comparisons.
            if (stop_requested(inputs.observer)) return;
            const CardMask villain_mask = inputs.villain.masks[v];
            const PackedHandValue* villain_values = inputs.cache.row(inputs.villain_rows[v]).data() + tile;
            for (std::size_t h = chunk.begin; h < chunk.end; ++h) {
                if ((inputs.hero.masks[h] & villain_mask) != 0) continue;
                const PairTally played = play_tile(inputs.cache.row(inputs.hero_rows[h]).data() + tile, villain_values, n);
                PairTally& tally = tallies[(h - chunk.begin) * villains + v];
                tally.counted += played.counted;
                tally.score += played.score;
            }
        }
        add_done(inputs.observer, pairs * n);
    }
}

// Adds the pairs of one hero chunk, hero by hero, villain by villain.
class PairSums {
public:
    PairSums(const MatchupInputs& inputs, MatchupTotals& totals)
        : inputs_(inputs), totals_(totals), block_size_(block_size(inputs.hero.size())) {
        const std::size_t villains = inputs.villain.size();
        totals_.hero_sum.assign(inputs.hero.size(), 0.0);
        totals_.hero_weight.assign(inputs.hero.size(), 0.0);
        totals_.villain_sum.assign(villains, 0.0);
        totals_.villain_weight.assign(villains, 0.0);
        block_.villain_sum.assign(villains, 0.0);
        block_.villain_weight.assign(villains, 0.0);
    }

    void add_chunk(IndexSpan chunk, const std::vector<PairTally>& tallies) {
        const std::size_t villains = inputs_.villain.size();
        for (std::size_t h = chunk.begin; h < chunk.end; ++h) {
            if (h % block_size_ == 0) close_block();
            const double hero_weight = inputs_.hero.weights[h];
            for (std::size_t v = 0; v < villains; ++v) {
                const PairTally tally = tallies[(h - chunk.begin) * villains + v];
                if (tally.counted == 0) continue;
                const double share = 0.5 * static_cast<double>(tally.score) / static_cast<double>(tally.counted);
                const double villain_weight = inputs_.villain.weights[v];
                totals_.hero_sum[h] += share * villain_weight;
                totals_.hero_weight[h] += villain_weight;
                block_.villain_sum[v] += (1.0 - share) * hero_weight;
                block_.villain_weight[v] += hero_weight;
                const double pair_weight = villain_weight * hero_weight;
                block_.equity_sum += pair_weight * share;
                block_.weight_sum += pair_weight;
            }
        }
    }

    // Adds the open block into the totals and starts an empty one.
    void close_block() {
        for (std::size_t v = 0; v < block_.villain_sum.size(); ++v) {
            totals_.villain_sum[v] += block_.villain_sum[v];
            totals_.villain_weight[v] += block_.villain_weight[v];
            block_.villain_sum[v] = 0.0;
            block_.villain_weight[v] = 0.0;
        }
        totals_.equity_sum += block_.equity_sum;
        totals_.weight_sum += block_.weight_sum;
        block_.equity_sum = 0.0;
        block_.weight_sum = 0.0;
    }

private:
    static std::size_t block_size(std::size_t heroes) {
        const std::size_t blocks = std::min(heroes, MAX_SUM_BLOCKS);
        return (heroes + blocks - 1) / blocks;
    }

    struct Block {
        std::vector<double> villain_sum;
        std::vector<double> villain_weight;
        double equity_sum = 0.0;
        double weight_sum = 0.0;
    };

    const MatchupInputs& inputs_;
    MatchupTotals& totals_;
    std::size_t block_size_;
    Block block_;
};

}  // namespace

MatchupTotals pair_matchups(const MatchupInputs& inputs) {
    const std::size_t heroes = inputs.hero.size();
    const std::size_t villains = inputs.villain.size();
    const std::size_t chunk_heroes =
        std::clamp<std::size_t>(CHUNK_TALLY_BYTES / (sizeof(PairTally) * villains), 1, heroes);
    const std::size_t tasks = (villains + TASK_VILLAINS - 1) / TASK_VILLAINS;
    const std::uint64_t work = static_cast<std::uint64_t>(heroes) * villains * inputs.boards.size();
    const std::size_t workers = std::min(stage_thread_count(inputs.threads, work), tasks);

    MatchupTotals totals;
    PairSums sums(inputs, totals);
    std::vector<PairTally> tallies;
    for (std::size_t first = 0; first < heroes; first += chunk_heroes) {
        const IndexSpan chunk{first, std::min(first + chunk_heroes, heroes)};
        tallies.assign((chunk.end - chunk.begin) * villains, PairTally{});
        run_chunks(tasks, workers, [&](std::size_t task) {
            tally_task(inputs, chunk, {task * TASK_VILLAINS, std::min((task + 1) * TASK_VILLAINS, villains)}, tallies);
            return true;
        }, inputs.observer);
        // A task cut short by a stop still returned.
        stop_if_requested(inputs.observer);
        sums.add_chunk(chunk, tallies);
    }
    sums.close_block();
    return totals;
}

}  // namespace ruvok
