// The deck family of the waist: argument checks in order, null handles from
// failed creations, the exact-capacity deal and the truncating outputs.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "tests/cpp/random_reference.h"
#include "waist/ruvok.h"

namespace {

using Ids = std::vector<std::uint8_t>;

// A handle that is destroyed at the end of the test, also on failure.
struct OwnedDeck {
    // The handle stays null when creation fails, and the destructor still passes it to
    // ruvok_deck_destroy, which accepts null.
    ruvok_deck_t handle = nullptr;
    // The default creation gives all 52 ids in ascending order, which the argument and deal tests
    // take as their starting pile.
    OwnedDeck() { EXPECT_EQ(ruvok_deck_create(&handle), RUVOK_OK); }
    explicit OwnedDeck(const Ids& ids) {
        // The ids become the pile in list order. An empty list passes count 0, which the waist
        // accepts as an empty deck.
        EXPECT_EQ(ruvok_deck_create_from_cards(&handle, static_cast<int32_t>(ids.size()), ids.data()), RUVOK_OK);
    }
    // Copying is deleted so that two objects can never destroy the same handle.
    OwnedDeck(const OwnedDeck&) = delete;
    OwnedDeck& operator=(const OwnedDeck&) = delete;
    ~OwnedDeck() { ruvok_deck_destroy(handle); }
};

// The 52-slot buffer is always large enough because a pile holds each valid id at most once. Only
// the first total entries are kept, so a 50-card pile gives 50 ids rather than 52 with zero
// padding.
Ids cards_of(ruvok_deck_t deck) {
    std::array<std::uint8_t, 52> ids{};
    int32_t total = -1;
    EXPECT_EQ(ruvok_deck_get_cards(deck, &total, ids.data(), 52), RUVOK_OK);
    return Ids(ids.begin(), ids.begin() + total);
}

// ascending(52) is a fresh deck, and ascending(52 - k) is what is left after dealing or burning k
// cards, since those take from the back.
Ids ascending(int count) {
    Ids ids(static_cast<std::size_t>(count));
    std::iota(ids.begin(), ids.end(), std::uint8_t{0});
    return ids;
}

// The status and the text of ruvok_last_error are checked together, so each case pins the exact
// check that fired rather than just any invalid-argument result.
void expect_failure(int32_t status, int32_t expected_status, const std::string& message) {
    EXPECT_EQ(status, expected_status) << message;
    EXPECT_EQ(std::string(ruvok_last_error()), message);
}

// Each case makes one argument bad while every argument checked before it is valid, so the
// messages show the order of checks. For deal the order is deck, then out_count, then out_ids
// (even when n is 0), then ids_capacity >= n.
TEST(DeckWaist, ArgumentChecksInOrder) {
    OwnedDeck deck;
    // d is a valid deck, so the cases that pass it get past the deck check and reach the later
    // ones.
    const ruvok_deck_t d = deck.handle;
    int32_t value = 0;
    std::uint8_t ids[52] = {};
    char text[8] = {};
    struct Case {
        std::function<int32_t()> call;
        const char* message;
    };
    const std::vector<Case> cases = {
        {[&] { return ruvok_deck_create(nullptr); }, "ruvok_deck_create: out_deck must not be NULL"},
        {[&] { return ruvok_deck_create_from_cards(nullptr, -1, nullptr); },
         "ruvok_deck_create_from_cards: out_deck must not be NULL"},
        {[&] { return ruvok_deck_shuffle(nullptr); }, "ruvok_deck_shuffle: deck must not be NULL"},
        {[&] { return ruvok_deck_shuffle_seeded(nullptr, 1); }, "ruvok_deck_shuffle_seeded: deck must not be NULL"},
        {[&] { return ruvok_deck_deal(nullptr, nullptr, nullptr, 0, 5); }, "ruvok_deck_deal: deck must not be NULL"},
        {[&] { return ruvok_deck_deal(d, nullptr, nullptr, 0, 5); }, "ruvok_deck_deal: out_count must not be NULL"},
        {[&] { return ruvok_deck_deal(d, &value, nullptr, 0, 5); }, "ruvok_deck_deal: out_ids must not be NULL"},
        {[&] { return ruvok_deck_deal(d, &value, nullptr, 0, 0); }, "ruvok_deck_deal: out_ids must not be NULL"},
        {[&] { return ruvok_deck_deal(d, &value, ids, 4, 5); }, "ruvok_deck_deal: ids_capacity must be >= n"},
        {[&] { return ruvok_deck_deal(d, &value, ids, -1, 0); }, "ruvok_deck_deal: ids_capacity must be >= n"},
        {[&] { return ruvok_deck_burn(nullptr, 1); }, "ruvok_deck_burn: deck must not be NULL"},
        {[&] { return ruvok_deck_reset(nullptr, 0); }, "ruvok_deck_reset: deck must not be NULL"},
        {[&] { return ruvok_deck_remove_cards(nullptr, -1, nullptr); },
         "ruvok_deck_remove_cards: deck must not be NULL"},
        {[&] { return ruvok_deck_remove_cards(d, -1, nullptr); },
         "ruvok_deck_remove_cards: count must not be negative"},
        {[&] { return ruvok_deck_remove_cards(d, 1, nullptr); },
         "ruvok_deck_remove_cards: ids must not be NULL when count > 0"},
        {[&] { return ruvok_deck_set_cards(nullptr, -1, nullptr); }, "ruvok_deck_set_cards: deck must not be NULL"},
        {[&] { return ruvok_deck_set_cards(d, -1, nullptr); }, "ruvok_deck_set_cards: count must not be negative"},
        {[&] { return ruvok_deck_set_cards(d, 2, nullptr); },
         "ruvok_deck_set_cards: ids must not be NULL when count > 0"},
        {[&] { return ruvok_deck_get_cards(nullptr, nullptr, ids, 52); },
         "ruvok_deck_get_cards: deck must not be NULL"},
        {[&] { return ruvok_deck_get_cards(d, nullptr, ids, 52); }, "ruvok_deck_get_cards: out_total must not be NULL"},
        {[&] { return ruvok_deck_size(nullptr, nullptr); }, "ruvok_deck_size: deck must not be NULL"},
        {[&] { return ruvok_deck_size(d, nullptr); }, "ruvok_deck_size: out_size must not be NULL"},
        {[&] { return ruvok_deck_empty(nullptr, nullptr); }, "ruvok_deck_empty: deck must not be NULL"},
        {[&] { return ruvok_deck_empty(d, nullptr); }, "ruvok_deck_empty: out_empty must not be NULL"},
        {[&] { return ruvok_deck_has_cards(nullptr, nullptr, 1); }, "ruvok_deck_has_cards: deck must not be NULL"},
        {[&] { return ruvok_deck_has_cards(d, nullptr, 1); }, "ruvok_deck_has_cards: out_has must not be NULL"},
        {[&] { return ruvok_deck_repr(nullptr, nullptr, text, 8); }, "ruvok_deck_repr: deck must not be NULL"},
        {[&] { return ruvok_deck_repr(d, nullptr, text, 8); }, "ruvok_deck_repr: out_length must not be NULL"},
    };
    // value is reset to 77 before every call, so a rejected call that writes through value, as
    // out_count or another output, is caught.
    for (const Case& c : cases) {
        value = 77;
        expect_failure(c.call(), RUVOK_INVALID_ARGUMENT, c.message);
        EXPECT_EQ(value, 77) << c.message;
    }
    // None of the rejected calls touched the deck.
    EXPECT_EQ(cards_of(d), ascending(52));
}

TEST(DeckWaist, CreateGivesAFullOrderedDeck) {
    OwnedDeck deck;
    ASSERT_NE(deck.handle, nullptr);
    EXPECT_EQ(cards_of(deck.handle), ascending(52));
    // The outputs are preset to values the calls must overwrite, so a call that leaves them
    // untouched fails the checks.
    int32_t size = 0, empty = -1;
    EXPECT_EQ(ruvok_deck_size(deck.handle, &size), RUVOK_OK);
    EXPECT_EQ(ruvok_deck_empty(deck.handle, &empty), RUVOK_OK);
    EXPECT_EQ(size, 52);
    EXPECT_EQ(empty, 0);
}

TEST(DeckWaist, FailedCreationFromCardsLeavesANullHandle) {
    struct Case {
        int32_t count;
        Ids ids;
        bool null_array;
        const char* message;
    };
    // Duplicate and out-of-range ids fail with the engine's Deck::set_cards message, while the
    // negative count and null array fail in the waist's own checks. Both kinds of id reach that
    // message, whether a single bad id beside a valid one or ids of 200 and above.
    const std::vector<Case> cases = {
        {2, {3, 3}, false, "Deck::set_cards: duplicate card"},
        {2, {3, 60}, false, "Deck::set_cards: invalid Card id"},
        {2, {200, 255}, false, "Deck::set_cards: invalid Card id"},
        {-1, {}, true, "ruvok_deck_create_from_cards: count must not be negative"},
        {1, {}, true, "ruvok_deck_create_from_cards: ids must not be NULL when count > 0"},
    };
    // out starts as a non-null pointer to a local int, so a failed creation that forgets to write
    // null into it is caught.
    int sentinel = 0;
    for (const Case& c : cases) {
        auto out = reinterpret_cast<ruvok_deck_t>(&sentinel);
        // null_array replaces the vector's data with a null pointer, so the count checks are
        // exercised with no array at all.
        const std::uint8_t* ids = c.null_array ? nullptr : c.ids.data();
        expect_failure(ruvok_deck_create_from_cards(&out, c.count, ids), RUVOK_INVALID_ARGUMENT, c.message);
        EXPECT_EQ(out, nullptr) << c.message;
    }
}

TEST(DeckWaist, CreateFromCardsKeepsListOrder) {
    OwnedDeck deck(Ids{10, 20, 30});
    EXPECT_EQ(cards_of(deck.handle), (Ids{10, 20, 30}));
    ruvok_deck_t empty = nullptr;
    // Count 0 with a null array gives a valid, empty deck rather than an error.
    ASSERT_EQ(ruvok_deck_create_from_cards(&empty, 0, nullptr), RUVOK_OK);
    ASSERT_NE(empty, nullptr);
    int32_t is_empty = 0;
    EXPECT_EQ(ruvok_deck_empty(empty, &is_empty), RUVOK_OK);
    EXPECT_EQ(is_empty, 1);
    ruvok_deck_destroy(empty);
    // Destroying a null handle is accepted, which OwnedDeck's destructor depends on after a failed
    // creation.
    ruvok_deck_destroy(nullptr);
}

TEST(DeckWaist, DealNeedsExactCapacityAndDealsWhatIsThere) {
    struct Case {
        int32_t n;
        int32_t capacity;
        int32_t count;
    };
    // Each case gives n, capacity and the expected count. Capacity may exceed n, so (3, 10) deals
    // 3. An n above 52 deals the 52 present, so (60, 60) gives 52. A negative n deals nothing,
    // even with capacity -3, since -3 >= -3 passes the check.
    const std::vector<Case> cases = {{3, 3, 3}, {3, 10, 3}, {60, 60, 52}, {52, 52, 52},
                                     {0, 0, 0}, {-3, 0, 0}, {-3, -3, 0}};
    for (const Case& c : cases) {
        OwnedDeck deck;
        // The 0xEE fill shows that nothing past the dealt count is written. The buffer's 64 bytes
        // keep out[count] in range even when count is 52.
        std::vector<std::uint8_t> out(64, 0xEE);
        int32_t count = -1;
        ASSERT_EQ(ruvok_deck_deal(deck.handle, &count, out.data(), c.capacity, c.n), RUVOK_OK) << "n=" << c.n;
        EXPECT_EQ(count, c.count);
        // Cards come off the back: from an ascending deck the first dealt id is 51, then 50, and
        // the pile left is 0 to 51 - count.
        for (int32_t i = 0; i < c.count; ++i) EXPECT_EQ(out[static_cast<std::size_t>(i)], 51 - i);
        EXPECT_EQ(out[static_cast<std::size_t>(c.count)], 0xEE);
        EXPECT_EQ(cards_of(deck.handle), ascending(52 - c.count));
    }
    // A capacity of 4 for n = 5 fails before anything is dealt, so count keeps its -1 and the deck
    // stays full.
    OwnedDeck short_buffer;
    std::uint8_t out[4] = {};
    int32_t count = -1;
    expect_failure(ruvok_deck_deal(short_buffer.handle, &count, out, 4, 5), RUVOK_INVALID_ARGUMENT,
                   "ruvok_deck_deal: ids_capacity must be >= n");
    EXPECT_EQ(count, -1);
    EXPECT_EQ(cards_of(short_buffer.handle), ascending(52));
}

TEST(DeckWaist, BurnResetRemoveAndHasCards) {
    OwnedDeck deck;
    ASSERT_EQ(ruvok_deck_burn(deck.handle, 50), RUVOK_OK);
    EXPECT_EQ(cards_of(deck.handle), ascending(2));
    // Burning 9 from a 2-card pile does not fail; it empties the pile, as has_cards for 1 then
    // reports.
    ASSERT_EQ(ruvok_deck_burn(deck.handle, 9), RUVOK_OK);
    int32_t has = -1;
    // has_cards reports 1 for any n up to 0, even on an empty pile and at INT32_MIN.
    for (const int32_t n : {0, -1, INT32_MIN}) {
        ASSERT_EQ(ruvok_deck_has_cards(deck.handle, &has, n), RUVOK_OK);
        EXPECT_EQ(has, 1) << "n=" << n;
    }
    ASSERT_EQ(ruvok_deck_has_cards(deck.handle, &has, 1), RUVOK_OK);
    EXPECT_EQ(has, 0);

    ASSERT_EQ(ruvok_deck_reset(deck.handle, 0), RUVOK_OK);
    EXPECT_EQ(cards_of(deck.handle), ascending(52));
    // Ids above 51 reach the engine as the invalid id and are ignored.
    const Ids removed = {51, 51, 0, 77, 255};
    // The repeated 51 and the 0 remove those two cards once each without error, leaving ids 1 to
    // 50.
    ASSERT_EQ(ruvok_deck_remove_cards(deck.handle, 5, removed.data()), RUVOK_OK);
    Ids expected = ascending(51);
    expected.erase(expected.begin());
    EXPECT_EQ(cards_of(deck.handle), expected);
    // Count 0 with null ids is accepted and changes nothing.
    ASSERT_EQ(ruvok_deck_remove_cards(deck.handle, 0, nullptr), RUVOK_OK);
    ASSERT_EQ(ruvok_deck_has_cards(deck.handle, &has, 51), RUVOK_OK);
    EXPECT_EQ(has, 0);

    // Reset with 1 still holds each of the 52 ids exactly once, but not in a fixed order, so the
    // pile is compared only after sorting.
    ASSERT_EQ(ruvok_deck_reset(deck.handle, 1), RUVOK_OK);
    Ids sorted = cards_of(deck.handle);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, ascending(52));
}

TEST(DeckWaist, SetCardsFailureLeavesThePileUnchanged) {
    OwnedDeck deck;
    // The seeded shuffle makes the pile differ from ascending order, so the later comparison shows
    // the failed set_cards calls kept this exact order rather than leaving a fresh deck.
    ASSERT_EQ(ruvok_deck_shuffle_seeded(deck.handle, 11), RUVOK_OK);
    const Ids before = cards_of(deck.handle);
    const Ids repeated = {5, 7, 5};
    const Ids invalid = {5, 99};
    expect_failure(ruvok_deck_set_cards(deck.handle, 3, repeated.data()), RUVOK_INVALID_ARGUMENT,
                   "Deck::set_cards: duplicate card");
    expect_failure(ruvok_deck_set_cards(deck.handle, 2, invalid.data()), RUVOK_INVALID_ARGUMENT,
                   "Deck::set_cards: invalid Card id");
    EXPECT_EQ(cards_of(deck.handle), before);
    ASSERT_EQ(ruvok_deck_set_cards(deck.handle, 0, nullptr), RUVOK_OK);
    EXPECT_EQ(cards_of(deck.handle), Ids{});
}

TEST(DeckWaist, SeededShuffleMatchesTheReference) {
    OwnedDeck deck;
    ASSERT_EQ(ruvok_deck_shuffle_seeded(deck.handle, 42), RUVOK_OK);
    std::vector<int> start(52);
    std::iota(start.begin(), start.end(), 0);
    // The expected order is the reference shuffle of 0 to 51, driven by the reference Xoshiro
    // seeded with the same 42.
    const std::vector<int> expected = random_reference::shuffled(start, random_reference::Xoshiro(42));
    const Ids got = cards_of(deck.handle);
    EXPECT_EQ(std::vector<int>(got.begin(), got.end()), expected);
}

TEST(DeckWaist, GetCardsAndReprTruncate) {
    OwnedDeck deck;
    std::array<std::uint8_t, 5> ids;
    ids.fill(0xEE);
    int32_t total = -1;
    // With room for 3, only the first 3 ids are written and the rest of the buffer keeps 0xEE, yet
    // total still reports all 52.
    ASSERT_EQ(ruvok_deck_get_cards(deck.handle, &total, ids.data(), 3), RUVOK_OK);
    EXPECT_EQ(total, 52);
    EXPECT_EQ(ids, (std::array<std::uint8_t, 5>{0, 1, 2, 0xEE, 0xEE}));
    total = -1;
    // A null buffer is accepted here and only the total is written.
    ASSERT_EQ(ruvok_deck_get_cards(deck.handle, &total, nullptr, 52), RUVOK_OK);
    EXPECT_EQ(total, 52);

    std::string text(200, '#');
    int32_t length = -1;
    // The text has two characters per card, rank then suit, in id order, so 52 cards give length
    // 104 without the terminator. A 64-byte buffer receives 63 characters plus a terminating zero.
    ASSERT_EQ(ruvok_deck_repr(deck.handle, &length, text.data(), 64), RUVOK_OK);
    EXPECT_EQ(length, 104);
    EXPECT_EQ(text.substr(0, 64),
              std::string("2c3c4c5c6c7c8c9cTcJcQcKcAc2d3d4d5d6d7d8d9dTdJdQdKdAd2h3h4h5h6h7") + '\0');
    // 105 bytes fit all 104 characters and the terminator, and the text ends with the last three
    // ids, QsKsAs.
    ASSERT_EQ(ruvok_deck_repr(deck.handle, &length, text.data(), 105), RUVOK_OK);
    EXPECT_EQ(std::string(text.c_str()).size(), 104u);
    EXPECT_EQ(std::string(text.c_str()).substr(98), "QsKsAs");
    length = -1;
    // A null buffer of size 0 only reports the length.
    ASSERT_EQ(ruvok_deck_repr(deck.handle, &length, nullptr, 0), RUVOK_OK);
    EXPECT_EQ(length, 104);

    OwnedDeck empty(Ids{});
    text.assign(4, '#');
    // An empty deck reports length 0, and the buffer's first byte still gets the terminator.
    ASSERT_EQ(ruvok_deck_repr(empty.handle, &length, text.data(), 4), RUVOK_OK);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(text[0], '\0');
}

}  // namespace
