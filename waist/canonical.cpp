// Canonicalization and canonical-situation family; the situation calls
// plain and observed.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/canonical/hand_class.h"
#include "engine/canonical/relabel.h"
#include "engine/canonical/situations.h"
#include "engine/cards/mask.h"
#include "waist/conventions.h"
#include "waist/internal.h"

using namespace ruvok;
using namespace ruvok::waist;

// Requires CanonicalSituation to be exactly two uint64 values, hero first and board second,
// because write_situations_call reinterprets a caller's uint64 array as rows of this type.
static_assert(sizeof(CanonicalSituation) == 2 * sizeof(uint64_t) && offsetof(CanonicalSituation, hero_mask) == 0 &&
              offsetof(CanonicalSituation, board_mask) == sizeof(uint64_t));

// The object behind a ruvok_canonical_situations_t handle.
struct ruvok_canonical_situations {
    // Filled once at creation; the count and fill calls only read it.
    std::vector<CanonicalSituation> items;
};

namespace {

// The plain calls pass no observer; each passes its own name for argument messages.
int32_t generate_situations_call(std::string_view fn, ruvok_canonical_situations_t* out_situations, int32_t board_size,
                                 int32_t version, Observer* observer) noexcept {
    // out_situations is set to NULL before any work, so every failure after this check leaves the
    // caller with NULL. The unique_ptr frees the object if generation throws, and ownership passes
    // to the caller only after success; the caller frees it with
    // ruvok_canonical_situations_destroy.
    if (out_situations == nullptr) return null_argument(fn, "out_situations");
    *out_situations = nullptr;
    return guarded_call([&] {
        auto situations = std::make_unique<ruvok_canonical_situations>();
        situations->items = generate_canonical_situations(board_size, version, observer);
        *out_situations = situations.release();
    });
}

// Counts first, then writes straight into the caller's buffer. out_rows must hold 2 * total uint64
// values, one hero and one board mask per row.
int32_t write_situations_call(std::string_view fn, int64_t* out_total, uint64_t* out_rows, int64_t row_capacity,
                              int32_t board_size, int32_t version, Observer* observer) noexcept {
    if (out_total == nullptr) return null_argument(fn, "out_total");
    if (out_rows == nullptr) return null_argument(fn, "out_rows");
    return guarded_call([&] {
        const std::uint64_t total = count_canonical_situations(board_size, version);
        // A negative capacity is rejected before the unsigned cast, which would otherwise turn -1
        // into a huge value that passes the check. The thrown invalid_argument reaches the caller
        // as RUVOK_INVALID_ARGUMENT through guarded_call.
        if (row_capacity < 0 || static_cast<std::uint64_t>(row_capacity) < total)
            throw std::invalid_argument(std::string(fn) + ": row_capacity must be >= the situation count (" +
                                        std::to_string(total) + ")");
        // A row of two 64-bit masks is laid out as one CanonicalSituation.
        auto* rows = reinterpret_cast<CanonicalSituation*>(out_rows);
        // out_total is written only after the rows are written, so a failed call leaves it
        // unchanged.
        write_canonical_situations(board_size, version, {rows, static_cast<std::size_t>(total)}, observer);
        *out_total = static_cast<int64_t>(total);
    });
}

}  // namespace

extern "C" {

// The engine result is copied into both outputs with no exception guard.
int32_t ruvok_canonicalize_hero_and_board(uint64_t* out_hero_mask, uint64_t* out_board_mask, uint64_t hero_mask,
                                          uint64_t board_mask) {
    constexpr std::string_view fn = "ruvok_canonicalize_hero_and_board";
    if (out_hero_mask == nullptr) return null_argument(fn, "out_hero_mask");
    if (out_board_mask == nullptr) return null_argument(fn, "out_board_mask");
    const HeroBoard canonical = canonicalize_hero_and_board(hero_mask, board_mask);
    *out_hero_mask = canonical.hero_mask;
    *out_board_mask = canonical.board_mask;
    return RUVOK_OK;
}

// Same shape as ruvok_canonicalize_hero_and_board; only the engine call differs,
// canonicalize_strict in place of canonicalize_hero_and_board.
int32_t ruvok_canonicalize_hero_and_board_strict(uint64_t* out_hero_mask, uint64_t* out_board_mask, uint64_t hero_mask,
                                                 uint64_t board_mask) {
    constexpr std::string_view fn = "ruvok_canonicalize_hero_and_board_strict";
    if (out_hero_mask == nullptr) return null_argument(fn, "out_hero_mask");
    if (out_board_mask == nullptr) return null_argument(fn, "out_board_mask");
    const HeroBoard canonical = canonicalize_strict(hero_mask, board_mask);
    *out_hero_mask = canonical.hero_mask;
    *out_board_mask = canonical.board_mask;
    return RUVOK_OK;
}

int32_t ruvok_canonicalize_board(uint64_t* out_board_mask, uint64_t board_mask) {
    if (out_board_mask == nullptr) return null_argument("ruvok_canonicalize_board", "out_board_mask");
    *out_board_mask = canonicalize_board(board_mask);
    return RUVOK_OK;
}

// Ids above 51 become 255 before canonicalize_hand sees them; the result comes back through the
// text protocol.
int32_t ruvok_canonicalize_hand_ids(int32_t* out_length, int32_t count, const uint8_t* ids, char* out_text,
                                    int32_t capacity) {
    constexpr std::string_view fn = "ruvok_canonicalize_hand_ids";
    if (out_length == nullptr) return null_argument(fn, "out_length");
    if (const int32_t status = check_id_array(fn, count, ids)) return status;
    return guarded_call(
        [&] { write_text(canonicalize_hand(sanitize_ids(ids, count)), out_length, out_text, capacity); });
}

// The mask is turned into card ids and narrowed to bytes, then handled like the id-array form
// above.
int32_t ruvok_canonicalize_hand_mask(int32_t* out_length, uint64_t mask, char* out_text, int32_t capacity) {
    if (out_length == nullptr) return null_argument("ruvok_canonicalize_hand_mask", "out_length");
    return guarded_call([&] {
        const std::vector<int> ids = mask_to_ids(mask);
        const std::vector<std::uint8_t> bytes(ids.begin(), ids.end());
        write_text(canonicalize_hand(bytes), out_length, out_text, capacity);
    });
}

int32_t ruvok_generate_canonical_situations(ruvok_canonical_situations_t* out_situations, int32_t board_size,
                                            int32_t version) {
    // The plain form passes a null observer.
    return generate_situations_call("ruvok_generate_canonical_situations", out_situations, board_size, version,
                                    nullptr);
}

int32_t ruvok_generate_canonical_situations_observed(ruvok_canonical_situations_t* out_situations, int32_t board_size,
                                                     int32_t version, ruvok_observer_t observer) {
    // engine_observer turns the C observer handle into the engine's Observer for progress
    // reporting.
    return generate_situations_call("ruvok_generate_canonical_situations_observed", out_situations, board_size, version,
                                    engine_observer(observer));
}

int32_t ruvok_count_canonical_situations(int64_t* out_total, int32_t board_size, int32_t version) {
    if (out_total == nullptr) return null_argument("ruvok_count_canonical_situations", "out_total");
    // Lets a caller size a buffer for ruvok_write_canonical_situations without building the list.
    return guarded_call([&] { *out_total = static_cast<int64_t>(count_canonical_situations(board_size, version)); });
}

int32_t ruvok_write_canonical_situations(int64_t* out_total, uint64_t* out_rows, int64_t row_capacity,
                                         int32_t board_size, int32_t version) {
    return write_situations_call("ruvok_write_canonical_situations", out_total, out_rows, row_capacity, board_size,
                                 version, nullptr);
}

int32_t ruvok_write_canonical_situations_observed(int64_t* out_total, uint64_t* out_rows, int64_t row_capacity,
                                                  int32_t board_size, int32_t version, ruvok_observer_t observer) {
    return write_situations_call("ruvok_write_canonical_situations_observed", out_total, out_rows, row_capacity,
                                 board_size, version, engine_observer(observer));
}

int32_t ruvok_canonical_situations_count(ruvok_canonical_situations_t situations, int64_t* out_total) {
    constexpr std::string_view fn = "ruvok_canonical_situations_count";
    if (situations == nullptr) return null_argument(fn, "situations");
    if (out_total == nullptr) return null_argument(fn, "out_total");
    *out_total = static_cast<int64_t>(situations->items.size());
    return RUVOK_OK;
}

// Copies a window of the stored list. Example: with 10 items, offset 8 and count 5, written =
// min(2, 5) = 2, so items 8 and 9 are copied. An offset at or past the end gives 0. Either output
// array may be NULL to skip that column.
int32_t ruvok_canonical_situations_fill(ruvok_canonical_situations_t situations, int64_t* out_written, int64_t offset,
                                        int64_t count, uint64_t* out_hero_masks, uint64_t* out_board_masks) {
    constexpr std::string_view fn = "ruvok_canonical_situations_fill";
    if (situations == nullptr) return null_argument(fn, "situations");
    if (out_written == nullptr) return null_argument(fn, "out_written");
    if (offset < 0) return argument_error(fn, "offset must not be negative");
    if (count < 0) return argument_error(fn, "count must not be negative");
    const auto total = static_cast<int64_t>(situations->items.size());
    const int64_t written = offset < total ? std::min(total - offset, count) : 0;
    // Clamping the offset to 0 when it is past the end keeps the pointer inside the vector; no
    // element is read in that case because written is 0.
    const CanonicalSituation* first = situations->items.data() + (offset < total ? offset : 0);
    for (int64_t i = 0; i < written; ++i) {
        if (out_hero_masks != nullptr) out_hero_masks[i] = first[i].hero_mask;
        if (out_board_masks != nullptr) out_board_masks[i] = first[i].board_mask;
    }
    *out_written = written;
    return RUVOK_OK;
}

// Deleting NULL does nothing, so destroying a handle from a failed create is harmless.
void ruvok_canonical_situations_destroy(ruvok_canonical_situations_t situations) { delete situations; }

}  // extern "C"
