// Evaluation and judging family.

#include <algorithm>
#include <span>
#include <vector>

#include "engine/cards/game.h"
#include "engine/eval/batch.h"
#include "engine/eval/describe.h"
#include "engine/eval/evaluate.h"
#include "engine/eval/judge.h"
#include "waist/conventions.h"

using namespace ruvok;
using namespace ruvok::waist;

namespace {

// Copies the category, the kicker count and every kicker slot into the C record, including slots
// past kicker_count, so the record carries whatever the unpacked value holds there.
ruvok_hand_value_t to_record(const UnpackedHandValue& value) noexcept {
    ruvok_hand_value_t record{};
    record.category = value.category;
    record.kicker_count = value.kicker_count;
    std::copy(value.kickers.begin(), value.kickers.end(), record.kickers);
    return record;
}

// The packed overload unpacks first and then shares the field copy above, so a packed value and
// its unpacked form give the same record.
ruvok_hand_value_t to_record(PackedHandValue value) noexcept { return to_record(unpack_hand_value(value)); }

// Every field cut to its low byte.
UnpackedHandValue from_record(const ruvok_hand_value_t& record) noexcept {
    UnpackedHandValue value;
    value.category = static_cast<std::uint8_t>(record.category);
    value.kicker_count = static_cast<std::uint8_t>(record.kicker_count);
    // Exactly five kickers are read from the record whatever its kicker_count says, so all five
    // slots of the record must be filled.
    std::transform(record.kickers, record.kickers + 5, value.kickers.begin(),
                   [](int32_t rank) { return static_cast<std::uint8_t>(rank); });
    return value;
}

// Only game codes 0 and 1 are accepted, and every entry point checks this before its static_cast
// to GameType, so no other value ever becomes a GameType.
bool known_game(int32_t game) noexcept { return game == 0 || game == 1; }

}  // namespace

extern "C" {

// All pointer and count checks come before guarded_call, so a bad argument is reported without
// touching the engine; a count of 0 with a non-null ids pointer is passed on as an empty list.
int32_t ruvok_evaluate_cards(ruvok_hand_value_t* out_value, const uint8_t* ids, int32_t count) {
    constexpr std::string_view fn = "ruvok_evaluate_cards";
    if (out_value == nullptr) return null_argument(fn, "out_value");
    if (ids == nullptr) return null_argument(fn, "ids");
    if (count < 0) return argument_error(fn, "count must not be negative");
    return guarded_call([&] { *out_value = to_record(evaluate_cards(sanitize_ids(ids, count))); });
}

// The mask goes to the engine without any check on which bits are set; only the output pointer is
// checked here.
int32_t ruvok_evaluate_mask(ruvok_hand_value_t* out_value, uint64_t mask) {
    if (out_value == nullptr) return null_argument("ruvok_evaluate_mask", "out_value");
    return guarded_call_as_failure([&] { *out_value = to_record(evaluate_mask(mask)); });
}

// A count of 0 lets both arrays be NULL, since the spans built from them are empty; threads passes
// through unchanged once it is known not to be negative.
int32_t ruvok_evaluate_masks(const uint64_t* masks, int64_t count, uint32_t* out_values, int32_t threads) {
    constexpr std::string_view fn = "ruvok_evaluate_masks";
    if (count < 0) return argument_error(fn, "count must not be negative");
    if (masks == nullptr && count > 0) return argument_error(fn, "masks must not be NULL when count > 0");
    if (out_values == nullptr && count > 0) return argument_error(fn, "out_values must not be NULL when count > 0");
    if (threads < 0) return argument_error(fn, "threads must not be negative");
    // The cast cannot wrap because count was checked to be non-negative above, and both spans get
    // the same length n.
    const auto n = static_cast<std::size_t>(count);
    return guarded_call([&] { evaluate_masks(std::span(masks, n), std::span(out_values, n), threads); });
}

// evaluate_hand yields the unpacked form, so the record comes from the unpacked overload of
// to_record.
int32_t ruvok_evaluate_hand(ruvok_hand_value_t* out_value, int32_t game, uint64_t board_mask, uint64_t hole_mask) {
    constexpr std::string_view fn = "ruvok_evaluate_hand";
    if (out_value == nullptr) return null_argument(fn, "out_value");
    if (!known_game(game)) return argument_error(fn, "unknown game");
    return guarded_call_as_failure(
        [&] { *out_value = to_record(evaluate_hand(board_mask, hole_mask, static_cast<GameType>(game))); });
}

// Writes the engine's packed value as it is; ruvok_unpack_hand_value turns it back into the same
// record that ruvok_evaluate_mask would give.
int32_t ruvok_evaluate_mask_packed(uint32_t* out_value, uint64_t mask) {
    if (out_value == nullptr) return null_argument("ruvok_evaluate_mask_packed", "out_value");
    return guarded_call_as_failure([&] { *out_value = evaluate_mask(mask); });
}

// Same checks as ruvok_evaluate_hand, but the unpacked result is packed before it is written.
int32_t ruvok_evaluate_hand_packed(uint32_t* out_value, int32_t game, uint64_t board_mask, uint64_t hole_mask) {
    constexpr std::string_view fn = "ruvok_evaluate_hand_packed";
    if (out_value == nullptr) return null_argument(fn, "out_value");
    if (!known_game(game)) return argument_error(fn, "unknown game");
    return guarded_call_as_failure(
        [&] { *out_value = pack_hand_value(evaluate_hand(board_mask, hole_mask, static_cast<GameType>(game))); });
}

// Any 32-bit value is accepted and unpacked, with no guarded_call around it.
int32_t ruvok_unpack_hand_value(ruvok_hand_value_t* out_value, uint32_t packed) {
    if (out_value == nullptr) return null_argument("ruvok_unpack_hand_value", "out_value");
    *out_value = to_record(PackedHandValue{packed});
    return RUVOK_OK;
}

int32_t ruvok_judge(int32_t* out_count, int32_t num_players, const uint64_t* player_hole_masks, int32_t* out_winners,
                    int32_t winners_capacity, int32_t game, uint64_t board_mask) {
    constexpr std::string_view fn = "ruvok_judge";
    if (out_count == nullptr) return null_argument(fn, "out_count");
    if (num_players < 0) return argument_error(fn, "num_players must not be negative");
    if (player_hole_masks == nullptr && num_players > 0) {
        return argument_error(fn, "player_hole_masks must not be NULL when num_players > 0");
    }
    if (out_winners == nullptr && num_players > 0) return null_argument(fn, "out_winners");
    // Room is checked against num_players rather than the number of winners, which is known only
    // after judging; with num_players 0, a capacity of 0 and a NULL out_winners pass.
    if (winners_capacity < num_players) return argument_error(fn, "winners_capacity must be >= num_players");
    if (!known_game(game)) return argument_error(fn, "unknown game");
    return guarded_call([&] {
        // The caller's masks are copied into a vector, because the judge functions take the
        // players as a vector of CardMask.
        const std::vector<CardMask> players(player_hole_masks, player_hole_masks + num_players);
        // Only GameType::Plo selects the PLO judge; the other accepted code goes to the hold'em
        // judge.
        const std::vector<int> winners = static_cast<GameType>(game) == GameType::Plo
                                             ? judge_plo(players, board_mask)
                                             : judge_holdem(players, board_mask);
        // The winners are copied before out_count is set, so out_count is written only when the
        // winner list was produced and copied.
        std::copy(winners.begin(), winners.end(), out_winners);
        *out_count = static_cast<int32_t>(winners.size());
    });
}

int32_t ruvok_describe_hand(const ruvok_hand_value_t* value, int32_t* out_length, char* out_text, int32_t capacity) {
    constexpr std::string_view fn = "ruvok_describe_hand";
    if (value == nullptr) return null_argument(fn, "value");
    if (out_length == nullptr) return null_argument(fn, "out_length");
    // Checked here because from_record keeps only the low byte, so a kicker_count of -1 would
    // otherwise reach describe_hand as 255.
    if (value->kicker_count < 0 || value->kicker_count > 5) return argument_error(fn, "kicker_count must be in [0, 5]");
    return guarded_call([&] { write_text(describe_hand(from_record(*value)), out_length, out_text, capacity); });
}

}  // extern "C"
