// Card and mask family.

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/cards/card.h"
#include "engine/cards/mask.h"
#include "engine/cards/mask_text.h"
#include "waist/conventions.h"

using namespace ruvok;
using namespace ruvok::waist;

extern "C" {

// text must be NUL-terminated, because its length comes from strlen. Parse errors thrown by
// card_from_string become statuses through guarded_call.
int32_t ruvok_card_from_string(const char* text, uint8_t* out_id) {
    constexpr std::string_view fn = "ruvok_card_from_string";
    if (text == nullptr) return null_argument(fn, "text");
    if (out_id == nullptr) return null_argument(fn, "out_id");
    return guarded_call([&] { *out_id = card_from_string(std::string_view(text, std::strlen(text))); });
}

// The id is passed through unsanitized and with no exception guard.
int32_t ruvok_card_from_id(uint8_t* out_id, uint8_t id) {
    if (out_id == nullptr) return null_argument("ruvok_card_from_id", "out_id");
    *out_id = card_from_id(id);
    return RUVOK_OK;
}

int32_t ruvok_card_from_rank_suit(uint8_t* out_id, int32_t rank, int32_t suit) {
    if (out_id == nullptr) return null_argument("ruvok_card_from_rank_suit", "out_id");
    // Out-of-range rank or suit errors thrown by the engine become statuses here.
    return guarded_call([&] { *out_id = card_from_rank_suit(rank, suit); });
}

int32_t ruvok_card_to_string(int32_t* out_length, uint8_t id, char* out_text, int32_t capacity) {
    if (out_length == nullptr) return null_argument("ruvok_card_to_string", "out_length");
    // Ids above 51 are mapped to 255 before conversion, unlike ruvok_card_repr, which passes the
    // raw id.
    return guarded_call([&] { write_text(card_to_string(sanitize_id(id)), out_length, out_text, capacity); });
}

int32_t ruvok_card_repr(int32_t* out_length, uint8_t id, char* out_text, int32_t capacity) {
    if (out_length == nullptr) return null_argument("ruvok_card_repr", "out_length");
    return guarded_call([&] { write_text(card_repr(id), out_length, out_text, capacity); });
}

int32_t ruvok_try_suit_from_char(int32_t* out_suit, int32_t* out_found, char ch) {
    constexpr std::string_view fn = "ruvok_try_suit_from_char";
    if (out_suit == nullptr) return null_argument(fn, "out_suit");
    if (out_found == nullptr) return null_argument(fn, "out_found");
    // A character that is not a suit is not an error: the status is still RUVOK_OK, out_found is
    // 0, and out_suit gets whatever value the lookup holds.
    const CharLookup suit = suit_from_char(ch);
    *out_suit = suit.value;
    *out_found = suit.found ? 1 : 0;
    return RUVOK_OK;
}

int32_t ruvok_card_to_mask(uint64_t* out_mask, uint8_t id) {
    if (out_mask == nullptr) return null_argument("ruvok_card_to_mask", "out_mask");
    return guarded_call([&] { *out_mask = card_to_mask(id); });
}

int32_t ruvok_cards_to_mask(uint64_t* out_mask, int32_t count, const uint8_t* ids) {
    constexpr std::string_view fn = "ruvok_cards_to_mask";
    if (out_mask == nullptr) return null_argument(fn, "out_mask");
    if (const int32_t status = check_id_array(fn, count, ids)) return status;
    return guarded_call([&] { *out_mask = cards_to_mask(sanitize_ids(ids, count)); });
}

int32_t ruvok_try_cards_text_to_mask(uint64_t* out_mask, int32_t* out_found, const char* text) {
    constexpr std::string_view fn = "ruvok_try_cards_text_to_mask";
    if (out_mask == nullptr) return null_argument(fn, "out_mask");
    if (out_found == nullptr) return null_argument(fn, "out_found");
    if (text == nullptr) return null_argument(fn, "text");
    // Text that does not parse gives out_mask 0 and out_found 0, with status RUVOK_OK.
    const std::optional<CardMask> mask = try_cards_text_mask(text);
    *out_mask = mask.value_or(0);
    *out_found = mask.has_value() ? 1 : 0;
    return RUVOK_OK;
}

int32_t ruvok_mask_to_ids(int32_t* out_total, uint64_t mask, uint8_t* out_ids, int32_t capacity) {
    if (out_total == nullptr) return null_argument("ruvok_mask_to_ids", "out_total");
    return guarded_call([&] {
        const std::vector<int> ids = mask_to_ids(mask);
        // List protocol; each int id is narrowed to a byte as it is copied.
        write_list(std::span<const int>(ids), out_total, out_ids, capacity);
    });
}

int32_t ruvok_masks_to_texts(const uint64_t* masks, int64_t count, int64_t* out_length, char* out_text,
                             int64_t capacity) {
    constexpr std::string_view fn = "ruvok_masks_to_texts";
    if (count < 0) return argument_error(fn, "count must not be negative");
    if (masks == nullptr && count > 0) return argument_error(fn, "masks must not be NULL when count > 0");
    if (out_length == nullptr) return null_argument(fn, "out_length");
    // Two passes. The first checks every mask and sums the text sizes, so out_length is the full
    // length even when out_text is NULL, and a bad mask fails before any byte is written. The
    // second pass copies piece by piece until the room runs out.
    return guarded_call([&] {
        std::size_t length = 0;
        for (int64_t i = 0; i < count; ++i) {
            if ((masks[i] & ~FULL_DECK_MASK) != 0) {
                throw std::invalid_argument(std::string(fn) + ": mask " + std::to_string(i) + " has bits above 51");
            }
            length += mask_text_size(masks[i]);
        }
        *out_length = static_cast<int64_t>(length);
        if (out_text == nullptr || capacity <= 0) return;
        // Text protocol: what fits of the whole text, then a terminator.
        const std::size_t room = static_cast<std::size_t>(capacity) - 1;
        std::size_t written = 0;
        for (int64_t i = 0; i < count && written < room; ++i) {
            // A fresh buffer for each mask; its used size comes from the end pointer that
            // write_mask_text returns.
            std::array<char, 2 * CARD_COUNT> text{};
            const auto size = static_cast<std::size_t>(write_mask_text(masks[i], text.data()) - text.data());
            const std::size_t copied = std::min(size, room - written);
            std::memcpy(out_text + written, text.data(), copied);
            written += copied;
        }
        // written never exceeds room, which is capacity - 1, so the terminator stays inside the
        // caller's buffer.
        out_text[written] = '\0';
    });
}

}  // extern "C"
