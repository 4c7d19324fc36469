// Range family: creating, reading and combining ranges behind handles.

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/range/holdem_notation.h"
#include "engine/range/range.h"
#include "engine/range/starting_hands.h"
#include "waist/conventions.h"
#include "waist/internal.h"

using namespace ruvok;
using namespace ruvok::waist;

namespace {

constexpr bool known_game(int32_t game) noexcept { return game == 0 || game == 1; }

// This cast is only made after known_game has accepted the value.
constexpr GameType game_of(int32_t game) noexcept { return static_cast<GameType>(game); }

// Moves a finished range behind a new handle.
void hand_out(Range range, ruvok_range_t* out_range) { *out_range = new ruvok_range{std::move(range)}; }

// The two-array list protocol over combos.
void write_combos(std::span<const Combo> combos, int32_t* out_total, uint64_t* out_masks, double* out_weights,
                  int32_t capacity) noexcept {
    *out_total = static_cast<int32_t>(combos.size());
    // The total is set even when nothing else is written, which supports asking for the size first
    // and then calling again with room.
    if ((out_masks == nullptr && out_weights == nullptr) || capacity <= 0) return;
    // At most capacity combos are written, in the range's own order; mask and weight at the same
    // index belong to the same combo.
    const std::size_t n = std::min(combos.size(), static_cast<std::size_t>(capacity));
    for (std::size_t i = 0; i < n; ++i) {
        if (out_masks != nullptr) out_masks[i] = combos[i].mask;
        if (out_weights != nullptr) out_weights[i] = combos[i].weight;
    }
}

// Shared body of union, intersection and difference: the output is set to NULL first, a NULL
// operand gives an argument error rather than a null-argument error, and the combined range goes
// behind a new handle.
template <class Operation>
int32_t set_operation(std::string_view fn, ruvok_range_t* out_range, ruvok_range_t left, ruvok_range_t right,
                      Operation operation) {
    if (out_range == nullptr) return null_argument(fn, "out_range");
    *out_range = nullptr;
    if (left == nullptr || right == nullptr) return argument_error(fn, "operands must not be NULL");
    return guarded_call([&] { hand_out(operation(left->range, right->range), out_range); });
}

// The checks and call shared by the two readings of range text.
int32_t from_text(std::string_view fn, ruvok_range_t* out_range, const char* text, int32_t game,
                  Range (*read)(std::string_view, GameType)) {
    // The text must be NUL-terminated, since the string_view is built from the bare pointer; read
    // is either Range::from_string or Range::from_string_strict.
    if (out_range == nullptr) return null_argument(fn, "out_range");
    *out_range = nullptr;
    if (text == nullptr) return null_argument(fn, "text");
    if (!known_game(game)) return argument_error(fn, "unknown game");
    return guarded_call([&] { hand_out(read(std::string_view(text), game_of(game)), out_range); });
}

}  // namespace

extern "C" {

int32_t ruvok_range_create(ruvok_range_t* out_range) {
    if (out_range == nullptr) return null_argument("ruvok_range_create", "out_range");
    *out_range = nullptr;
    // The new handle holds an empty, default-built range.
    return guarded_call([&] { hand_out(Range(), out_range); });
}

int32_t ruvok_range_create_from_combos(ruvok_range_t* out_range, int32_t count, const uint64_t* masks, int32_t game,
                                       const double* weights) {
    constexpr std::string_view fn = "ruvok_range_create_from_combos";
    if (out_range == nullptr) return null_argument(fn, "out_range");
    *out_range = nullptr;
    if (count < 0) return argument_error(fn, "count must not be negative");
    // With count 0, masks may be NULL and the range is built from no combos.
    if (masks == nullptr && count > 0) return argument_error(fn, "masks must not be NULL when count > 0");
    if (!known_game(game)) return argument_error(fn, "unknown game");
    return guarded_call([&] {
        std::vector<Combo> combos(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < combos.size(); ++i) {
            // When weights is NULL, every combo gets weight 1.0; otherwise weights must hold count
            // entries.
            combos[i] = {masks[i], weights != nullptr ? weights[i] : 1.0};
        }
        hand_out(Range(std::move(combos), game_of(game)), out_range);
    });
}

int32_t ruvok_range_create_from_string(ruvok_range_t* out_range, const char* text, int32_t game) {
    return from_text("ruvok_range_create_from_string", out_range, text, game, &Range::from_string);
}

int32_t ruvok_range_create_from_string_strict(ruvok_range_t* out_range, const char* text, int32_t game) {
    return from_text("ruvok_range_create_from_string_strict", out_range, text, game, &Range::from_string_strict);
}

// The range holds whatever Range::all gives for the chosen game.
int32_t ruvok_range_create_all(ruvok_range_t* out_range, int32_t game) {
    constexpr std::string_view fn = "ruvok_range_create_all";
    if (out_range == nullptr) return null_argument(fn, "out_range");
    *out_range = nullptr;
    if (!known_game(game)) return argument_error(fn, "unknown game");
    return guarded_call([&] { hand_out(Range::all(game_of(game)), out_range); });
}

// Text that does not parse still returns a success status but leaves out_range NULL, so the caller
// must test the handle, not the status.
int32_t ruvok_try_parse_range(ruvok_range_t* out_range, const char* text) {
    constexpr std::string_view fn = "ruvok_try_parse_range";
    if (out_range == nullptr) return null_argument(fn, "out_range");
    *out_range = nullptr;
    if (text == nullptr) return null_argument(fn, "text");
    return guarded_call([&] {
        std::optional<Range> range = try_parse_range(std::string_view(text));
        if (range.has_value()) hand_out(std::move(*range), out_range);
    });
}

int32_t ruvok_range_size(ruvok_range_t range, int32_t* out_size) {
    if (range == nullptr) return null_argument("ruvok_range_size", "range");
    if (out_size == nullptr) return null_argument("ruvok_range_size", "out_size");
    *out_size = static_cast<int32_t>(range->range.size());
    return RUVOK_OK;
}

int32_t ruvok_range_empty(ruvok_range_t range, int32_t* out_empty) {
    if (range == nullptr) return null_argument("ruvok_range_empty", "range");
    if (out_empty == nullptr) return null_argument("ruvok_range_empty", "out_empty");
    *out_empty = range->range.empty() ? 1 : 0;
    return RUVOK_OK;
}

int32_t ruvok_range_game(ruvok_range_t range, int32_t* out_game) {
    if (range == nullptr) return null_argument("ruvok_range_game", "range");
    if (out_game == nullptr) return null_argument("ruvok_range_game", "out_game");
    *out_game = static_cast<int32_t>(range->range.game());
    return RUVOK_OK;
}

int32_t ruvok_range_combos(ruvok_range_t range, int32_t* out_total, uint64_t* out_masks, double* out_weights,
                           int32_t capacity) {
    if (range == nullptr) return null_argument("ruvok_range_combos", "range");
    if (out_total == nullptr) return null_argument("ruvok_range_combos", "out_total");
    // Runs outside guarded_call, since write_combos only copies from the range's own combos.
    write_combos(range->range.combos(), out_total, out_masks, out_weights, capacity);
    return RUVOK_OK;
}

int32_t ruvok_range_valid_combos(ruvok_range_t range, int32_t* out_total, uint64_t dead_mask, uint64_t* out_masks,
                                 double* out_weights, int32_t capacity) {
    if (range == nullptr) return null_argument("ruvok_range_valid_combos", "range");
    if (out_total == nullptr) return null_argument("ruvok_range_valid_combos", "out_total");
    // Runs inside guarded_call because it builds a new vector of the combos that are still live
    // with dead_mask.
    return guarded_call([&] {
        const std::vector<Combo> live = range->range.valid_combos(dead_mask);
        write_combos(live, out_total, out_masks, out_weights, capacity);
    });
}

int32_t ruvok_range_total_weight(ruvok_range_t range, double* out_weight, uint64_t dead_mask) {
    if (range == nullptr) return null_argument("ruvok_range_total_weight", "range");
    if (out_weight == nullptr) return null_argument("ruvok_range_total_weight", "out_weight");
    *out_weight = range->range.total_weight(dead_mask);
    return RUVOK_OK;
}

// Each combination makes a new handle and leaves both operand handles valid; the caller must
// destroy all three.
int32_t ruvok_range_union(ruvok_range_t* out_range, ruvok_range_t left, ruvok_range_t right) {
    return set_operation("ruvok_range_union", out_range, left, right, &range_union);
}

int32_t ruvok_range_intersection(ruvok_range_t* out_range, ruvok_range_t left, ruvok_range_t right) {
    return set_operation("ruvok_range_intersection", out_range, left, right, &range_intersection);
}

int32_t ruvok_range_difference(ruvok_range_t* out_range, ruvok_range_t left, ruvok_range_t right) {
    return set_operation("ruvok_range_difference", out_range, left, right, &range_difference);
}

int32_t ruvok_rank_starting_hands(int32_t* out_total, int32_t game, double top_percent, char* out_hands,
                                  int32_t capacity) {
    constexpr std::string_view fn = "ruvok_rank_starting_hands";
    if (out_total == nullptr) return null_argument(fn, "out_total");
    if (!known_game(game)) return argument_error(fn, "unknown game");
    return guarded_call([&] {
        // top_percent passes to the engine without a range check here.
        const std::vector<std::string_view> names = rank_starting_hands(top_percent, game_of(game));
        *out_total = static_cast<int32_t>(names.size());
        // The total is known even when out_hands is NULL or capacity is not positive.
        if (out_hands == nullptr || capacity <= 0) return;
        const std::size_t n = std::min(names.size(), static_cast<std::size_t>(capacity));
        for (std::size_t i = 0; i < n; ++i) {
            // Names sit in fixed slots of RUVOK_STARTING_HAND_SLOT bytes, so name i starts at i
            // times the slot size.
            char* slot = out_hands + i * RUVOK_STARTING_HAND_SLOT;
            // The slot is zero-filled first, so the copied name is always NUL-terminated.
            std::memset(slot, 0, RUVOK_STARTING_HAND_SLOT);
            // At most slot size minus one bytes are copied, keeping the last byte as the
            // terminator; longer names are cut short.
            std::memcpy(slot, names[i].data(), std::min<std::size_t>(names[i].size(), RUVOK_STARTING_HAND_SLOT - 1));
        }
    });
}

int32_t ruvok_generate_top_percent_range(ruvok_range_t* out_range, int32_t game, double top_percent) {
    constexpr std::string_view fn = "ruvok_generate_top_percent_range";
    if (out_range == nullptr) return null_argument(fn, "out_range");
    *out_range = nullptr;
    if (!known_game(game)) return argument_error(fn, "unknown game");
    // The range holds the hands that generate_top_percent_range gives for the game and percentage.
    return guarded_call([&] { hand_out(generate_top_percent_range(top_percent, game_of(game)), out_range); });
}

// Every handle made by a create, parse, combine or top-percent call is freed here; a NULL handle
// is a no-op.
void ruvok_range_destroy(ruvok_range_t range) { delete range; }

}  // extern "C"
