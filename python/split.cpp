// split submodule: one seeded Monte Carlo calculation cut into chunk ranges
// (parts), each run anywhere and pickled back, and the merge of all parts
// into the result the whole calculation gives, bit for bit.

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "python/bindings.h"
#include "python/calls_in_flight.h"
#include "python/equity_results.h"
#include "python/errors.h"
#include "python/range_object.h"
#include "waist/ruvok.h"

namespace ruvok_py {
namespace {

// What identifies one calculation, so that parts of different ones never merge.
struct EquityQuestion {
    std::vector<std::uint64_t> hole_masks;
    std::uint64_t board_mask = 0;
    std::int32_t game = 0;
    std::int32_t iterations = 0;
    std::uint64_t seed = 0;
    // Set from a fresh split query when each part is made, so parts of one run agree on it;
    // in_order compares it with where the last part ends, and check_parts uses it as the bound for
    // each part's range.
    std::int64_t pieces = 0;  // chunks of the run
    std::uint64_t dead_mask = 0;

    // The defaulted comparison checks every field, including each hole mask in order, so in_order
    // treats two parts as one calculation only when all of these fields match.
    bool operator==(const EquityQuestion&) const = default;
};

// The counts of chunks [first_chunk, last_chunk) of a fixed-hands run: per
// chunk, seat by seat for the per-seat figures.
struct EquityPart {
    EquityQuestion question;
    // check_parts requires 0 <= first < last <= question.pieces before any array is read.
    std::int64_t first = 0;  // chunk range [first, last)
    std::int64_t last = 0;
    // Holds (last - first) × seats entries, as check_lengths requires; equity_sum and
    // equity_sq_sum have the same length.
    std::vector<std::uint64_t> wins;
    std::vector<double> equity_sum;
    std::vector<double> equity_sq_sum;
    // One entry per chunk of the range; trials has the same length.
    std::vector<std::uint64_t> ties;
    std::vector<std::uint64_t> trials;
};

// Shared by the aggregate-only and per-combo range runs; the hero and villain ranges are not among
// its fields, so merge_range_equity_blocks takes them again and checks the options against this.
struct RangeQuestion {
    std::int32_t iterations = 0;
    std::uint64_t seed = 0;
    std::uint64_t board_mask = 0;
    // Counts chunks for RangeEquityPart and blocks for RangeBlocksPart; each is set from its own
    // split query when the part is made.
    std::int64_t pieces = 0;  // chunks or blocks of the run
    std::uint64_t dead_mask = 0;

    // Used by in_order to match parts with each other, and by merge_range_equity_blocks to match
    // the front part against the caller's options, board and dead mask.
    bool operator==(const RangeQuestion&) const = default;
};

// The sums of chunks [first_chunk, last_chunk) of an aggregate-only range run.
struct RangeEquityPart {
    RangeQuestion question;
    std::int64_t first = 0;  // chunk range [first, last)
    std::int64_t last = 0;
    // One entry per chunk in the range, as do sum_sq and trials.
    std::vector<double> sum;
    std::vector<double> sum_sq;
    std::vector<std::uint64_t> trials;
};

// The figures of blocks [first, last) of a per-combo range run: combos per
// block, their sums and weights block after block, and each block's totals.
struct RangeBlocksPart {
    RangeQuestion question;
    std::int64_t first = 0;
    std::int64_t last = 0;
    // One combo count per block; check_lengths rejects a negative count and requires sums and
    // weights to hold the total over all blocks.
    std::vector<std::int32_t> combos;
    std::vector<double> sums;
    std::vector<double> weights;
    // One entry per block, as does weight_sums.
    std::vector<double> equity_sums;
    std::vector<double> weight_sums;
};

// What identifies one multiway range run; its seats are checked by their
// count, as a range run's are not kept in its parts.
struct MultiwayQuestion {
    // The number of ranges the part was made from; check_lengths clamps a negative value to zero
    // before sizing the arrays with it.
    std::int32_t seats = 0;
    // merge_multiway_range_equity passes 1 to the waist's merge when this is zero and 0 otherwise.
    std::int32_t iterations = 0;
    std::uint64_t seed = 0;
    std::uint64_t board_mask = 0;
    std::uint64_t dead_mask = 0;
    std::int64_t pieces = 0;  // units of an exact run, chunks of a seeded one

    bool operator==(const MultiwayQuestion&) const = default;
};

// The counts of pieces [first, last) of a multiway range run, piece after
// piece: alone per seat, shared per sharers and seat, weight and deals.
struct MultiwayPart {
    MultiwayQuestion question;
    std::int64_t first = 0;
    std::int64_t last = 0;
    // Holds seats entries per piece.
    std::vector<double> alone;
    // Holds (seats + 1) × seats entries per piece; with 3 seats that is 12 per piece.
    std::vector<double> shared;
    // One entry per piece, as does deals.
    std::vector<double> weight;
    std::vector<std::uint64_t> deals;
};

}  // namespace
}  // namespace ruvok_py

RUVOK_REFUSE_UNINITIALISED(ruvok_py::MultiwayPart);
RUVOK_REFUSE_UNINITIALISED(ruvok_py::EquityPart);
RUVOK_REFUSE_UNINITIALISED(ruvok_py::RangeEquityPart);
RUVOK_REFUSE_UNINITIALISED(ruvok_py::RangeBlocksPart);

namespace ruvok_py {
namespace {

struct CombosBlocksDeleter {
    // Destroys the block figures handle when the owning pointer goes out of scope, so it is
    // released whether or not reading the blocks succeeds.
    void operator()(ruvok_combo_blocks* blocks) const noexcept { ruvok_combo_blocks_destroy(blocks); }
};
using CombosBlocksHandle = std::unique_ptr<ruvok_combo_blocks, CombosBlocksDeleter>;

// Maps Plo to 1 and every other game to 0; this integer is what the waist calls take and what
// EquityQuestion keeps.
std::int32_t game_code(PyGame game) noexcept { return game == PyGame::Plo ? 1 : 0; }

// Asks the waist how many chunks this fixed-hands run splits into; parts must then cover [0,
// chunks) between them. A non-zero status is raised through check_status.
std::int64_t equity_chunks(const std::vector<std::uint64_t>& hole_masks, std::uint64_t board_mask,
                           const PySimOptions& options, PyGame game, std::uint64_t dead) {
    const ruvok_sim_options_t waist = waist_options(options);
    std::int64_t chunks = 0;
    check_status(ruvok_equity_split_chunks_dead(&waist, static_cast<std::int32_t>(hole_masks.size()), hole_masks.data(),
                                                game_code(game), board_mask, dead, &chunks));
    return chunks;
}

// Entries per output array for chunks [first, last) of a run of `chunks`.
// The buffers are sized only for a range the run holds: the waist refuses
// any other range before writing, with the message that names it, so a
// single entry stands in then.
std::size_t buffer_chunks(std::int64_t first, std::int64_t last, std::int64_t chunks) noexcept {
    // With 8 chunks, [2, 5) gives 3 entries; [5, 5), [-1, 2) or [6, 9) each give 1, and the
    // waist's refusal is then what gets raised.
    return first >= 0 && first < last && last <= chunks ? static_cast<std::size_t>(last - first) : 1;
}

// Builds one part: records the question, sizes the output buffers for the range, runs the waist
// tallies with the GIL released, then raises on a failing status.
EquityPart equity_part(const std::vector<std::uint64_t>& hole_masks, std::uint64_t board_mask,
                       const PySimOptions& options, std::int64_t first_chunk, std::int64_t last_chunk, PyGame game,
                       std::uint64_t dead) {
    const ruvok_sim_options_t waist = waist_options(options);
    EquityPart part;
    // Brace order follows EquityQuestion's fields: hole masks, board, game, iterations, seed,
    // chunk count, dead mask.
    part.question = {hole_masks,
                     board_mask,
                     game_code(game),
                     waist.iterations,
                     waist.seed,
                     equity_chunks(hole_masks, board_mask, options, game, dead),
                     dead};
    part.first = first_chunk;
    part.last = last_chunk;
    const auto players = static_cast<std::int32_t>(hole_masks.size());
    const std::size_t count = buffer_chunks(first_chunk, last_chunk, part.question.pieces);
    // seats entries per chunk: 3 chunks of 2 seats give 6 entries here and in the next two arrays.
    part.wins.resize(count * hole_masks.size());
    part.equity_sum.resize(count * hole_masks.size());
    part.equity_sq_sum.resize(count * hole_masks.size());
    // ties and trials have one entry per chunk.
    part.ties.resize(count);
    part.trials.resize(count);
    std::int32_t status = 0;
    {
        // The release lasts only for this block, so the GIL is held again by the time check_status
        // runs below.
        const CallInFlight in_flight;
        py::gil_scoped_release release;
        status =
            ruvok_equity_chunk_tallies_dead(&waist, players, hole_masks.data(), part.question.game, board_mask, dead,
                                            first_chunk, last_chunk, part.wins.data(), part.equity_sum.data(),
                                            part.equity_sq_sum.data(), part.ties.data(), part.trials.data());
    }
    // Raised only after the scope above has ended, so the part is returned only when the waist
    // reported success.
    check_status(status);
    return part;
}

// Parts come back from other processes, so nothing in one is read before
// its lengths are checked against what it declares.
[[noreturn]] void bad_part(const char* function, std::size_t index, const std::string& what) {
    // A part at index 2 passed to merge_equity gives messages such as "merge_equity: parts[2] is
    // None".
    raise_value_error(std::string(function) + ": parts[" + std::to_string(index) + "] " + what);
}

// Whether `size` entries are `count` runs of `per_piece` entries each (checked without overflow).
bool holds(std::size_t size, std::int64_t count, std::size_t per_piece) noexcept {
    // A zero per-piece width matches only an empty array, whatever the count, and keeps the
    // division below from dividing by zero.
    if (per_piece == 0) return size == 0;
    // Dividing instead of multiplying avoids overflow on a large declared count: 6 entries of
    // width 2 match a count of 3, while 7 entries match none.
    return size % per_piece == 0 && size / per_piece == static_cast<std::uint64_t>(count);
}

// One array to check: its name for the error message and its current length.
struct Array {
    const char* name;
    std::size_t size;
};

// Checks that each array holds `count` runs of `per_piece` entries, as `declared` says.
void check_arrays(const char* function, std::size_t index, const std::string& declared,
                  std::initializer_list<Array> arrays, std::int64_t count, std::size_t per_piece) {
    // Stops at the first array whose length does not fit; later arrays in the list are not
    // checked.
    for (const Array& array : arrays) {
        if (!holds(array.size, count, per_piece)) {
            bad_part(function, index,
                     declared + " but its " + array.name + " hold " + std::to_string(array.size) + " entries");
        }
    }
}

// The per-seat arrays must hold seats entries per chunk, and ties and trials one entry per chunk.
void check_lengths(const char* function, std::size_t index, const EquityPart& part) {
    const std::int64_t chunks = part.last - part.first;
    const std::size_t seats = part.question.hole_masks.size();
    check_arrays(function, index,
                 "declares " + std::to_string(chunks) + " chunks of " + std::to_string(seats) + " seats",
                 {{"wins", part.wins.size()},
                  {"equity_sum", part.equity_sum.size()},
                  {"equity_sq_sum", part.equity_sq_sum.size()}},
                 chunks, seats);
    check_arrays(function, index, "declares " + std::to_string(chunks) + " chunks",
                 {{"ties", part.ties.size()}, {"trials", part.trials.size()}}, chunks, 1);
}

void check_lengths(const char* function, std::size_t index, const RangeEquityPart& part) {
    const std::int64_t chunks = part.last - part.first;
    // All three arrays hold one entry per chunk.
    check_arrays(function, index, "declares " + std::to_string(chunks) + " chunks",
                 {{"sum", part.sum.size()}, {"sum_sq", part.sum_sq.size()}, {"trials", part.trials.size()}}, chunks, 1);
}

void check_lengths(const char* function, std::size_t index, const RangeBlocksPart& part) {
    const std::int64_t blocks = part.last - part.first;
    // The per-block arrays are checked first, then the combo counts are summed for the per-combo
    // arrays.
    check_arrays(function, index, "declares " + std::to_string(blocks) + " blocks",
                 {{"combos", part.combos.size()},
                  {"equity_sums", part.equity_sums.size()},
                  {"weight_sums", part.weight_sums.size()}},
                 blocks, 1);
    std::int64_t combos = 0;
    for (const std::int32_t count : part.combos) {
        // Rejected before summing, so a negative count cannot offset a positive one; the int32
        // counts are added in 64 bits.
        if (count < 0) bad_part(function, index, "declares a negative combo count (" + std::to_string(count) + ")");
        combos += count;
    }
    // Counts {3, 0, 2} require sums and weights to hold 5 entries each.
    check_arrays(function, index, "declares " + std::to_string(combos) + " combos",
                 {{"sums", part.sums.size()}, {"weights", part.weights.size()}}, combos, 1);
}

void check_lengths(const char* function, std::size_t index, const MultiwayPart& part) {
    const std::int64_t pieces = part.last - part.first;
    // A negative seat count from a pickle becomes 0, which lets only empty alone and shared arrays
    // pass.
    const auto seats = static_cast<std::size_t>(std::max(part.question.seats, 0));
    check_arrays(function, index,
                 "declares " + std::to_string(pieces) + " pieces of " + std::to_string(seats) + " seats",
                 {{"alone", part.alone.size()}}, pieces, seats);
    // With 3 seats and 2 pieces, shared must hold 2 × 4 × 3 = 24 entries.
    check_arrays(function, index,
                 "declares " + std::to_string(pieces) + " pieces of " + std::to_string(seats) + " seats",
                 {{"shared", part.shared.size()}}, pieces, (seats + 1) * seats);
    check_arrays(function, index, "declares " + std::to_string(pieces) + " pieces",
                 {{"weight", part.weight.size()}, {"deals", part.deals.size()}}, pieces, 1);
}

// Each part checked on its own: a non-empty range of the run it declares,
// and arrays as long as that range makes them.
template <class Part>
void check_parts(const char* function, const char* piece, const std::vector<const Part*>& parts) {
    // Walks the caller's order, so the index in an error message is the position of the part as it
    // was passed.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Part* part = parts[i];
        // The range is checked against the part's own declared total before check_lengths runs, so
        // the lengths are only checked with a positive count.
        if (part->first < 0 || part->last <= part->first || part->last > part->question.pieces) {
            bad_part(function, i,
                     "holds " + std::string(piece) + "s " + std::to_string(part->first) + " to " +
                         std::to_string(part->last) + ", not a non-empty range within the run's " +
                         std::to_string(part->question.pieces) + " " + piece + "s");
        }
        check_lengths(function, i, *part);
    }
}

// The parts in order, checked to be of one calculation, to hold each of its pieces (chunks or blocks) once, and
// each to hold the arrays its range makes.
template <class Part>
std::vector<const Part*> in_order(const char* function, const char* piece, const std::vector<const Part*>& parts) {
    // An empty list is rejected outright, as no part means no question to merge against.
    if (parts.empty()) raise_value_error(std::string(function) + ": no parts to merge");
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // A None in the list arrives as a null pointer and is rejected before any part is
        // dereferenced.
        if (parts[i] == nullptr) bad_part(function, i, "is None");
    }
    std::vector<const Part*> ordered = parts;
    // Sorted by first so the sweep below can check coverage in one pass; the stable sort keeps
    // parts with equal starts in the caller's order.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Part* a, const Part* b) { return a->first < b->first; });
    auto fail = [&](std::int64_t index, const char* what) {
        raise_value_error(std::string(function) + ": the parts do not hold every " + piece + " exactly once (" + piece +
                          " " + std::to_string(index) + " is " + what + ")");
    };
    // The first piece the next part in order must start at.
    std::int64_t next = 0;
    for (const Part* part : ordered) {
        // Every part is compared with the first part after sorting, so a single mismatch anywhere
        // rejects the whole list.
        if (!(part->question == ordered.front()->question)) {
            raise_value_error(std::string(function) + ": the parts come from different calculations");
        }
        // With parts [0, 3) and [5, 8), the second starts past 3, so piece 3 is reported missing;
        // a part starting before next overlaps and is reported as repeated.
        if (part->first != next) fail(next, part->first > next ? "missing" : "repeated");
        next = part->last;
    }
    // After the sweep, next is the end of the last part; with 8 pieces and a last part ending at
    // 6, piece 6 is reported missing.
    if (next != ordered.front()->question.pieces) fail(next, "missing");
    // Runs on the unsorted list so the indices in its messages match the caller's list; coverage
    // has already been confirmed.
    check_parts(function, piece, parts);
    return ordered;
}

template <class T>
void append(std::vector<T>& to, const std::vector<T>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

// Concatenates the checked parts in chunk order, so each array covers every chunk of the run, then
// has the waist reduce them to per-seat win rate, equity and standard error plus a summary.
PyEquityResult merge_equity(const std::vector<const EquityPart*>& parts) {
    const std::vector<const EquityPart*> ordered = in_order("merge_equity", "chunk", parts);
    const EquityQuestion& question = ordered.front()->question;
    // Used only as a set of buffers to append into; its question and range are never set or read.
    EquityPart all;
    for (const EquityPart* part : ordered) {
        append(all.wins, part->wins);
        append(all.equity_sum, part->equity_sum);
        append(all.equity_sq_sum, part->equity_sq_sum);
        append(all.ties, part->ties);
        append(all.trials, part->trials);
    }
    const std::size_t players = question.hole_masks.size();
    const auto seats = static_cast<std::int32_t>(players);
    // One output per seat, as sized by the hole masks the parts agree on.
    std::vector<double> winrate(players), equity(players), std_error(players);
    ruvok_equity_summary_t summary{};
    check_status(ruvok_equity_merge_chunks(seats, question.game, question.pieces, all.wins.data(),
                                           all.equity_sum.data(), all.equity_sq_sum.data(), all.ties.data(),
                                           all.trials.data(), winrate.data(), equity.data(), std_error.data(), seats,
                                           &summary));
    // Built from the per-seat vectors and the summary the waist filled in.
    return equity_result_of(players, winrate, equity, std_error, summary);
}

// Both range split queries and the block merge call this first, so a game mismatch is raised by
// name before any waist call.
void check_same_game(const char* function, const PyRange& hero, const PyRange& villain) {
    if (hero.game() != villain.game()) {
        raise_value_error(std::string(function) + ": hero range is " + game_name(hero.game()) +
                          " but villain range is " + game_name(villain.game()) + "; both ranges must be the same game");
    }
}

// Asks the waist how many chunks a range run of this mode splits into; range_equity_part itself
// always asks in aggregate-only mode.
std::int64_t range_equity_chunks(const PyRange& hero, const PyRange& villain, std::uint64_t board_mask,
                                 const PySimOptions& options, PyRangeEquityMode mode, std::uint64_t dead) {
    check_same_game("range_equity_chunks", hero, villain);
    const ruvok_sim_options_t waist = waist_options(options);
    std::int64_t chunks = 0;
    check_status(ruvok_range_equity_split_chunks_dead(hero.handle(), villain.handle(), &waist,
                                                      static_cast<std::int32_t>(mode), board_mask, dead, &chunks));
    return chunks;
}

// Builds one aggregate-only range part in the same steps as equity_part, with one entry per chunk
// in each array.
RangeEquityPart range_equity_part(const PyRange& hero, const PyRange& villain, std::uint64_t board_mask,
                                  const PySimOptions& options, std::int64_t first_chunk, std::int64_t last_chunk,
                                  std::uint64_t dead) {
    const ruvok_sim_options_t waist = waist_options(options);
    RangeEquityPart part;
    // Brace order follows RangeQuestion's fields: iterations, seed, board, chunk count, dead mask.
    part.question = {waist.iterations, waist.seed, board_mask,
                     range_equity_chunks(hero, villain, board_mask, options, PyRangeEquityMode::AggregateOnly, dead),
                     dead};
    part.first = first_chunk;
    part.last = last_chunk;
    const std::size_t count = buffer_chunks(first_chunk, last_chunk, part.question.pieces);
    part.sum.resize(count);
    part.sum_sq.resize(count);
    part.trials.resize(count);
    std::int32_t status = 0;
    {
        const CallInFlight in_flight;
        py::gil_scoped_release release;
        status =
            ruvok_range_equity_chunk_sums_dead(hero.handle(), villain.handle(), &waist, board_mask, dead, first_chunk,
                                               last_chunk, part.sum.data(), part.sum_sq.data(), part.trials.data());
    }
    check_status(status);
    return part;
}

// Concatenates sums, squared sums and trials in chunk order, then has the waist build the
// aggregate result from every chunk.
PyRangeEquityResult merge_range_equity(const std::vector<const RangeEquityPart*>& parts) {
    const std::vector<const RangeEquityPart*> ordered = in_order("merge_range_equity", "chunk", parts);
    RangeEquityPart all;
    for (const RangeEquityPart* part : ordered) {
        append(all.sum, part->sum);
        append(all.sum_sq, part->sum_sq);
        append(all.trials, part->trials);
    }
    ruvok_range_equity_result_t raw = nullptr;
    const std::int32_t status = ruvok_range_equity_merge_chunks(&raw, ordered.front()->question.pieces, all.sum.data(),
                                                                all.sum_sq.data(), all.trials.data());
    // The raw result is wrapped before the status is checked, so the wrapper holds it whether or
    // not the merge call failed.
    const RangeEquityHandle handle(raw);
    check_status(status);
    PyRangeEquityResult result;
    // Copies the waist's result into the Python-facing result; a failing read is raised as well.
    check_status(read_range_equity(handle.get(), result));
    return result;
}

// Asks the waist how many blocks a per-combo range run splits into; range_equity_block_part asks
// in per-combo mode.
std::int64_t range_equity_blocks(const PyRange& hero, const PyRange& villain, std::uint64_t board_mask,
                                 const PySimOptions& options, PyRangeEquityMode mode, std::uint64_t dead) {
    check_same_game("range_equity_blocks", hero, villain);
    const ruvok_sim_options_t waist = waist_options(options);
    std::int64_t blocks = 0;
    check_status(ruvok_range_equity_split_blocks_dead(hero.handle(), villain.handle(), &waist,
                                                      static_cast<std::int32_t>(mode), board_mask, dead, &blocks));
    return blocks;
}

// Copies every block of the handle into part; the first failing status stops it.
std::int32_t read_blocks(ruvok_combo_blocks_t handle, RangeBlocksPart& part) {
    std::int64_t count = 0;
    // The block count comes from the handle itself, not from the requested range.
    if (const std::int32_t s = ruvok_combo_blocks_count(handle, &count)) return s;
    for (std::int64_t b = 0; b < count; ++b) {
        std::int32_t total = 0;
        double equity_sum = 0.0;
        double weight_sum = 0.0;
        // First call with null buffers and zero capacity, used to learn the block's combo count
        // and totals before any space is made.
        if (const std::int32_t s =
                ruvok_combo_block_lines(handle, b, &total, nullptr, nullptr, 0, &equity_sum, &weight_sum)) {
            return s;
        }
        const std::size_t at = part.sums.size();
        // Appends room after the earlier blocks: with 6 entries already present and a 4-combo
        // block, the arrays grow to 10 and entries 6 to 9 are filled.
        part.sums.resize(at + static_cast<std::size_t>(total));
        part.weights.resize(at + static_cast<std::size_t>(total));
        if (const std::int32_t s = ruvok_combo_block_lines(handle, b, &total, part.sums.data() + at,
                                                           part.weights.data() + at, total, &equity_sum, &weight_sum)) {
            return s;
        }
        // The per-block entries are pushed only after both calls succeed; on failure the status is
        // returned and the caller raises, so the part is not returned.
        part.combos.push_back(total);
        part.equity_sums.push_back(equity_sum);
        part.weight_sums.push_back(weight_sum);
    }
    return 0;
}

// Unlike the chunk parts, no buffers are sized up front: the figures come back in a handle and
// read_blocks grows the arrays from what it holds.
RangeBlocksPart range_equity_block_part(const PyRange& hero, const PyRange& villain, std::uint64_t board_mask,
                                        const PySimOptions& options, std::int64_t first_block, std::int64_t last_block,
                                        bool any_size, std::uint64_t dead) {
    const ruvok_sim_options_t waist = waist_options(options);
    RangeBlocksPart part;
    part.question = {waist.iterations, waist.seed, board_mask,
                     range_equity_blocks(hero, villain, board_mask, options, PyRangeEquityMode::PerCombo, dead), dead};
    part.first = first_block;
    part.last = last_block;
    std::int32_t status = 0;
    {
        const CallInFlight in_flight;
        py::gil_scoped_release release;
        // Created and freed inside the released-GIL block, and read only when the figures call
        // succeeded.
        ruvok_combo_blocks_t raw = nullptr;
        status = ruvok_range_equity_block_figures_dead(&raw, hero.handle(), villain.handle(), &waist, board_mask, dead,
                                                       first_block, last_block, any_size ? 1 : 0);
        const CombosBlocksHandle handle(raw);
        if (status == 0) status = read_blocks(handle.get(), part);
    }
    check_status(status);
    return part;
}

// Needs the ranges again because block parts do not keep them; after the usual part checks it
// matches the parts' question against the options, board and dead mask given here before asking
// the waist to merge.
PyRangeEquityResult merge_range_equity_blocks(const PyRange& hero, const PyRange& villain, std::uint64_t board_mask,
                                              const PySimOptions& options,
                                              const std::vector<const RangeBlocksPart*>& parts, PyRangeEquityMode mode,
                                              std::uint64_t dead) {
    check_same_game("merge_range_equity_blocks", hero, villain);
    const std::vector<const RangeBlocksPart*> ordered = in_order("merge_range_equity_blocks", "block", parts);
    const ruvok_sim_options_t waist = waist_options(options);
    // Built with the front part's own block count, so only iterations, seed, board and dead mask
    // are compared here; in_order has already checked the block count across parts.
    if (ordered.front()->question !=
        RangeQuestion{waist.iterations, waist.seed, board_mask, ordered.front()->question.pieces, dead}) {
        raise_value_error("merge_range_equity_blocks: the parts come from a different calculation");
    }
    RangeBlocksPart all;
    for (const RangeBlocksPart* part : ordered) {
        append(all.combos, part->combos);
        append(all.sums, part->sums);
        append(all.weights, part->weights);
        append(all.equity_sums, part->equity_sums);
        append(all.weight_sums, part->weight_sums);
    }
    PyRangeEquityResult result;
    std::int32_t status = 0;
    {
        const CallInFlight in_flight;
        py::gil_scoped_release release;
        ruvok_range_equity_result_t raw = nullptr;
        // The total block count is the length of the concatenated combos array, one entry per
        // block of the run.
        status = ruvok_range_equity_merge_blocks_dead(&raw, hero.handle(), villain.handle(), &waist,
                                                      static_cast<std::int32_t>(mode), board_mask, dead,
                                                      static_cast<std::int64_t>(all.combos.size()), all.combos.data(),
                                                      all.sums.data(), all.weights.data(), all.equity_sums.data(),
                                                      all.weight_sums.data());
        const RangeEquityHandle handle(raw);
        if (status == 0) status = read_range_equity(handle.get(), result);
    }
    check_status(status);
    return result;
}

// Asks the waist how many pieces a multiway run of these ranges splits into, with the options
// already converted.
std::int64_t multiway_pieces(const std::vector<ruvok_range_t>& handles, std::uint64_t board_mask,
                             const ruvok_sim_options_t& options, std::uint64_t dead_mask) {
    std::int64_t pieces = 0;
    check_status(ruvok_multiway_split_pieces(static_cast<std::int32_t>(handles.size()), handles.data(), board_mask,
                                             dead_mask, &options, &pieces));
    return pieces;
}

std::int64_t multiway_range_equity_pieces(const std::vector<const PyRange*>& ranges, std::uint64_t board_mask,
                                          const PySimOptions& options, std::uint64_t dead_mask) {
    // Converts the Python ranges to handles first, with the function name passed along for
    // messages.
    return multiway_pieces(range_handles("multiway_range_equity_pieces", ranges), board_mask, waist_options(options),
                           dead_mask);
}

// Builds one multiway part in the same steps as equity_part; the seat count is the number of range
// handles.
MultiwayPart multiway_range_equity_part(const std::vector<const PyRange*>& ranges, std::uint64_t board_mask,
                                        const PySimOptions& options, std::int64_t first_piece, std::int64_t last_piece,
                                        std::uint64_t dead_mask) {
    const std::vector<ruvok_range_t> handles = range_handles("multiway_range_equity_part", ranges);
    const ruvok_sim_options_t waist = waist_options(options);
    MultiwayPart part;
    const auto seats = static_cast<std::int32_t>(handles.size());
    // Brace order follows MultiwayQuestion's fields: seats, iterations, seed, board, dead mask,
    // piece count.
    part.question = {seats,      waist.iterations, waist.seed,
                     board_mask, dead_mask,        multiway_pieces(handles, board_mask, waist, dead_mask)};
    part.first = first_piece;
    part.last = last_piece;
    const std::size_t count = buffer_chunks(first_piece, last_piece, part.question.pieces);
    part.alone.resize(count * handles.size());
    // With 2 pieces and 3 seats, alone gets 6 entries and shared gets 2 × 4 × 3 = 24.
    part.shared.resize(count * (handles.size() + 1) * handles.size());
    part.weight.resize(count);
    part.deals.resize(count);
    std::int32_t status = 0;
    {
        const CallInFlight in_flight;
        py::gil_scoped_release release;
        status =
            ruvok_multiway_piece_tallies(seats, handles.data(), board_mask, dead_mask, &waist, first_piece, last_piece,
                                         part.alone.data(), part.shared.data(), part.weight.data(), part.deals.data());
    }
    check_status(status);
    return part;
}

// Concatenates alone, shared, weight and deals in piece order, then has the waist merge them and
// reads its result.
PyMultiwayResult merge_multiway_range_equity(const std::vector<const MultiwayPart*>& parts) {
    const std::vector<const MultiwayPart*> ordered = in_order("merge_multiway_range_equity", "piece", parts);
    const MultiwayQuestion& question = ordered.front()->question;
    MultiwayPart all;
    for (const MultiwayPart* part : ordered) {
        append(all.alone, part->alone);
        append(all.shared, part->shared);
        append(all.weight, part->weight);
        append(all.deals, part->deals);
    }
    PyMultiwayResult result;
    std::int32_t status = 0;
    {
        const CallInFlight in_flight;
        py::gil_scoped_release release;
        ruvok_multiway_result_t raw = nullptr;
        // The second argument is 1 when the question's iterations are zero, 0 otherwise, as the
        // only distinction passed between the two kinds of run.
        status = ruvok_multiway_merge_pieces(&raw, question.seats, question.iterations == 0 ? 1 : 0, question.pieces,
                                             all.alone.data(), all.shared.data(), all.weight.data(), all.deals.data());
        const MultiwayHandle handle(raw);
        if (status == 0) status = read_multiway(handle.get(), result);
    }
    check_status(status);
    return result;
}

// Binds the multiway part as a read-only Python class whose pickle state is a flat tuple; getstate
// and setstate must list the fields in the same order.
void register_multiway_part(py::module_& m) {
    using State = std::tuple<std::int32_t, std::int32_t, std::uint64_t, std::uint64_t, std::uint64_t, std::int64_t,
                             std::int64_t, std::int64_t, std::vector<double>, std::vector<double>, std::vector<double>,
                             std::vector<std::uint64_t>>;
    // pybind11 releases the GIL while the C++ destructor runs.
    py::class_<MultiwayPart>(m, "MultiwayRangeEquityPart", py::release_gil_before_calling_cpp_dtor())
        .def_readonly("first_piece", &MultiwayPart::first)
        .def_readonly("last_piece", &MultiwayPart::last)
        .def_property_readonly("pieces", [](const MultiwayPart& part) { return part.question.pieces; })
        .def_property_readonly("seats", [](const MultiwayPart& part) { return part.question.seats; })
        .def_readonly("alone", &MultiwayPart::alone)
        .def_readonly("shared", &MultiwayPart::shared)
        .def_readonly("weight", &MultiwayPart::weight)
        .def_readonly("deals", &MultiwayPart::deals)
        .def(py::pickle(
            [](const MultiwayPart& p) {
                const MultiwayQuestion& q = p.question;
                // The question fields come first in struct order, then the range, then the four
                // arrays.
                return State{q.seats, q.iterations, q.seed,  q.board_mask, q.dead_mask, q.pieces,
                             p.first, p.last,       p.alone, p.shared,     p.weight,    p.deals};
            },
            [](const State& s) {
                // Rebuilt as is, with no check; a part read back from another process is checked
                // only when it is passed to the merge.
                return MultiwayPart{{std::get<0>(s), std::get<1>(s), std::get<2>(s), std::get<3>(s), std::get<4>(s),
                                     std::get<5>(s)},
                                    std::get<6>(s),
                                    std::get<7>(s),
                                    std::get<8>(s),
                                    std::get<9>(s),
                                    std::get<10>(s),
                                    std::get<11>(s)};
            }));
}

// Binds the fixed-hands part; its pickle state puts the dead mask at index 13, after the arrays,
// and setstate moves it back into the question.
void register_equity_part(py::module_& m) {
    using State =
        std::tuple<std::vector<std::uint64_t>, std::uint64_t, std::int32_t, std::int32_t, std::uint64_t, std::int64_t,
                   std::int64_t, std::int64_t, std::vector<std::uint64_t>, std::vector<double>, std::vector<double>,
                   std::vector<std::uint64_t>, std::vector<std::uint64_t>, std::uint64_t>;
    py::class_<EquityPart>(m, "EquityPart", py::release_gil_before_calling_cpp_dtor())
        .def_readonly("first_chunk", &EquityPart::first)
        .def_readonly("last_chunk", &EquityPart::last)
        .def_property_readonly("chunks", [](const EquityPart& part) { return part.question.pieces; })
        .def_readonly("wins", &EquityPart::wins)
        .def_readonly("equity_sum", &EquityPart::equity_sum)
        .def_readonly("equity_sq_sum", &EquityPart::equity_sq_sum)
        .def_readonly("ties", &EquityPart::ties)
        .def_readonly("trials", &EquityPart::trials)
        .def(py::pickle(
            [](const EquityPart& p) {
                const EquityQuestion& q = p.question;
                return State{q.hole_masks, q.board_mask, q.game,       q.iterations,    q.seed, q.pieces, p.first,
                             p.last,       p.wins,       p.equity_sum, p.equity_sq_sum, p.ties, p.trials, q.dead_mask};
            },
            [](const State& s) {
                // Index 13 fills the question's last field, the dead mask, while indices 6 to 12
                // fill the range and the arrays.
                return EquityPart{{std::get<0>(s), std::get<1>(s), std::get<2>(s), std::get<3>(s), std::get<4>(s),
                                   std::get<5>(s), std::get<13>(s)},
                                  std::get<6>(s),
                                  std::get<7>(s),
                                  std::get<8>(s),
                                  std::get<9>(s),
                                  std::get<10>(s),
                                  std::get<11>(s),
                                  std::get<12>(s)};
            }));
}

// Binds the aggregate-only range part; the dead mask sits at index 9 of its pickle state, after
// the arrays.
void register_range_equity_part(py::module_& m) {
    using State = std::tuple<std::int32_t, std::uint64_t, std::uint64_t, std::int64_t, std::int64_t, std::int64_t,
                             std::vector<double>, std::vector<double>, std::vector<std::uint64_t>, std::uint64_t>;
    py::class_<RangeEquityPart>(m, "RangeEquityPart", py::release_gil_before_calling_cpp_dtor())
        .def_readonly("first_chunk", &RangeEquityPart::first)
        .def_readonly("last_chunk", &RangeEquityPart::last)
        .def_property_readonly("chunks", [](const RangeEquityPart& part) { return part.question.pieces; })
        .def_readonly("sum", &RangeEquityPart::sum)
        .def_readonly("sum_sq", &RangeEquityPart::sum_sq)
        .def_readonly("trials", &RangeEquityPart::trials)
        .def(py::pickle(
            [](const RangeEquityPart& p) {
                const RangeQuestion& q = p.question;
                return State{q.iterations, q.seed, q.board_mask, q.pieces, p.first,
                             p.last,       p.sum,  p.sum_sq,     p.trials, q.dead_mask};
            },
            [](const State& s) {
                // Index 9 fills the question's dead mask, while indices 4 to 8 fill the range and
                // the arrays.
                return RangeEquityPart{{std::get<0>(s), std::get<1>(s), std::get<2>(s), std::get<3>(s), std::get<9>(s)},
                                       std::get<4>(s),
                                       std::get<5>(s),
                                       std::get<6>(s),
                                       std::get<7>(s),
                                       std::get<8>(s)};
            }));
}

// Binds the per-combo block part; the dead mask sits at index 11 of its pickle state.
void register_range_blocks_part(py::module_& m) {
    using State = std::tuple<std::int32_t, std::uint64_t, std::uint64_t, std::int64_t, std::int64_t, std::int64_t,
                             std::vector<std::int32_t>, std::vector<double>, std::vector<double>, std::vector<double>,
                             std::vector<double>, std::uint64_t>;
    py::class_<RangeBlocksPart>(m, "RangeBlocksPart", py::release_gil_before_calling_cpp_dtor())
        .def_readonly("first_block", &RangeBlocksPart::first)
        .def_readonly("last_block", &RangeBlocksPart::last)
        .def_property_readonly("blocks", [](const RangeBlocksPart& part) { return part.question.pieces; })
        .def_readonly("combos", &RangeBlocksPart::combos)
        .def_readonly("sums", &RangeBlocksPart::sums)
        .def_readonly("weights", &RangeBlocksPart::weights)
        .def_readonly("equity_sums", &RangeBlocksPart::equity_sums)
        .def_readonly("weight_sums", &RangeBlocksPart::weight_sums)
        .def(py::pickle(
            [](const RangeBlocksPart& p) {
                const RangeQuestion& q = p.question;
                return State{q.iterations, q.seed, q.board_mask, q.pieces,      p.first,       p.last,
                             p.combos,     p.sums, p.weights,    p.equity_sums, p.weight_sums, q.dead_mask};
            },
            [](const State& s) {
                // Index 11 fills the question's dead mask, while indices 4 to 10 fill the range
                // and the five arrays.
                return RangeBlocksPart{{std::get<0>(s), std::get<1>(s), std::get<2>(s), std::get<3>(s),
                                        std::get<11>(s)},
                                       std::get<4>(s),
                                       std::get<5>(s),
                                       std::get<6>(s),
                                       std::get<7>(s),
                                       std::get<8>(s),
                                       std::get<9>(s),
                                       std::get<10>(s)};
            }));
}

}  // namespace

// The part classes are registered before the functions, so pybind11 knows their Python names when
// building the function signatures that take or return them.
void register_split(py::module_& m) {
    register_equity_part(m);
    register_range_equity_part(m);
    register_range_blocks_part(m);
    register_multiway_part(m);
    // options is refused as None at argument conversion, and everything after kw_only must be
    // passed by keyword.
    m.def("equity_chunks", &equity_chunks, py::arg("hole_masks"), py::arg("board_mask"), py::arg("options").none(false),
          py::kw_only(), py::arg("game") = PyGame::Holdem, py::arg("dead") = 0);
    m.def("equity_part", &equity_part, py::arg("hole_masks"), py::arg("board_mask"), py::arg("options").none(false),
          py::arg("first_chunk"), py::arg("last_chunk"), py::kw_only(), py::arg("game") = PyGame::Holdem,
          py::arg("dead") = 0);
    m.def("merge_equity", &merge_equity, py::arg("parts"));
    // mode may be given by position and defaults to per-combo; only dead is keyword-only.
    m.def("range_equity_chunks", &range_equity_chunks, py::arg("hero_range"), py::arg("villain_range"),
          py::arg("board_mask"), py::arg("options").none(false), py::arg("mode") = PyRangeEquityMode::PerCombo,
          py::kw_only(), py::arg("dead") = 0);
    m.def("range_equity_part", &range_equity_part, py::arg("hero_range"), py::arg("villain_range"),
          py::arg("board_mask"), py::arg("options").none(false), py::arg("first_chunk"), py::arg("last_chunk"),
          py::kw_only(), py::arg("dead") = 0);
    m.def("merge_range_equity", &merge_range_equity, py::arg("parts"));
    m.def("range_equity_blocks", &range_equity_blocks, py::arg("hero_range"), py::arg("villain_range"),
          py::arg("board_mask"), py::arg("options").none(false), py::arg("mode") = PyRangeEquityMode::PerCombo,
          py::kw_only(), py::arg("dead") = 0);
    // any_size is keyword-only and is sent to the waist as 1 or 0.
    m.def("range_equity_block_part", &range_equity_block_part, py::arg("hero_range"), py::arg("villain_range"),
          py::arg("board_mask"), py::arg("options").none(false), py::arg("first_block"), py::arg("last_block"),
          py::kw_only(), py::arg("any_size") = false, py::arg("dead") = 0);
    // The ranges, board, options and dead mask must be the ones the parts were made with, as the
    // merge checks them against the parts' question.
    m.def("merge_range_equity_blocks", &merge_range_equity_blocks, py::arg("hero_range"), py::arg("villain_range"),
          py::arg("board_mask"), py::arg("options").none(false), py::arg("parts"),
          py::arg("mode") = PyRangeEquityMode::PerCombo, py::kw_only(), py::arg("dead") = 0);
    m.def("multiway_range_equity_pieces", &multiway_range_equity_pieces, py::arg("ranges"), py::arg("board_mask"),
          py::arg("options").none(false), py::kw_only(), py::arg("dead") = 0);
    m.def("multiway_range_equity_part", &multiway_range_equity_part, py::arg("ranges"), py::arg("board_mask"),
          py::arg("options").none(false), py::arg("first_piece"), py::arg("last_piece"), py::kw_only(),
          py::arg("dead") = 0);
    // Takes a list of multiway parts in any order; in_order sorts and checks them.
    m.def("merge_multiway_range_equity", &merge_multiway_range_equity, py::arg("parts"));
}

}  // namespace ruvok_py
