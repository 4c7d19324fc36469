/*
 * Computes the cells of EvaluationCache: packed hand values, one row per combo and one column per
 * board, 0 where combo and board share a card. The constructor checks the size, advises large
 * pages, zero-fills, and splits the work over threads by rows or by columns. fill_block refills a
 * reused block on the calling thread, summing each Hold'em board once, and copy_columns gathers
 * columns from a full cache. PLO cells go through fill_plo_cells, which evaluates each hole pair
 * once per board. Progress is reported in units of evaluation_cache_work, and a requested stop
 * makes the fillers return early.
 */
#include "engine/equity/matchups/evaluation_cache.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "engine/eval/evaluator.h"
#include "engine/eval/plo.h"
#include "engine/workers/chunks.h"
#include "engine/workers/thread_counts.h"

namespace ruvok {
namespace {

// Used only to print sizes in megabytes.
constexpr std::uint64_t BYTES_PER_MB = 1048576;
// A PLO cell costs about 60 five-card evaluations, a Hold'em cell one.
constexpr std::uint64_t PLO_CELL_COST = 60;

// A half-open range [begin, end) of rows or columns.
struct Span {
    std::size_t begin;
    std::size_t end;
};

// A PLO hand's value is the best of its hole pairs' values, and the pairs
// recur across the combos of a range: each pair is evaluated once per board,
// when a combo first needs it.
void fill_plo_cells(PackedHandValue* cells, std::span<const CardMask> combos, std::span<const CardMask> boards,
                    Span rows, Span columns, Observer* observer) noexcept {
    // The full board count, so cells[r * width + j] addresses the right cell even when columns is
    // a sub-range.
    const std::size_t width = boards.size();
    constexpr std::size_t PAIR_KEYS = std::size_t{CARD_COUNT} * CARD_COUNT;
    std::array<PackedHandValue, PAIR_KEYS> pair_value{};
    // Storing column + 1 means the initial 0 never matches a real board, so a stale value from
    // another board is never reused.
    std::array<std::size_t, PAIR_KEYS> pair_board{};  // column + 1 of the board the value is for
    for (std::size_t j = columns.begin; j < columns.end; ++j) {
        // Checked once per board; cells of later boards keep what they held.
        if (stop_requested(observer)) return;
        const CardMask board = boards[j];
        BoardTriples triples{};
        // The board's triples are found once and shared by every pair of every combo.
        const int count = board_triples(board, triples);
        for (std::size_t r = rows.begin; r < rows.end; ++r) {
            // Touching combos keep the 0 their callers wrote before this runs.
            if ((combos[r] & board) != 0) continue;
            // The four lowest cards, as the evaluator takes them.
            std::array<int, 4> ids{};
            int n = 0;
            // countr_zero on a shrinking mask yields card ids in ascending order, at most four of
            // them.
            for (CardMask rest = combos[r] & FULL_DECK_MASK; rest != 0 && n < 4; rest &= rest - 1) {
                ids[static_cast<std::size_t>(n++)] = std::countr_zero(rest);
            }
            PackedHandValue best = 0;
            // Pairs with a below b from ascending ids have low below high, so each pair has one
            // key, e.g. cards 3 and 17 give 3 * CARD_COUNT + 17.
            for (int a = 0; a < n; ++a) {
                for (int b = a + 1; b < n; ++b) {
                    const auto low = static_cast<std::size_t>(ids[static_cast<std::size_t>(a)]);
                    const auto high = static_cast<std::size_t>(ids[static_cast<std::size_t>(b)]);
                    const std::size_t key = low * CARD_COUNT + high;
                    if (pair_board[key] != j + 1) {
                        pair_value[key] =
                            best_plo_value_for_triples((CardMask{1} << low) | (CardMask{1} << high), triples, count);
                        pair_board[key] = j + 1;
                    }
                    best = std::max(best, pair_value[key]);
                }
            }
            cells[r * width + j] = best;
        }
        // Progress per board: PLO work for each row in the range.
        add_done(observer, evaluation_cache_work(rows.end - rows.begin, GameType::Plo));
    }
}

// Fills the cells of the given combos on the given boards; the caller hands
// disjoint rectangles to different threads.
// Returns early, leaving cells unset, when a stop is requested.
void fill_cells(PackedHandValue* cells, std::span<const CardMask> combos, std::span<const CardMask> boards,
                GameType game, Span rows, Span columns, Observer* observer) noexcept {
    const std::size_t width = boards.size();
    if (game == GameType::Plo) {
        fill_plo_cells(cells, combos, boards, rows, columns, observer);
        return;
    }
    // Hold'em goes row by row, checking for a stop before each combo.
    for (std::size_t r = rows.begin; r < rows.end; ++r) {
        if (stop_requested(observer)) return;
        const CardMask combo = combos[r];
        PackedHandValue* row = cells + r * width;
        for (std::size_t j = columns.begin; j < columns.end; ++j) {
            // Touching cells are skipped and stay 0 from the constructor's zero fill.
            if ((combo & boards[j]) == 0) row[j] = evaluate_mask_unchecked(combo | boards[j]);
        }
        add_done(observer, evaluation_cache_work(columns.end - columns.begin, GameType::Holdem));
    }
}

// The Hold'em cells of every combo on boards, the boards already summed.
void fill_holdem_block(PackedHandValue* cells, std::span<const CardMask> combos, std::span<const CardMask> boards,
                       std::span<const PartialHand> board_parts, Observer* observer) noexcept {
    const std::size_t width = boards.size();
    for (std::size_t r = 0; r < combos.size(); ++r) {
        if (stop_requested(observer)) return;
        const CardMask combo = combos[r];
        PartialHand hole;
        hole.add_mask(combo);
        PackedHandValue* row = cells + r * width;
        for (std::size_t j = 0; j < width; ++j) {
            // Touching cells are written 0 here, since a reused block may hold values from the
            // previous block.
            row[j] = (combo & boards[j]) == 0 ? (board_parts[j] + hole).value() : 0;
        }
        add_done(observer, evaluation_cache_work(width, GameType::Holdem));
    }
}

// Readers walk down the columns, a row apart each step; with small pages
// nearly every step would need a new address translation.
void ask_for_large_pages(void* data, std::size_t bytes) noexcept {
#if defined(__linux__)
    // Only whole pages inside the buffer are advised: begin rounds up, end rounds down. With
    // 4096-byte pages, data at 5000 and 10000 bytes, that is [8192, 12288), one page.
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) / page * page;
    // Only advice: where the system declines, the cache works as before.
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

}  // namespace

// Four-byte cells; requests at or under the limit return without a message.
void check_evaluation_cache_size(std::uint64_t cells, GameType game) {
    const std::uint64_t bytes = cells * sizeof(PackedHandValue);
    if (bytes <= EVALUATION_CACHE_LIMIT_BYTES) return;
    // The size in whole megabytes, rounded down.
    std::string size = "~";
    size += std::to_string(bytes / BYTES_PER_MB);
    size += " MB of evaluation cache (limit ";
    size += std::to_string(EVALUATION_CACHE_LIMIT_BYTES / BYTES_PER_MB);
    size += " MB). ";
    if (game == GameType::Plo) {
        throw std::runtime_error(
            "calculate_range_equity: this PLO range-vs-range request would allocate " + size +
            "PLO hands are 4 cards, so a range expands into far more combos than the Hold'em equivalent and the "
            "per-combo engine does not scale to wide PLO ranges. Use RangeEquityMode::AggregateOnly with "
            "SimulationOptions::mc_seeded(iterations, seed), or narrow the range / fix more board cards.");
    }
    throw std::runtime_error("calculate_range_equity: would allocate " + size +
                             "Reduce SimulationOptions::iterations or narrow the range / fix more board cards.");
}

std::uint64_t evaluation_cache_work(std::uint64_t cells, GameType game) noexcept {
    // PLO cells weigh PLO_CELL_COST each, so 1000 PLO cells count as 60000 units.
    return cells * (game == GameType::Plo ? PLO_CELL_COST : 1);
}

EvaluationCache::EvaluationCache(std::span<const CardMask> combos, std::span<const CardMask> boards, GameType game,
                                 std::int32_t requested_threads, Observer* observer)
    : boards_(boards.size()) {
    const std::uint64_t cells = static_cast<std::uint64_t>(combos.size()) * boards.size();
    check_evaluation_cache_size(cells, game);
    // Reserving before advising lets the advice reach the pages before the zero fill touches them;
    // the zeros are the value of touching cells.
    cells_.reserve(static_cast<std::size_t>(cells));
    ask_for_large_pages(cells_.data(), cells_.capacity() * sizeof(PackedHandValue));
    cells_.assign(static_cast<std::size_t>(cells), 0);

    const std::size_t threads = stage_thread_count(requested_threads, evaluation_cache_work(cells, game));
    // Split the boards when there are more threads than combos to go round.
    const bool split_boards = threads > combos.size();
    const std::size_t dimension = split_boards ? boards.size() : combos.size();
    const std::size_t workers = std::min(threads, dimension);
    const Span all_rows{0, combos.size()};
    const Span all_columns{0, boards.size()};
    if (workers <= 1) {
        fill_cells(cells_.data(), combos, boards, game, all_rows, all_columns, observer);
        stop_if_requested(observer);
        return;
    }
    // Ceiling divisions: 10 rows over 4 workers give span 3 and 4 tasks, [0,3), [3,6), [6,9) and
    // [9,10).
    const std::size_t span = (dimension + workers - 1) / workers;
    const std::size_t tasks = (dimension + span - 1) / span;
    PackedHandValue* cells_data = cells_.data();
    run_chunks(
        tasks, workers,
        [&](std::size_t task) {
            const Span part{task * span, std::min((task + 1) * span, dimension)};
            // Each task owns a disjoint rectangle, all rows by a part of the columns or a part of
            // the rows by all columns, so tasks never write the same cell.
            fill_cells(cells_data, combos, boards, game, split_boards ? all_rows : part,
                       split_boards ? part : all_columns, observer);
            return true;
        },
        observer);
    // A task cut short by a stop still returned.
    stop_if_requested(observer);
}

void EvaluationCache::fill_block(std::span<const CardMask> combos, std::span<const CardMask> boards, GameType game,
                                 Observer* observer) {
    boards_ = boards.size();
    // resize keeps the capacity, so later blocks of no more cells allocate nothing.
    cells_.resize(combos.size() * boards_);
    if (game == GameType::Plo) {
        // Zeroed first because fill_plo_cells skips touching cells and the memory may hold the
        // last block's values.
        std::fill(cells_.begin(), cells_.end(), PackedHandValue{0});
        fill_plo_cells(cells_.data(), combos, boards, {0, combos.size()}, {0, boards_}, observer);
        return;
    }
    board_parts_.resize(boards_);
    // Each board is summed once here instead of once per combo.
    for (std::size_t j = 0; j < boards_; ++j) {
        board_parts_[j] = PartialHand{};
        board_parts_[j].add_mask(boards[j]);
    }
    fill_holdem_block(cells_.data(), combos, boards, board_parts_, observer);
}

void EvaluationCache::copy_columns(const EvaluationCache& every_board, std::span<const std::uint32_t> columns) {
    // Rows follow from the cell count; a cache with no boards gives 0 rows and no division by
    // zero.
    const std::size_t rows = every_board.boards_ == 0 ? 0 : every_board.cells_.size() / every_board.boards_;
    boards_ = columns.size();
    cells_.resize(rows * boards_);
    for (std::size_t r = 0; r < rows; ++r) {
        const std::span<const PackedHandValue> row = every_board.row(r);
        // columns[k] indexes the full cache's board order; the copy is in the order given.
        for (std::size_t k = 0; k < boards_; ++k) cells_[r * boards_ + k] = row[columns[k]];
    }
}

}  // namespace ruvok
