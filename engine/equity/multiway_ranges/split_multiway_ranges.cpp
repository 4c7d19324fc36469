/*
 * Splits a multiway run into pieces that can be computed apart and merged later: exact units when
 * iterations is 0, sampled chunks otherwise. Every call re-prepares the question from its
 * arguments, so the counting, computing and merging of one run must all be given the same ranges,
 * board, dead cards and options. Merging adds the piece tallies in the order given and builds the
 * result.
 */
#include "engine/equity/multiway_ranges/split_multiway_ranges.h"

#include <stdexcept>
#include <string>

#include "engine/equity/multiway_ranges/exact_deals.h"
#include "engine/equity/multiway_ranges/multiway_question.h"
#include "engine/equity/multiway_ranges/sampled_deals.h"
#include "engine/workers/chunks.h"
#include "engine/workers/worker_threads.h"

namespace ruvok {
namespace {

MultiwayQuestion split_question(std::span<const Range* const> ranges, CardMask board, CardMask dead,
                                const SimulationOptions& options) {
    // A target of 0 is passed, so a split run never stops early.
    MultiwayQuestion question = prepare_multiway_question(ranges, board, dead, options, 0.0);
    // Separate calls must draw identical streams, which a seed chosen per call would not give.
    if (options.iterations > 0 && !options.deterministic) {
        throw std::invalid_argument(std::string(MULTIWAY_OPERATION) +
                                    ": a split sampled run needs a fixed seed (deterministic)");
    }
    return question;
}

std::size_t pieces_of(const MultiwayQuestion& question, const SimulationOptions& options) {
    // An exact run's pieces are its enumeration units; a sampled run's pieces are its chunks.
    if (options.iterations == 0) return exact_unit_count(question);
    return chunk_count(static_cast<std::uint64_t>(options.iterations));
}

}  // namespace

std::size_t multiway_split_pieces(std::span<const Range* const> ranges, CardMask board, CardMask dead,
                                  const SimulationOptions& options) {
    return pieces_of(split_question(ranges, board, dead, options), options);
}

std::vector<MultiwayTally> multiway_piece_tallies(std::span<const Range* const> ranges, CardMask board, CardMask dead,
                                                  const SimulationOptions& options, std::size_t first,
                                                  std::size_t last) {
    return naming_worker_failures(MULTIWAY_OPERATION, [&] {
        const MultiwayQuestion question = split_question(ranges, board, dead, options);
        // Pieces are the half-open range [first, last), so it must hold at least one piece and end
        // at or below the run's piece count.
        if (first >= last) {
            throw std::invalid_argument(std::string(MULTIWAY_OPERATION) + ": the first piece must be below the last");
        }
        const std::size_t pieces = pieces_of(question, options);
        if (last > pieces) {
            throw std::out_of_range(std::string(MULTIWAY_OPERATION) + ": pieces " + std::to_string(first) + " to " +
                                    std::to_string(last) + " pass the run's " + std::to_string(pieces) + " pieces");
        }
        if (options.iterations == 0) return exact_unit_tallies(question, first, last, options.threads, nullptr);
        // options.seed is used as given, since split_question has already required a deterministic
        // run.
        return sampled_chunk_tallies(question, options.iterations, options.seed, options.threads, first, last);
    });
}

// The caller says whether the pieces came from an exact run; that only decides whether standard
// errors are computed.
MultiwayRangeResult merge_multiway_pieces(std::span<const MultiwayTally> pieces, bool exact) {
    if (pieces.empty()) throw std::invalid_argument(std::string(MULTIWAY_OPERATION) + ": no pieces to merge");
    MultiwayTally total(pieces.front().seats());
    for (const MultiwayTally& piece : pieces) {
        // Both sizes are checked because a tally's vectors are public, so the shared table could
        // differ even when the seat count matches.
        if (piece.seats() != total.seats() || piece.shared.size() != total.shared.size()) {
            throw std::invalid_argument(std::string(MULTIWAY_OPERATION) + ": the pieces differ in their seat count");
        }
        total.add(piece);
    }
    return multiway_result(total, exact);
}

}  // namespace ruvok
