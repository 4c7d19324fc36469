// Pair tallies on any board list (pair_matchups), block of boards by block,
// a chunk of heroes against every villain in tiles of codes; and the totals
// every pair-tally stage adds its tallies into (pair_tally_totals).

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/cpu/instruction_set.h"
#include "engine/equity/completions.h"
#include "engine/equity/matchups/block_boards.h"
#include "engine/equity/matchups/code_tiles.h"
#include "engine/equity/matchups/matchups.h"
#include "engine/equity/matchups/suit_symmetry.h"
#include "engine/workers/chunks.h"
#include "engine/workers/thread_counts.h"

namespace ruvok {
namespace {

// Tallies of one hero chunk against every villain stay below this size.
constexpr std::size_t CHUNK_TALLY_BYTES = std::size_t{8} << 20;
// So do their codes over every board.
constexpr std::size_t CHUNK_CODE_BYTES = std::size_t{16} << 20;
// Cells of one block of boards' values: they stay in the processor's cache
// while the block is played.
constexpr std::size_t BLOCK_CELLS = std::size_t{1} << 20;
// Villains per task inside a chunk.
constexpr std::size_t TASK_VILLAINS = 64;
// Tiles per task of the heroes' conversion to codes.
constexpr std::size_t CODE_TASK_TILES = 16;
// How many villains ahead of the one played a tile is asked for: the
// conversion to codes leaves one villain's play too short to hide the wait.
constexpr std::size_t PREFETCH_VILLAINS = 2;
// The hero blocks whose villain sums are kept apart before they are added
// up, as the engine always has: the rounding of the sums stays as it was.
constexpr std::size_t MAX_SUM_BLOCKS = 64;

// Cells in one cache line.
constexpr std::size_t CELLS_PER_LINE = 64 / sizeof(PackedHandValue);

struct IndexSpan {
    std::size_t begin;
    std::size_t end;
};

// For every card, the boards of the list that hold it, a bit per board; a
// combo's boards are the union over its cards.
class BoardHits {
public:
    explicit BoardHits(std::span<const CardMask> boards)
        : words_((boards.size() + 63) / 64), bits_(std::size_t{CARD_COUNT} * words_, 0) {
        for (std::size_t j = 0; j < boards.size(); ++j) {
            for (CardMask rest = boards[j] & FULL_DECK_MASK; rest != 0; rest &= rest - 1) {
                bits_[static_cast<std::size_t>(std::countr_zero(rest)) * words_ + j / 64] |= std::uint64_t{1}
                                                                                             << (j % 64);
            }
        }
    }

    std::size_t words() const noexcept { return words_; }

    // The boards touching combo, into out[0, words()); returns their number.
    std::uint32_t combo_hits(CardMask combo, std::uint64_t* out) const noexcept {
        std::fill(out, out + words_, std::uint64_t{0});
        for (CardMask rest = combo & FULL_DECK_MASK; rest != 0; rest &= rest - 1) {
            const std::uint64_t* card = bits_.data() + static_cast<std::size_t>(std::countr_zero(rest)) * words_;
            for (std::size_t w = 0; w < words_; ++w) out[w] |= card[w];
        }
        std::uint32_t count = 0;
        for (std::size_t w = 0; w < words_; ++w) count += static_cast<std::uint32_t>(std::popcount(out[w]));
        return count;
    }

private:
    std::size_t words_;
    std::vector<std::uint64_t> bits_;
};

// Boards in both of two rows of bits.
inline std::uint32_t count_common(const std::uint64_t* a, const std::uint64_t* b, std::size_t words) noexcept {
    std::uint32_t count = 0;
    for (std::size_t w = 0; w < words; ++w) count += static_cast<std::uint32_t>(std::popcount(a[w] & b[w]));
    return count;
}

#ifdef RUVOK_HAS_WIDE_FORMS
// The same, counting bits in vectors: the rows are long (a bit per board).
__attribute__((target("avx512f,avx512vpopcntdq"))) std::uint32_t count_common_in_vectors(const std::uint64_t* a,
                                                                                         const std::uint64_t* b,
                                                                                         std::size_t words) noexcept {
    return count_common(a, b, words);
}
#endif

std::uint32_t common_hits(const std::uint64_t* a, const std::uint64_t* b, std::size_t words) noexcept {
#ifdef RUVOK_HAS_WIDE_FORMS
    if (vector_popcount()) return count_common_in_vectors(a, b, words);
#endif
    return count_common(a, b, words);
}

// Of the heroes of a chunk: the boards each touches, hero by hero, and
// their codes, tile after tile (tile t of hero row r at t * heroes + r), so
// that a tile's heroes are read in one run.
struct ChunkHeroes {
    std::vector<std::uint64_t> bits;
    std::vector<std::uint32_t> counts;
    std::vector<TileCodes> codes;
};

// The codes of the heroes of chunk over the tiles of task, into codes.
void hero_codes(const MatchupInputs& inputs, const EvaluationCache& values, IndexSpan chunk, IndexSpan task,
                std::vector<TileCodes>& codes) noexcept {
    const std::size_t boards = values.boards();
    for (std::size_t t = task.begin; t < task.end; ++t) {
        const std::size_t tile = t * TILE_BOARDS;
        for (std::size_t h = chunk.begin; h < chunk.end; ++h) {
            hero_tile(values.row(inputs.hero_rows[h]).data() + tile, std::min(TILE_BOARDS, boards - tile),
                      codes[t * (chunk.end - chunk.begin) + (h - chunk.begin)]);
        }
    }
}

// Adds the tallies of the heroes of chunk against the villains of task on
// the block of boards of values; tally row h - chunk.begin. Returns early,
// leaving the tallies short, when a stop is requested.
void tally_task(const MatchupInputs& inputs, const EvaluationCache& values, const BoardHits& hits,
                const ChunkHeroes& chunk_heroes, IndexSpan chunk, IndexSpan task, std::vector<PairTally>& tallies) {
    const std::size_t villains = inputs.villain.size();
    const std::size_t boards = values.boards();
    const std::uint64_t pairs = static_cast<std::uint64_t>(chunk.end - chunk.begin) * (task.end - task.begin);
    // Compatible heroes of each villain of the task, as rows of the chunk,
    // and their scores so far.
    std::vector<std::vector<std::uint32_t>> partners(task.end - task.begin);
    for (std::size_t v = task.begin; v < task.end; ++v) {
        for (std::size_t h = chunk.begin; h < chunk.end; ++h) {
            if ((inputs.hero.masks[h] & inputs.villain.masks[v]) == 0) {
                partners[v - task.begin].push_back(static_cast<std::uint32_t>(h - chunk.begin));
            }
        }
    }
    std::vector<std::vector<std::uint32_t>> scores(task.end - task.begin);
    for (std::size_t i = 0; i < scores.size(); ++i) scores[i].assign(partners[i].size(), 0);
    // The villain at hand as codes.
    TileCodes villain_codes{};
    for (std::size_t tile = 0; tile < boards; tile += TILE_BOARDS) {
        const std::size_t n = std::min(TILE_BOARDS, boards - tile);
        const TileCodes* tile_heroes = chunk_heroes.codes.data() + tile / TILE_BOARDS * (chunk.end - chunk.begin);
        for (std::size_t v = task.begin; v < task.end; ++v) {
            // A villain's tile against a chunk of heroes is a long unit: up to a million comparisons.
            if (stop_requested(inputs.observer)) return;
            villain_tile(values.row(inputs.villain_rows[v]).data() + tile, n, villain_codes);
            // A villain tile is a page of its own, where the processor's own
            // read-ahead stops: a later villain's tile is asked for while
            // this one is played.
            if (v + PREFETCH_VILLAINS < task.end) {
                const PackedHandValue* next = values.row(inputs.villain_rows[v + PREFETCH_VILLAINS]).data() + tile;
                for (std::size_t j = 0; j < n; j += CELLS_PER_LINE) __builtin_prefetch(next + j);
            }
            add_tile_scores(tile_heroes, partners[v - task.begin], villain_codes, n, scores[v - task.begin].data());
        }
        add_done(inputs.observer, pairs * n);
    }
    // Boards neither hand touches: all but those touching one or the other.
    std::vector<std::uint64_t> villain_hits(hits.words());
    for (std::size_t v = task.begin; v < task.end; ++v) {
        const std::uint32_t villain_count = hits.combo_hits(inputs.villain.masks[v], villain_hits.data());
        for (std::size_t i = 0; i < partners[v - task.begin].size(); ++i) {
            const std::size_t row = partners[v - task.begin][i];
            const std::uint32_t both =
                common_hits(chunk_heroes.bits.data() + row * hits.words(), villain_hits.data(), hits.words());
            PairTally& tally = tallies[row * villains + v];
            tally.counted += static_cast<std::uint32_t>(boards) - chunk_heroes.counts[row] - villain_count + both;
            // What the tiles scored where the villain touches the board: 2
            // where the hero does not, 1 where both do.
            tally.score += scores[v - task.begin][i] - (2 * villain_count - both);
        }
    }
}

// Adds the pairs of one hero chunk, hero by hero, villain by villain.
class PairSums {
public:
    PairSums(const MatchupInputs& inputs, MatchupTotals& totals)
        : inputs_(inputs), totals_(totals), block_size_(block_size(whole_heroes(inputs))) {
        const std::size_t villains = inputs.villain.size();
        totals_.hero_sum.assign(inputs.hero.size(), 0.0);
        totals_.hero_weight.assign(inputs.hero.size(), 0.0);
        totals_.villain_sum.assign(villains, 0.0);
        totals_.villain_weight.assign(villains, 0.0);
        block_.villain_sum.assign(villains, 0.0);
        block_.villain_weight.assign(villains, 0.0);
    }

    void add_chunk(IndexSpan chunk, std::span<const PairTally> tallies) {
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
    const std::size_t boards = inputs.boards.size();
    const std::size_t block_boards =
        inputs.block_boards != 0 ? inputs.block_boards
                                 : std::max(TILE_BOARDS, BLOCK_CELLS / (whole_heroes(inputs) + whole_villains(inputs)) /
                                                             TILE_BOARDS * TILE_BOARDS);
    const std::size_t block_tiles =
        (std::min(block_boards, std::max<std::size_t>(boards, 1)) + TILE_BOARDS - 1) / TILE_BOARDS;
    const std::size_t chunk_size =
        std::clamp<std::size_t>(std::min(CHUNK_TALLY_BYTES / (sizeof(PairTally) * villains),
                                         CHUNK_CODE_BYTES / (sizeof(TileCodes) * block_tiles)),
                                1, heroes);
    const std::size_t tasks = (villains + TASK_VILLAINS - 1) / TASK_VILLAINS;
    const std::uint64_t work = static_cast<std::uint64_t>(heroes) * villains * boards;
    const std::size_t workers = std::min(stage_thread_count(inputs.threads, work), tasks);

    MatchupTotals totals;
    PairSums sums(inputs, totals);
    std::vector<PairTally> tallies;
    ChunkHeroes chunk_heroes;
    EvaluationCache values;
    std::vector<std::uint32_t> columns;
    for (std::size_t first = 0; first < heroes; first += chunk_size) {
        const IndexSpan chunk{first, std::min(first + chunk_size, heroes)};
        tallies.assign((chunk.end - chunk.begin) * villains, PairTally{});
        // The tallies are whole numbers: added block by block they come out
        // as over the whole list at once.
        for (std::size_t begin = 0; begin < boards; begin += block_boards) {
            const std::span<const CardMask> masks =
                inputs.boards.subspan(begin, std::min(block_boards, boards - begin));
            columns.resize(masks.size());
            for (std::size_t k = 0; k < masks.size(); ++k) columns[k] = static_cast<std::uint32_t>(begin + k);
            // The evaluation counts once, though each chunk repeats it.
            fill_block_values(inputs, masks, columns, masks.size(), values, first == 0 ? inputs.observer : nullptr);
            stop_if_requested(inputs.observer);
            const BoardHits hits(masks);
            const std::size_t tiles = (masks.size() + TILE_BOARDS - 1) / TILE_BOARDS;
            chunk_heroes.bits.assign((chunk.end - chunk.begin) * hits.words(), 0);
            chunk_heroes.counts.assign(chunk.end - chunk.begin, 0);
            for (std::size_t h = chunk.begin; h < chunk.end; ++h) {
                chunk_heroes.counts[h - chunk.begin] =
                    hits.combo_hits(inputs.hero.masks[h], chunk_heroes.bits.data() + (h - chunk.begin) * hits.words());
            }
            chunk_heroes.codes.resize(tiles * (chunk.end - chunk.begin));
            run_chunks((tiles + CODE_TASK_TILES - 1) / CODE_TASK_TILES, workers,
                       [&](std::size_t task) {
                           hero_codes(inputs, values, chunk,
                                      {task * CODE_TASK_TILES, std::min((task + 1) * CODE_TASK_TILES, tiles)},
                                      chunk_heroes.codes);
                           return true;
                       },
                       inputs.observer);
            run_chunks(
                tasks, workers,
                [&](std::size_t task) {
                    tally_task(inputs, values, hits, chunk_heroes, chunk,
                               {task * TASK_VILLAINS, std::min((task + 1) * TASK_VILLAINS, villains)}, tallies);
                    return true;
                },
                inputs.observer);
            // A task cut short by a stop still returned.
            stop_if_requested(inputs.observer);
        }
        sums.add_chunk(chunk, tallies);
    }
    sums.close_block();
    return totals;
}

MatchupTotals pair_tally_totals(const MatchupInputs& inputs, std::span<const PairTally> tallies) {
    MatchupTotals totals;
    PairSums sums(inputs, totals);
    sums.add_chunk({0, inputs.hero.size()}, tallies);
    sums.close_block();
    return totals;
}

}  // namespace ruvok
