// Multiway range equity: the calculation behind a result handle, the
// accessors that copy it out, and its split into pieces and their merge.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/equity/multiway_ranges/multiway_ranges.h"
#include "engine/equity/multiway_ranges/split_multiway_ranges.h"
#include "waist/conventions.h"
#include "waist/internal.h"

using namespace ruvok;
using namespace ruvok::waist;

// Owns a multiway result behind the C handle; only the calculate and merge calls create one, and
// ruvok_multiway_result_destroy frees it.
struct ruvok_multiway_result {
    MultiwayRangeResult result;
};

namespace {

// Checks num_seats, ranges and each range, and fills seats with the engine's ranges.
int32_t check_seats(std::string_view fn, int32_t num_seats, const ruvok_range_t* ranges,
                    std::vector<const Range*>& seats) noexcept {
    // Callers take any non-zero status as failure, so these early returns stop them before the
    // options are looked at.
    if (num_seats < 0) return argument_error(fn, "num_seats must not be negative");
    if (num_seats > 0 && ranges == nullptr) return null_argument(fn, "ranges");
    return guarded_call([&] {
        // seats is emptied first, so it holds exactly the ranges of this question in seat order.
        seats.clear();
        for (int32_t i = 0; i < num_seats; ++i) {
            if (ranges[i] == nullptr) {
                // The throw happens inside guarded_call, so a NULL entry becomes an error status
                // that names its index, such as "ranges[2] must not be NULL".
                throw std::invalid_argument(std::string(fn) + ": ranges[" + std::to_string(i) + "] must not be NULL");
            }
            seats.push_back(&ranges[i]->range);
        }
    });
}

// Gives the number of shared counts in one piece, (seats + 1) * seats; with 3 seats that is 4 * 3
// = 12.
std::size_t shared_per_piece(std::size_t seats) noexcept { return (seats + 1) * seats; }

// A piece's counts must be finite and never negative: they come from other processes.
void check_piece(const double* alone, const double* shared, double weight, std::size_t seats, std::size_t piece) {
    // NaN, infinities and negative values all count as bad.
    auto bad = [](double count) { return !std::isfinite(count) || count < 0.0; };
    // Every alone and shared count and the weight of the piece are checked; deals are unsigned and
    // so cannot be negative.
    const bool any_bad = std::any_of(alone, alone + seats, bad) ||
                         std::any_of(shared, shared + shared_per_piece(seats), bad) || bad(weight);
    if (any_bad) {
        throw std::invalid_argument("ruvok_multiway_merge_pieces: piece " + std::to_string(piece) +
                                    " holds a count that is negative or not a number");
    }
}

}  // namespace

extern "C" {

int32_t ruvok_calculate_multiway_range_equity(ruvok_multiway_result_t* out_result, int32_t num_seats,
                                              const ruvok_range_t* ranges, uint64_t board_mask, uint64_t dead_mask,
                                              const ruvok_sim_options_t* options, double target_std_error,
                                              ruvok_observer_t observer) {
    constexpr std::string_view fn = "ruvok_calculate_multiway_range_equity";
    if (out_result == nullptr) return null_argument(fn, "out_result");
    *out_result = nullptr;
    std::vector<const Range*> seats;
    // Here num_seats may be 0, while the merge call below needs at least 2.
    if (const int32_t status = check_seats(fn, num_seats, ranges, seats)) return status;
    if (options == nullptr) return null_argument(fn, "options");
    return guarded_call([&] {
        // The unique_ptr frees the handle if the calculation throws; ownership passes to the
        // caller only after a result is stored.
        auto handle = std::make_unique<ruvok_multiway_result>();
        handle->result = calculate_multiway_range_equity(seats, board_mask, dead_mask, engine_options(*options),
                                                         target_std_error, engine_observer(observer));
        *out_result = handle.release();
    });
}

int32_t ruvok_multiway_summary(ruvok_multiway_result_t result, ruvok_multiway_summary_t* out_summary) {
    if (result == nullptr) return null_argument("ruvok_multiway_summary", "result");
    if (out_summary == nullptr) return null_argument("ruvok_multiway_summary", "out_summary");
    const MultiwayRangeResult& r = result->result;
    *out_summary = {r.deals, static_cast<int32_t>(r.seats.size()), r.exact ? 1 : 0};
    return RUVOK_OK;
}

int32_t ruvok_multiway_seats(ruvok_multiway_result_t result, int32_t* out_total, double* out_equity, double* out_win,
                             double* out_tie, double* out_std_error, int32_t capacity) {
    if (result == nullptr) return null_argument("ruvok_multiway_seats", "result");
    if (out_total == nullptr) return null_argument("ruvok_multiway_seats", "out_total");
    const std::vector<SeatEquity>& seats = result->result.seats;
    *out_total = static_cast<int32_t>(seats.size());
    const std::size_t n = std::min(seats.size(), static_cast<std::size_t>(std::max(capacity, 0)));
    for (std::size_t i = 0; i < n; ++i) {
        // Each of the four output arrays is optional on its own.
        if (out_equity != nullptr) out_equity[i] = seats[i].equity;
        if (out_win != nullptr) out_win[i] = seats[i].win;
        if (out_tie != nullptr) out_tie[i] = seats[i].tie;
        if (out_std_error != nullptr) out_std_error[i] = seats[i].std_error;
    }
    return RUVOK_OK;
}

// Deleting a NULL handle does nothing, so destroying a handle that a failed call left NULL is
// harmless.
void ruvok_multiway_result_destroy(ruvok_multiway_result_t result) { delete result; }

// Reports how many pieces the question splits into for these seats, board, dead cards and options;
// ruvok_multiway_piece_tallies and ruvok_multiway_merge_pieces then work on those pieces.
int32_t ruvok_multiway_split_pieces(int32_t num_seats, const ruvok_range_t* ranges, uint64_t board_mask,
                                    uint64_t dead_mask, const ruvok_sim_options_t* options, int64_t* out_pieces) {
    constexpr std::string_view fn = "ruvok_multiway_split_pieces";
    std::vector<const Range*> seats;
    if (const int32_t status = check_seats(fn, num_seats, ranges, seats)) return status;
    if (options == nullptr) return null_argument(fn, "options");
    if (out_pieces == nullptr) return null_argument(fn, "out_pieces");
    return guarded_call([&] {
        *out_pieces =
            static_cast<int64_t>(multiway_split_pieces(seats, board_mask, dead_mask, engine_options(*options)));
    });
}

int32_t ruvok_multiway_piece_tallies(int32_t num_seats, const ruvok_range_t* ranges, uint64_t board_mask,
                                     uint64_t dead_mask, const ruvok_sim_options_t* options, int64_t first_piece,
                                     int64_t last_piece, double* out_alone, double* out_shared, double* out_weight,
                                     uint64_t* out_deals) {
    constexpr std::string_view fn = "ruvok_multiway_piece_tallies";
    std::vector<const Range*> seats;
    if (const int32_t status = check_seats(fn, num_seats, ranges, seats)) return status;
    if (options == nullptr) return null_argument(fn, "options");
    // All four outputs are required, unlike the accessors, because the merge needs every one of
    // them.
    if (out_alone == nullptr || out_shared == nullptr || out_weight == nullptr || out_deals == nullptr) {
        return null_argument(fn, "output arrays");
    }
    // The range must hold at least one piece: last_piece has to exceed first_piece.
    if (first_piece < 0 || last_piece <= first_piece) {
        return argument_error(fn, "first_piece must be >= 0 and below last_piece");
    }
    return guarded_call([&] {
        const std::vector<MultiwayTally> tallies =
            multiway_piece_tallies(seats, board_mask, dead_mask, engine_options(*options),
                                   static_cast<std::size_t>(first_piece), static_cast<std::size_t>(last_piece));
        // num_seats is non-negative after check_seats, so this cast cannot wrap.
        const auto n = static_cast<std::size_t>(num_seats);
        // Piece p of the returned tallies goes to the p-th block of each output, counted from the
        // start of the range; with 3 seats, piece 2 starts at out_alone[6] and at out_shared[24].
        for (std::size_t p = 0; p < tallies.size(); ++p) {
            std::copy(tallies[p].alone.begin(), tallies[p].alone.end(), out_alone + p * n);
            std::copy(tallies[p].shared.begin(), tallies[p].shared.end(), out_shared + p * shared_per_piece(n));
            out_weight[p] = tallies[p].weight;
            out_deals[p] = tallies[p].deals;
        }
    });
}

// Reads the same flat layout the tally call writes, so blocks from several tally calls laid end to
// end in piece order can be merged into one result.
int32_t ruvok_multiway_merge_pieces(ruvok_multiway_result_t* out_result, int32_t num_seats, int32_t exact,
                                    int64_t num_pieces, const double* alone, const double* shared, const double* weight,
                                    const uint64_t* deals) {
    constexpr std::string_view fn = "ruvok_multiway_merge_pieces";
    if (out_result == nullptr) return null_argument(fn, "out_result");
    *out_result = nullptr;
    // The upper bound is MAX_PLO_PLAYERS, which the message states as 32.
    if (num_seats < 2 || num_seats > static_cast<int32_t>(MAX_PLO_PLAYERS)) {
        return argument_error(fn, "num_seats must be from 2 to 32");
    }
    if (num_pieces < 1) return argument_error(fn, "num_pieces must be at least 1");
    if (alone == nullptr || shared == nullptr || weight == nullptr || deals == nullptr) {
        return null_argument(fn, "input arrays");
    }
    return guarded_call([&] {
        const auto n = static_cast<std::size_t>(num_seats);
        // Every piece is built for n seats before its counts are copied in.
        std::vector<MultiwayTally> pieces(static_cast<std::size_t>(num_pieces), MultiwayTally(n));
        for (std::size_t p = 0; p < pieces.size(); ++p) {
            // The offsets match the tally output: n alone counts and shared_per_piece(n) shared
            // counts for each piece.
            const double* piece_alone = alone + p * n;
            const double* piece_shared = shared + p * shared_per_piece(n);
            // Each piece is checked before it is copied, and the first bad piece throws with its
            // index, so no handle is made from bad input.
            check_piece(piece_alone, piece_shared, weight[p], n, p);
            std::copy(piece_alone, piece_alone + n, pieces[p].alone.begin());
            std::copy(piece_shared, piece_shared + shared_per_piece(n), pieces[p].shared.begin());
            pieces[p].weight = weight[p];
            pieces[p].deals = deals[p];
        }
        auto handle = std::make_unique<ruvok_multiway_result>();
        // The caller's exact flag is passed on as a bool; any non-zero value counts as true.
        handle->result = merge_multiway_pieces(pieces, exact != 0);
        *out_result = handle.release();
    });
}

}  // extern "C"
