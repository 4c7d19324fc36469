// Deck family.

#include <memory>

#include "engine/cards/deck.h"
#include "waist/conventions.h"

using namespace ruvok;
using namespace ruvok::waist;

// The object behind a ruvok_deck_t handle.
struct ruvok_deck {
    // The engine deck this handle owns; it is freed by ruvok_deck_destroy.
    Deck deck;
};

extern "C" {

// out_deck is set to NULL first, so a failed allocation leaves the caller with NULL. reset(false)
// passes the same flag that ruvok_deck_reset maps from a zero shuffle argument.
int32_t ruvok_deck_create(ruvok_deck_t* out_deck) {
    if (out_deck == nullptr) return null_argument("ruvok_deck_create", "out_deck");
    *out_deck = nullptr;
    return guarded_call([&] {
        auto handle = std::make_unique<ruvok_deck>();
        handle->deck.reset(false);
        *out_deck = handle.release();
    });
}

int32_t ruvok_deck_create_from_cards(ruvok_deck_t* out_deck, int32_t count, const uint8_t* ids) {
    constexpr std::string_view fn = "ruvok_deck_create_from_cards";
    // out_deck is cleared before the id-array check, so argument errors also leave NULL behind.
    // Ids above 51 are mapped to 255 before set_cards.
    if (out_deck == nullptr) return null_argument(fn, "out_deck");
    *out_deck = nullptr;
    if (const int32_t status = check_id_array(fn, count, ids)) return status;
    return guarded_call([&] {
        auto handle = std::make_unique<ruvok_deck>();
        handle->deck.set_cards(sanitize_ids(ids, count));
        *out_deck = handle.release();
    });
}

// Deleting NULL does nothing.
void ruvok_deck_destroy(ruvok_deck_t deck) { delete deck; }

int32_t ruvok_deck_shuffle(ruvok_deck_t deck) {
    if (deck == nullptr) return null_argument("ruvok_deck_shuffle", "deck");
    return guarded_call([&] { deck->deck.shuffle(); });
}

int32_t ruvok_deck_shuffle_seeded(ruvok_deck_t deck, uint64_t seed) {
    if (deck == nullptr) return null_argument("ruvok_deck_shuffle_seeded", "deck");
    return guarded_call([&] { deck->deck.shuffle_seeded(seed); });
}

// Unlike the list-protocol calls, out_ids is required here. Capacity is checked against n before
// dealing, so a too-small buffer returns an error with the deck unchanged. out_count is the number
// of cards deal actually returned.
int32_t ruvok_deck_deal(ruvok_deck_t deck, int32_t* out_count, uint8_t* out_ids, int32_t ids_capacity, int32_t n) {
    constexpr std::string_view fn = "ruvok_deck_deal";
    if (deck == nullptr) return null_argument(fn, "deck");
    if (out_count == nullptr) return null_argument(fn, "out_count");
    if (out_ids == nullptr) return null_argument(fn, "out_ids");
    if (ids_capacity < n) return argument_error(fn, "ids_capacity must be >= n");
    return guarded_call([&] {
        const std::vector<std::uint8_t> dealt = deck->deck.deal(n);
        std::copy(dealt.begin(), dealt.end(), out_ids);
        *out_count = static_cast<int32_t>(dealt.size());
    });
}

// Errors that burn throws become statuses here.
int32_t ruvok_deck_burn(ruvok_deck_t deck, int32_t n) {
    if (deck == nullptr) return null_argument("ruvok_deck_burn", "deck");
    return guarded_call([&] { deck->deck.burn(n); });
}

int32_t ruvok_deck_reset(ruvok_deck_t deck, int32_t shuffle) {
    if (deck == nullptr) return null_argument("ruvok_deck_reset", "deck");
    // Any nonzero shuffle argument counts as true.
    return guarded_call([&] { deck->deck.reset(shuffle != 0); });
}

int32_t ruvok_deck_remove_cards(ruvok_deck_t deck, int32_t count, const uint8_t* ids) {
    constexpr std::string_view fn = "ruvok_deck_remove_cards";
    if (deck == nullptr) return null_argument(fn, "deck");
    if (const int32_t status = check_id_array(fn, count, ids)) return status;
    // check_id_array runs before any change to the deck, and ids above 51 become 255.
    return guarded_call([&] { deck->deck.remove_cards(sanitize_ids(ids, count)); });
}

int32_t ruvok_deck_set_cards(ruvok_deck_t deck, int32_t count, const uint8_t* ids) {
    constexpr std::string_view fn = "ruvok_deck_set_cards";
    if (deck == nullptr) return null_argument(fn, "deck");
    if (const int32_t status = check_id_array(fn, count, ids)) return status;
    // Replaces the deck's cards with the sanitized ids.
    return guarded_call([&] { deck->deck.set_cards(sanitize_ids(ids, count)); });
}

int32_t ruvok_deck_get_cards(ruvok_deck_t deck, int32_t* out_total, uint8_t* out_ids, int32_t capacity) {
    constexpr std::string_view fn = "ruvok_deck_get_cards";
    if (deck == nullptr) return null_argument(fn, "deck");
    if (out_total == nullptr) return null_argument(fn, "out_total");
    // List protocol: out_total always gets the full card count, and out_ids may be NULL to ask for
    // only that count.
    return guarded_call([&] { write_list(deck->deck.cards(), out_total, out_ids, capacity); });
}

int32_t ruvok_deck_size(ruvok_deck_t deck, int32_t* out_size) {
    constexpr std::string_view fn = "ruvok_deck_size";
    if (deck == nullptr) return null_argument(fn, "deck");
    if (out_size == nullptr) return null_argument(fn, "out_size");
    *out_size = deck->deck.size();
    return RUVOK_OK;
}

int32_t ruvok_deck_empty(ruvok_deck_t deck, int32_t* out_empty) {
    constexpr std::string_view fn = "ruvok_deck_empty";
    if (deck == nullptr) return null_argument(fn, "deck");
    if (out_empty == nullptr) return null_argument(fn, "out_empty");
    *out_empty = deck->deck.empty() ? 1 : 0;
    return RUVOK_OK;
}

int32_t ruvok_deck_has_cards(ruvok_deck_t deck, int32_t* out_has, int32_t n) {
    constexpr std::string_view fn = "ruvok_deck_has_cards";
    if (deck == nullptr) return null_argument(fn, "deck");
    if (out_has == nullptr) return null_argument(fn, "out_has");
    *out_has = deck->deck.has_cards(n) ? 1 : 0;
    return RUVOK_OK;
}

int32_t ruvok_deck_repr(ruvok_deck_t deck, int32_t* out_length, char* out_text, int32_t capacity) {
    constexpr std::string_view fn = "ruvok_deck_repr";
    if (deck == nullptr) return null_argument(fn, "deck");
    if (out_length == nullptr) return null_argument(fn, "out_length");
    // The deck's text goes out through the text protocol.
    return guarded_call([&] { write_text(deck->deck.text(), out_length, out_text, capacity); });
}

}  // extern "C"
