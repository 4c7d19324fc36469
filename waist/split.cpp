// Split calculations: chunk counts, the counts of a range of chunks, and
// the merge of every chunk into the whole calculation's result.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/equity/hands/split_equity.h"
#include "engine/equity/range_equity/split_per_combo.h"
#include "engine/equity/range_equity/split_range_equity.h"
#include "waist/conventions.h"
#include "waist/internal.h"

using namespace ruvok;
using namespace ruvok::waist;

// Owning handle behind ruvok_combo_blocks_t: block_figures_call creates it,
// ruvok_combo_blocks_count and ruvok_combo_block_lines read it, and ruvok_combo_blocks_destroy
// frees it.
struct ruvok_combo_blocks {
    std::vector<ComboBlock> blocks;
};

namespace {

// A chunk range the engine checks against the run; negative bounds never fit.
bool chunk_range_fits(int64_t first_chunk, int64_t last_chunk) noexcept {
    // The range is half-open, [first_chunk, last_chunk), and must hold at least one chunk: 0 and 1
    // select chunk 0 alone, while 3 and 3 is empty and rejected. The upper bound is not compared
    // with the run's chunk count here.
    return first_chunk >= 0 && last_chunk > first_chunk;
}

// Shared by both chunk-range checks so that each caller reports the same message under its own
// function name.
int32_t bad_chunk_range(std::string_view function) noexcept {
    return argument_error(function, "first_chunk must be >= 0 and below last_chunk");
}

// Computes per-combo figures for blocks [first_block, last_block) and hands them back as a new
// ruvok_combo_blocks handle. *out_blocks is set to null right after its own null check, so every
// later failure leaves the caller holding null rather than a stale pointer.
int32_t block_figures_call(std::string_view fn, ruvok_combo_blocks_t* out_blocks, ruvok_range_t hero,
                           ruvok_range_t villain, const ruvok_sim_options_t* options, uint64_t board_mask,
                           int64_t first_block, int64_t last_block, CacheLimit limit, uint64_t dead_mask = 0) noexcept {
    if (out_blocks == nullptr) return null_argument(fn, "out_blocks");
    *out_blocks = nullptr;
    if (hero == nullptr || villain == nullptr) return null_argument(fn, "ranges");
    if (options == nullptr) return null_argument(fn, "options");
    // The same half-open, non-empty rule as chunk_range_fits, worded for blocks: 2 and 5 selects
    // blocks 2, 3 and 4.
    if (first_block < 0 || last_block <= first_block) {
        return argument_error(fn, "first_block must be >= 0 and below last_block");
    }
    // *out_blocks is written only after the engine call returns, so if that call throws, the
    // unique_ptr frees the half-built handle and *out_blocks stays null.
    return guarded_call([&] {
        auto handle = std::make_unique<ruvok_combo_blocks>();
        // Both bounds were checked to be non-negative above, so the casts to size_t keep their
        // values.
        handle->blocks = per_combo_block_figures(hero->range, villain->range, board_mask, engine_options(*options),
                                                 static_cast<std::size_t>(first_block),
                                                 static_cast<std::size_t>(last_block), limit, dead_mask);
        *out_blocks = handle.release();
    });
}

// Checks the cache limit first, then as block_figures_call.
int32_t limited_block_figures_call(std::string_view fn, ruvok_combo_blocks_t* out_blocks, ruvok_range_t hero,
                                   ruvok_range_t villain, const ruvok_sim_options_t* options, uint64_t board_mask,
                                   uint64_t dead_mask, int64_t first_block, int64_t last_block,
                                   int32_t cache_limit) noexcept {
    // Only 0 and 1 are accepted before the cast to CacheLimit. On this early exit *out_blocks is
    // nulled here, because block_figures_call, which would otherwise do it, is never reached.
    if (cache_limit != 0 && cache_limit != 1) {
        if (out_blocks != nullptr) *out_blocks = nullptr;
        return argument_error(fn, "unknown cache_limit");
    }
    // dead_mask is passed through unchanged; the _with_limit entry point supplies 0.
    return block_figures_call(fn, out_blocks, hero, villain, options, board_mask, first_block, last_block,
                              static_cast<CacheLimit>(cache_limit), dead_mask);
}

// Each of the calls below passes its own name for argument messages and
// no dead cards (0) unless it is a dead-card variant.
int32_t equity_split_chunks_call(std::string_view fn, const ruvok_sim_options_t* options, int32_t num_players,
                                 const uint64_t* hole_masks, int32_t game, uint64_t board_mask, int64_t* out_chunks,
                                 uint64_t dead_mask) noexcept {
    // A non-zero status from the shared question check is returned as is, before out_chunks is
    // looked at.
    if (const int32_t status = check_equity_question(fn, options, num_players, hole_masks, game)) return status;
    if (out_chunks == nullptr) return null_argument(fn, "out_chunks");
    return guarded_call([&] {
        *out_chunks =
            static_cast<int64_t>(equity_split_chunks(hole_span(num_players, hole_masks), board_mask,
                                                     engine_options(*options), static_cast<GameType>(game), dead_mask));
    });
}

// Writes one row per returned chunk, laid out chunk-major. wins, equity_sum and equity_sq_sum take
// num_players entries per chunk at c * players + seat, while ties and trials take one entry per
// chunk. With 3 players and chunks 2 to 4, seat 1 of the second chunk lands at index 1 * 3 + 1 =
// 4, so the per-seat arrays need 6 entries.
int32_t equity_chunk_tallies_call(std::string_view fn, const ruvok_sim_options_t* options, int32_t num_players,
                                  const uint64_t* hole_masks, int32_t game, uint64_t board_mask, int64_t first_chunk,
                                  int64_t last_chunk, uint64_t* out_wins, double* out_equity_sum,
                                  double* out_equity_sq_sum, uint64_t* out_ties, uint64_t* out_trials,
                                  uint64_t dead_mask) noexcept {
    if (const int32_t status = check_equity_question(fn, options, num_players, hole_masks, game)) return status;
    if (out_wins == nullptr || out_equity_sum == nullptr || out_equity_sq_sum == nullptr || out_ties == nullptr ||
        out_trials == nullptr) {
        return null_argument(fn, "output arrays");
    }
    // The output pointers are checked before the chunk range, so a call that fails both checks
    // reports the null arrays.
    if (!chunk_range_fits(first_chunk, last_chunk)) return bad_chunk_range(fn);
    return guarded_call([&] {
        const std::vector<EquityTally> tallies =
            equity_chunk_tallies(hole_span(num_players, hole_masks), board_mask, engine_options(*options),
                                 static_cast<GameType>(game), static_cast<std::size_t>(first_chunk),
                                 static_cast<std::size_t>(last_chunk), dead_mask);
        const auto players = static_cast<std::size_t>(num_players);
        // The loop runs over what the engine returned, not over last_chunk - first_chunk. The
        // output arrays carry no capacity, so the caller must size them for the requested chunk
        // count.
        for (std::size_t c = 0; c < tallies.size(); ++c) {
            for (std::size_t seat = 0; seat < players; ++seat) {
                out_wins[c * players + seat] = tallies[c].wins[seat];
                out_equity_sum[c * players + seat] = tallies[c].equity_sum[seat];
                out_equity_sq_sum[c * players + seat] = tallies[c].equity_sq_sum[seat];
            }
            // Ties and trials are per chunk, not per seat, and so use index c alone.
            out_ties[c] = tallies[c].ties;
            out_trials[c] = tallies[c].trials;
        }
    });
}

// Checks run in the order ranges, options, mode, out_chunks, and the first failure decides the
// message. mode must be 0 or 1 before it is cast to RangeEquityMode.
int32_t range_split_chunks_call(std::string_view fn, ruvok_range_t hero, ruvok_range_t villain,
                                const ruvok_sim_options_t* options, int32_t mode, uint64_t board_mask,
                                int64_t* out_chunks, uint64_t dead_mask) noexcept {
    if (hero == nullptr || villain == nullptr) return null_argument(fn, "ranges");
    if (options == nullptr) return null_argument(fn, "options");
    if (mode != 0 && mode != 1) return argument_error(fn, "unknown mode");
    if (out_chunks == nullptr) return null_argument(fn, "out_chunks");
    return guarded_call([&] {
        *out_chunks = static_cast<int64_t>(range_equity_split_chunks(hero->range, villain->range, board_mask,
                                                                     engine_options(*options),
                                                                     static_cast<RangeEquityMode>(mode), dead_mask));
    });
}

// Unlike the split and merge-blocks calls, this one takes no mode. The c-th sums entry returned by
// the engine fills index c of out_sum, out_sum_sq and out_trials.
int32_t range_chunk_sums_call(std::string_view fn, ruvok_range_t hero, ruvok_range_t villain,
                              const ruvok_sim_options_t* options, uint64_t board_mask, int64_t first_chunk,
                              int64_t last_chunk, double* out_sum, double* out_sum_sq, uint64_t* out_trials,
                              uint64_t dead_mask) noexcept {
    if (hero == nullptr || villain == nullptr) return null_argument(fn, "ranges");
    if (options == nullptr) return null_argument(fn, "options");
    if (out_sum == nullptr || out_sum_sq == nullptr || out_trials == nullptr) return null_argument(fn, "output arrays");
    if (!chunk_range_fits(first_chunk, last_chunk)) return bad_chunk_range(fn);
    return guarded_call([&] {
        const std::vector<ScoreSums> sums =
            range_equity_chunk_sums(hero->range, villain->range, board_mask, engine_options(*options),
                                    static_cast<std::size_t>(first_chunk), static_cast<std::size_t>(last_chunk),
                                    dead_mask);
        for (std::size_t c = 0; c < sums.size(); ++c) {
            out_sum[c] = sums[c].sum;
            out_sum_sq[c] = sums[c].sum_sq;
            out_trials[c] = sums[c].trials;
        }
    });
}

// Mirrors range_split_chunks_call, but counts the per-combo blocks that the block-figures calls
// then walk through.
int32_t split_blocks_call(std::string_view fn, ruvok_range_t hero, ruvok_range_t villain,
                          const ruvok_sim_options_t* options, int32_t mode, uint64_t board_mask, int64_t* out_blocks,
                          uint64_t dead_mask) noexcept {
    if (hero == nullptr || villain == nullptr) return null_argument(fn, "ranges");
    if (options == nullptr) return null_argument(fn, "options");
    if (mode != 0 && mode != 1) return argument_error(fn, "unknown mode");
    if (out_blocks == nullptr) return null_argument(fn, "out_blocks");
    return guarded_call([&] {
        *out_blocks = static_cast<int64_t>(per_combo_split_blocks(hero->range, villain->range, board_mask,
                                                                  engine_options(*options),
                                                                  static_cast<RangeEquityMode>(mode), dead_mask));
    });
}

// Rebuilds ComboBlocks from flat arrays. sums and weights hold every block's per-combo values back
// to back, while equity_sums and weight_sums hold one value per block. With block_combos {2, 3},
// block 0 takes sums[0..2) and block 1 takes sums[2..5), so sums and weights must each hold at
// least 5 entries.
int32_t merge_blocks_call(std::string_view fn, ruvok_range_equity_result_t* out_result, ruvok_range_t hero,
                          ruvok_range_t villain, const ruvok_sim_options_t* options, int32_t mode, uint64_t board_mask,
                          int64_t num_blocks, const int32_t* block_combos, const double* sums, const double* weights,
                          const double* equity_sums, const double* weight_sums, uint64_t dead_mask) noexcept {
    if (out_result == nullptr) return null_argument(fn, "out_result");
    *out_result = nullptr;
    if (hero == nullptr || villain == nullptr) return null_argument(fn, "ranges");
    if (options == nullptr) return null_argument(fn, "options");
    if (mode != 0 && mode != 1) return argument_error(fn, "unknown mode");
    // At least one block is required, so a count of 0 or below is refused before any array is
    // read.
    if (num_blocks < 1) return argument_error(fn, "num_blocks must be at least 1");
    if (block_combos == nullptr || sums == nullptr || weights == nullptr || equity_sums == nullptr ||
        weight_sums == nullptr) {
        return null_argument(fn, "input arrays");
    }
    return guarded_call([&] {
        std::vector<ComboBlock> blocks(static_cast<std::size_t>(num_blocks));
        std::size_t at = 0;
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            // This check sits inside the guarded lambda because it needs the per-block loop. The
            // throw abandons the call before any result handle exists, so *out_result stays null.
            if (block_combos[b] < 0)
                throw std::invalid_argument("ruvok_range_equity_merge_blocks: negative combo count");
            const auto combos = static_cast<std::size_t>(block_combos[b]);
            // at counts the combos of all earlier blocks, so each block copies the next combos
            // entries from the shared offset.
            blocks[b].sum.assign(sums + at, sums + at + combos);
            blocks[b].weight.assign(weights + at, weights + at + combos);
            blocks[b].equity_sum = equity_sums[b];
            blocks[b].weight_sum = weight_sums[b];
            at += combos;
        }
        // Ownership passes to the caller through release.
        auto handle = std::make_unique<ruvok_range_equity_result>();
        // The ranges, board, options, mode and dead_mask are passed again alongside the rebuilt
        // blocks.
        handle->result = merge_per_combo_blocks(hero->range, villain->range, board_mask, engine_options(*options),
                                                static_cast<RangeEquityMode>(mode), blocks, dead_mask);
        *out_result = handle.release();
    });
}

}  // namespace

extern "C" {

// Counts chunks for a hand-versus-hand equity run with no dead cards.
int32_t ruvok_equity_split_chunks(const ruvok_sim_options_t* options, int32_t num_players, const uint64_t* hole_masks,
                                  int32_t game, uint64_t board_mask, int64_t* out_chunks) {
    return equity_split_chunks_call("ruvok_equity_split_chunks", options, num_players, hole_masks, game, board_mask,
                                    out_chunks, 0);
}

// Takes dead_mask ahead of out_chunks in its parameter list, unlike the internal helper's order.
int32_t ruvok_equity_split_chunks_dead(const ruvok_sim_options_t* options, int32_t num_players,
                                       const uint64_t* hole_masks, int32_t game, uint64_t board_mask,
                                       uint64_t dead_mask, int64_t* out_chunks) {
    return equity_split_chunks_call("ruvok_equity_split_chunks_dead", options, num_players, hole_masks, game,
                                    board_mask, out_chunks, dead_mask);
}

// Fills tallies for chunks [first_chunk, last_chunk) with no dead cards.
int32_t ruvok_equity_chunk_tallies(const ruvok_sim_options_t* options, int32_t num_players, const uint64_t* hole_masks,
                                   int32_t game, uint64_t board_mask, int64_t first_chunk, int64_t last_chunk,
                                   uint64_t* out_wins, double* out_equity_sum, double* out_equity_sq_sum,
                                   uint64_t* out_ties, uint64_t* out_trials) {
    return equity_chunk_tallies_call("ruvok_equity_chunk_tallies", options, num_players, hole_masks, game, board_mask,
                                     first_chunk, last_chunk, out_wins, out_equity_sum, out_equity_sq_sum, out_ties,
                                     out_trials, 0);
}

// Like ruvok_equity_chunk_tallies, but with dead_mask placed before the chunk bounds.
int32_t ruvok_equity_chunk_tallies_dead(const ruvok_sim_options_t* options, int32_t num_players,
                                        const uint64_t* hole_masks, int32_t game, uint64_t board_mask,
                                        uint64_t dead_mask, int64_t first_chunk, int64_t last_chunk, uint64_t* out_wins,
                                        double* out_equity_sum, double* out_equity_sq_sum, uint64_t* out_ties,
                                        uint64_t* out_trials) {
    return equity_chunk_tallies_call("ruvok_equity_chunk_tallies_dead", options, num_players, hole_masks, game,
                                     board_mask, first_chunk, last_chunk, out_wins, out_equity_sum, out_equity_sq_sum,
                                     out_ties, out_trials, dead_mask);
}

// Reads arrays in the same chunk-major layout that the chunk-tallies calls write, then combines
// them. It needs no options or hands, only num_players and game, which must be 0 or 1.
int32_t ruvok_equity_merge_chunks(int32_t num_players, int32_t game, int64_t num_chunks, const uint64_t* wins,
                                  const double* equity_sum, const double* equity_sq_sum, const uint64_t* ties,
                                  const uint64_t* trials, double* out_winrate, double* out_equity,
                                  double* out_std_error, int32_t players_capacity,
                                  ruvok_equity_summary_t* out_summary) {
    constexpr std::string_view fn = "ruvok_equity_merge_chunks";
    if (num_players < 1) return argument_error(fn, "num_players must be at least 1");
    if (game != 0 && game != 1) return argument_error(fn, "unknown game");
    if (num_chunks < 1) return argument_error(fn, "num_chunks must be at least 1");
    if (wins == nullptr || equity_sum == nullptr || equity_sq_sum == nullptr || ties == nullptr || trials == nullptr) {
        return null_argument(fn, "input arrays");
    }
    // The capacity only matters when a per-player output is requested. With 4 players and a
    // capacity of 2, passing out_equity fails, while passing null for all three skips the check.
    const bool any_output = out_winrate != nullptr || out_equity != nullptr || out_std_error != nullptr;
    if (any_output && players_capacity < num_players)
        return argument_error(fn, "players_capacity must be >= num_players");
    return guarded_call([&] {
        const auto players = static_cast<std::size_t>(num_players);
        // Each chunk is built with EquityTally(players), so its per-seat vectors are sized before
        // the loop writes them by index.
        std::vector<EquityTally> chunks(static_cast<std::size_t>(num_chunks), EquityTally(players));
        for (std::size_t c = 0; c < chunks.size(); ++c) {
            for (std::size_t seat = 0; seat < players; ++seat) {
                chunks[c].wins[seat] = wins[c * players + seat];
                chunks[c].equity_sum[seat] = equity_sum[c * players + seat];
                chunks[c].equity_sq_sum[seat] = equity_sq_sum[c * players + seat];
            }
            chunks[c].ties = ties[c];
            chunks[c].trials = trials[c];
        }
        // The game value was restricted to 0 or 1 above, before this cast to GameType.
        const EquityResult result = merge_equity_chunks(chunks, static_cast<GameType>(game));
        write_equity_result(result, out_winrate, out_equity, out_std_error, players_capacity, out_summary);
    });
}

// Counts range-versus-range chunks for the given mode, with no dead cards.
int32_t ruvok_range_equity_split_chunks(ruvok_range_t hero, ruvok_range_t villain, const ruvok_sim_options_t* options,
                                        int32_t mode, uint64_t board_mask, int64_t* out_chunks) {
    return range_split_chunks_call("ruvok_range_equity_split_chunks", hero, villain, options, mode, board_mask,
                                   out_chunks, 0);
}

// Dead-card variant; dead_mask comes before out_chunks.
int32_t ruvok_range_equity_split_chunks_dead(ruvok_range_t hero, ruvok_range_t villain,
                                             const ruvok_sim_options_t* options, int32_t mode, uint64_t board_mask,
                                             uint64_t dead_mask, int64_t* out_chunks) {
    return range_split_chunks_call("ruvok_range_equity_split_chunks_dead", hero, villain, options, mode, board_mask,
                                   out_chunks, dead_mask);
}

// Produces one sum, sum_sq and trials triple per chunk in [first_chunk, last_chunk), with no dead
// cards.
int32_t ruvok_range_equity_chunk_sums(ruvok_range_t hero, ruvok_range_t villain, const ruvok_sim_options_t* options,
                                      uint64_t board_mask, int64_t first_chunk, int64_t last_chunk, double* out_sum,
                                      double* out_sum_sq, uint64_t* out_trials) {
    return range_chunk_sums_call("ruvok_range_equity_chunk_sums", hero, villain, options, board_mask, first_chunk,
                                 last_chunk, out_sum, out_sum_sq, out_trials, 0);
}

// Dead-card variant; dead_mask comes before the chunk bounds.
int32_t ruvok_range_equity_chunk_sums_dead(ruvok_range_t hero, ruvok_range_t villain,
                                           const ruvok_sim_options_t* options, uint64_t board_mask, uint64_t dead_mask,
                                           int64_t first_chunk, int64_t last_chunk, double* out_sum, double* out_sum_sq,
                                           uint64_t* out_trials) {
    return range_chunk_sums_call("ruvok_range_equity_chunk_sums_dead", hero, villain, options, board_mask, first_chunk,
                                 last_chunk, out_sum, out_sum_sq, out_trials, dead_mask);
}

// Combines the per-chunk triples that the chunk-sums calls write. It needs no ranges or options,
// and each array holds num_chunks entries.
int32_t ruvok_range_equity_merge_chunks(ruvok_range_equity_result_t* out_result, int64_t num_chunks, const double* sum,
                                        const double* sum_sq, const uint64_t* trials) {
    constexpr std::string_view fn = "ruvok_range_equity_merge_chunks";
    if (out_result == nullptr) return null_argument(fn, "out_result");
    *out_result = nullptr;
    if (num_chunks < 1) return argument_error(fn, "num_chunks must be at least 1");
    if (sum == nullptr || sum_sq == nullptr || trials == nullptr) return null_argument(fn, "input arrays");
    return guarded_call([&] {
        std::vector<ScoreSums> chunks(static_cast<std::size_t>(num_chunks));
        // The brace list fills ScoreSums in the order sum, sum_sq, trials.
        for (std::size_t c = 0; c < chunks.size(); ++c) chunks[c] = {sum[c], sum_sq[c], trials[c]};
        auto handle = std::make_unique<ruvok_range_equity_result>();
        handle->result = merge_range_equity_chunks(chunks);
        *out_result = handle.release();
    });
}

// Counts per-combo blocks for the given mode, with no dead cards.
int32_t ruvok_range_equity_split_blocks(ruvok_range_t hero, ruvok_range_t villain, const ruvok_sim_options_t* options,
                                        int32_t mode, uint64_t board_mask, int64_t* out_blocks) {
    return split_blocks_call("ruvok_range_equity_split_blocks", hero, villain, options, mode, board_mask, out_blocks,
                             0);
}

// Dead-card variant; dead_mask comes before out_blocks.
int32_t ruvok_range_equity_split_blocks_dead(ruvok_range_t hero, ruvok_range_t villain,
                                             const ruvok_sim_options_t* options, int32_t mode, uint64_t board_mask,
                                             uint64_t dead_mask, int64_t* out_blocks) {
    return split_blocks_call("ruvok_range_equity_split_blocks_dead", hero, villain, options, mode, board_mask,
                             out_blocks, dead_mask);
}

// Always uses CacheLimit::Refuse and no dead cards; use the _with_limit variant to pick another
// limit.
int32_t ruvok_range_equity_block_figures(ruvok_combo_blocks_t* out_blocks, ruvok_range_t hero, ruvok_range_t villain,
                                         const ruvok_sim_options_t* options, uint64_t board_mask, int64_t first_block,
                                         int64_t last_block) {
    return block_figures_call("ruvok_range_equity_block_figures", out_blocks, hero, villain, options, board_mask,
                              first_block, last_block, CacheLimit::Refuse);
}

// Lets the caller pick cache_limit as 0 or 1, with no dead cards.
int32_t ruvok_range_equity_block_figures_with_limit(ruvok_combo_blocks_t* out_blocks, ruvok_range_t hero,
                                                    ruvok_range_t villain, const ruvok_sim_options_t* options,
                                                    uint64_t board_mask, int64_t first_block, int64_t last_block,
                                                    int32_t cache_limit) {
    return limited_block_figures_call("ruvok_range_equity_block_figures_with_limit", out_blocks, hero, villain, options,
                                      board_mask, 0, first_block, last_block, cache_limit);
}

// Takes both dead_mask and cache_limit; it has no variant that fixes the limit.
int32_t ruvok_range_equity_block_figures_dead(ruvok_combo_blocks_t* out_blocks, ruvok_range_t hero,
                                              ruvok_range_t villain, const ruvok_sim_options_t* options,
                                              uint64_t board_mask, uint64_t dead_mask, int64_t first_block,
                                              int64_t last_block, int32_t cache_limit) {
    return limited_block_figures_call("ruvok_range_equity_block_figures_dead", out_blocks, hero, villain, options,
                                      board_mask, dead_mask, first_block, last_block, cache_limit);
}

// Reports how many blocks the handle holds, which bounds the index accepted by
// ruvok_combo_block_lines.
int32_t ruvok_combo_blocks_count(ruvok_combo_blocks_t blocks, int64_t* out_count) {
    if (blocks == nullptr) return null_argument("ruvok_combo_blocks_count", "blocks");
    if (out_count == nullptr) return null_argument("ruvok_combo_blocks_count", "out_count");
    *out_count = static_cast<int64_t>(blocks->blocks.size());
    return RUVOK_OK;
}

// Copies one block out of the handle. The index is checked before the output pointers, so a bad
// index reports RUVOK_OUT_OF_RANGE even when outputs are null. The sums and weights lists share
// capacity and the out_total pointer.
int32_t ruvok_combo_block_lines(ruvok_combo_blocks_t blocks, int64_t index, int32_t* out_total, double* out_sums,
                                double* out_weights, int32_t capacity, double* out_equity_sum, double* out_weight_sum) {
    constexpr std::string_view fn = "ruvok_combo_block_lines";
    if (blocks == nullptr) return null_argument(fn, "blocks");
    // The cast to uint64_t is done only after the negative check, so a negative index cannot wrap
    // into a large valid-looking value.
    if (index < 0 || static_cast<uint64_t>(index) >= blocks->blocks.size()) {
        return set_last_error(RUVOK_OUT_OF_RANGE, "ruvok_combo_block_lines: index out of range");
    }
    if (out_total == nullptr) return null_argument(fn, "out_total");
    if (out_equity_sum == nullptr) return null_argument(fn, "out_equity_sum");
    if (out_weight_sum == nullptr) return null_argument(fn, "out_weight_sum");
    const ComboBlock& block = blocks->blocks[static_cast<std::size_t>(index)];
    write_list(std::span<const double>(block.sum), out_total, out_sums, capacity);
    write_list(std::span<const double>(block.weight), out_total, out_weights, capacity);
    *out_equity_sum = block.equity_sum;
    *out_weight_sum = block.weight_sum;
    return RUVOK_OK;
}

// Deleting null does nothing, so passing a null handle is harmless. The handle must not be used
// after this call.
void ruvok_combo_blocks_destroy(ruvok_combo_blocks_t blocks) { delete blocks; }

// Merges caller-held blocks into one range-equity result, with no dead cards.
int32_t ruvok_range_equity_merge_blocks(ruvok_range_equity_result_t* out_result, ruvok_range_t hero,
                                        ruvok_range_t villain, const ruvok_sim_options_t* options, int32_t mode,
                                        uint64_t board_mask, int64_t num_blocks, const int32_t* block_combos,
                                        const double* sums, const double* weights, const double* equity_sums,
                                        const double* weight_sums) {
    return merge_blocks_call("ruvok_range_equity_merge_blocks", out_result, hero, villain, options, mode, board_mask,
                             num_blocks, block_combos, sums, weights, equity_sums, weight_sums, 0);
}

// Dead-card variant; dead_mask comes before num_blocks.
int32_t ruvok_range_equity_merge_blocks_dead(ruvok_range_equity_result_t* out_result, ruvok_range_t hero,
                                             ruvok_range_t villain, const ruvok_sim_options_t* options, int32_t mode,
                                             uint64_t board_mask, uint64_t dead_mask, int64_t num_blocks,
                                             const int32_t* block_combos, const double* sums, const double* weights,
                                             const double* equity_sums, const double* weight_sums) {
    return merge_blocks_call("ruvok_range_equity_merge_blocks_dead", out_result, hero, villain, options, mode,
                             board_mask, num_blocks, block_combos, sums, weights, equity_sums, weight_sums, dead_mask);
}

}  // extern "C"
