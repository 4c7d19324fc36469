// The engine's Deck: filling, dealing, burning, pruning, loading and both shuffles.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/cards/deck.h"

namespace {

using Ids = std::vector<std::uint8_t>;

// Copies the pile from bottom to top; the last element is the top card, the one deal takes first.
Ids pile_of(const ruvok::Deck& deck) { return {deck.cards().begin(), deck.cards().end()}; }

// Both bounds are inclusive; from > to gives an empty list, as ascending(0, -1) does for a size of
// 0.
Ids ascending(int from, int to) {
    Ids ids;
    for (int id = from; id <= to; ++id) ids.push_back(static_cast<std::uint8_t>(id));
    return ids;
}

// reset(false) refills in id order, so the pile is 0 to 51 with 51 on top.
ruvok::Deck full_deck() {
    ruvok::Deck deck;
    deck.reset(false);
    return deck;
}

// set_cards replaces the whole pile, so any ids it accepts give exactly that pile.
ruvok::Deck deck_of(const Ids& ids) {
    ruvok::Deck deck;
    deck.set_cards(ids);
    return deck;
}

TEST(DeckEngine, DefaultIsEmptyAndResetFillsInIdOrder) {
    ruvok::Deck deck;
    EXPECT_TRUE(deck.empty());
    EXPECT_EQ(deck.size(), 0);
    EXPECT_EQ(deck.text(), "");
    deck.reset(false);
    EXPECT_EQ(pile_of(deck), ascending(0, 51));
    std::string expected;
    for (const char suit : std::string("cdhs")) {
        for (const char rank : std::string("23456789TJQKA")) expected += {rank, suit};
    }
    EXPECT_EQ(deck.text(), expected);
    EXPECT_EQ(deck.text().size(), 104u);
}

// reset(true) discards the {4, 9} pile, refills all 52 and shuffles; sorting proves the contents.
TEST(DeckEngine, ResetWithShuffleRefillsThenShuffles) {
    ruvok::Deck deck = deck_of({4, 9});
    deck.reset(true);
    Ids sorted = pile_of(deck);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, ascending(0, 51));
    // One fixed order out of 52! for either draw of 2^32 seeds: not a real risk.
    EXPECT_NE(pile_of(deck), ascending(0, 51));
}

TEST(DeckEngine, DealTakesFromTheTop) {
    struct Case {
        int n;
        Ids dealt;
        int left;
    };
    Ids all_top_first = ascending(0, 51);
    std::reverse(all_top_first.begin(), all_top_first.end());
    const std::vector<Case> cases = {
        {1, {51}, 51}, {3, {51, 50, 49}, 49}, {52, all_top_first, 0}, {60, all_top_first, 0},
        {0, {}, 52},   {-2, {}, 52},          {INT32_MIN, {}, 52},
    };
    // deal(n) returns the top n cards in the order dealt. An n above the size takes everything,
    // and any n of 0 or below, down to INT32_MIN, takes nothing. burn must leave the same pile
    // without returning the cards.
    for (const Case& c : cases) {
        ruvok::Deck deck = full_deck();
        EXPECT_EQ(deck.deal(c.n), c.dealt) << "n=" << c.n;
        EXPECT_EQ(pile_of(deck), ascending(0, c.left - 1)) << "n=" << c.n;

        ruvok::Deck burnt = full_deck();
        burnt.burn(c.n);
        EXPECT_EQ(pile_of(burnt), pile_of(deck)) << "burn n=" << c.n;
    }
}

TEST(DeckEngine, DealingAndBurningPastTheEnd) {
    ruvok::Deck deck = deck_of({7, 3});
    // The list's last id is on top, so 3 is dealt before 7; asking for 5 yields only those 2.
    EXPECT_EQ(deck.deal(5), (Ids{3, 7}));
    EXPECT_TRUE(deck.empty());
    EXPECT_EQ(deck.deal(1), Ids{});
    deck.burn(3);
    EXPECT_TRUE(deck.empty());
    deck.reset(false);
    deck.burn(100);
    EXPECT_TRUE(deck.empty());
}

TEST(DeckEngine, SetCardsLoadsInOrderWithTheLastOnTop) {
    ruvok::Deck deck = full_deck();
    deck.set_cards(Ids{10, 20, 30});
    EXPECT_EQ(deck.size(), 3);
    // Text runs bottom to top: 10 is Qc, 20 is 9d and 30 is 6h.
    EXPECT_EQ(deck.text(), "Qc9d6h");
    EXPECT_EQ(deck.deal(1), Ids{30});
    EXPECT_EQ(pile_of(deck), (Ids{10, 20}));
    deck.set_cards(Ids{});
    EXPECT_TRUE(deck.empty());
}

TEST(DeckEngine, SetCardsRejectsAndLeavesThePileAlone) {
    struct Case {
        Ids ids;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{5, 7, 5}, "Deck::set_cards: duplicate card"},
        {{5, 52}, "Deck::set_cards: invalid Card id"},
        {{255}, "Deck::set_cards: invalid Card id"},
        // The first failing id in list order decides the message.
        {{52, 5, 5}, "Deck::set_cards: invalid Card id"},
        {{5, 5, 52}, "Deck::set_cards: duplicate card"},
        {{0, 51, 0}, "Deck::set_cards: duplicate card"},
    };
    for (const Case& c : cases) {
        ruvok::Deck deck = full_deck();
        // Starts from a seeded shuffled pile, so the check that a refusal leaves the pile alone
        // also covers order, not just contents.
        deck.shuffle_seeded(7);
        const Ids before = pile_of(deck);
        try {
            deck.set_cards(c.ids);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(pile_of(deck), before);
    }
}

TEST(DeckEngine, RemoveCardsDropsFirstOccurrencesKeepingOrder) {
    ruvok::Deck deck = full_deck();
    // Removing 51 twice and 0 once leaves 1 to 50. The second 51 finds nothing more to drop.
    deck.remove_cards(Ids{51, 51, 0});
    EXPECT_EQ(pile_of(deck), ascending(1, 50));

    // On a shuffled pile the others keep their relative order; absent ids
    // and the invalid id are ignored.
    ruvok::Deck shuffled = full_deck();
    shuffled.shuffle_seeded(99);
    Ids expected = pile_of(shuffled);
    const Ids removed = {17, 3, 40};
    std::erase_if(expected,
                  [&](std::uint8_t id) { return std::find(removed.begin(), removed.end(), id) != removed.end(); });
    // 17 appears twice and 255 is not a card; the result equals a plain filter of 17, 3 and 40
    // from the pile.
    shuffled.remove_cards(Ids{17, 255, 3, 40, 17});
    EXPECT_EQ(pile_of(shuffled), expected);

    ruvok::Deck empty;
    empty.remove_cards(Ids{1, 2});
    EXPECT_TRUE(empty.empty());
}

TEST(DeckEngine, HasCardsComparesSigned) {
    struct Case {
        int size;
        int n;
        bool expected;
    };
    const std::vector<Case> cases = {
        {52, 52, true},       {52, 53, false}, {0, 0, true}, {0, -1, true},
        {0, INT32_MIN, true}, {0, 1, false},   {3, 3, true}, {3, 4, false},
    };
    for (const Case& c : cases) {
        ruvok::Deck deck = deck_of(ascending(0, c.size - 1));
        // has_cards(n) compares size >= n as signed ints, so any negative n is true even on an
        // empty deck.
        EXPECT_EQ(deck.has_cards(c.n), c.expected) << "size " << c.size << " n " << c.n;
    }
}

TEST(DeckEngine, SeededShuffleIsReproducible) {
    ruvok::Deck a = full_deck();
    ruvok::Deck b = full_deck();
    a.shuffle_seeded(42);
    b.shuffle_seeded(42);
    EXPECT_EQ(pile_of(a), pile_of(b));
    b.reset(false);
    b.shuffle_seeded(43);
    EXPECT_NE(pile_of(a), pile_of(b));
    // Piles of 0 or 1 cards come out of both shuffles unchanged.
    for (const Ids& tiny : {Ids{}, Ids{9}}) {
        ruvok::Deck deck = deck_of(tiny);
        deck.shuffle_seeded(5);
        deck.shuffle();
        EXPECT_EQ(pile_of(deck), tiny);
    }
}

TEST(DeckEngine, SeededPermutationDependsOnlyOnSeedAndSize) {
    for (const std::uint64_t seed : {std::uint64_t{0}, std::uint64_t{42}, UINT64_MAX}) {
        for (const int size : {2, 5, 13, 52}) {
            // Where each position's card comes from, read off a pile of 0..size-1.
            ruvok::Deck positions = deck_of(ascending(0, size - 1));
            positions.shuffle_seeded(seed);
            const Ids from = pile_of(positions);

            Ids ids(static_cast<std::size_t>(size));
            // Since 19 and 52 share no factor, these ids are distinct for any size up to 52, and
            // none equals its position.
            for (int i = 0; i < size; ++i)
                ids[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((i * 19 + 7) % 52);
            ruvok::Deck deck = deck_of(ids);
            deck.shuffle_seeded(seed);
            Ids once(ids.size());
            // The same seed must move a pile of different ids exactly as it moved 0 to size-1.
            for (std::size_t i = 0; i < ids.size(); ++i) once[i] = ids[from[i]];
            EXPECT_EQ(pile_of(deck), once) << "seed " << seed << " size " << size;

            // A second shuffle with the same seed applies the same permutation again, so nothing
            // carried in the deck changes it.
            deck.shuffle_seeded(seed);
            Ids twice(ids.size());
            for (std::size_t i = 0; i < ids.size(); ++i) twice[i] = once[from[i]];
            EXPECT_EQ(pile_of(deck), twice) << "seed " << seed << " size " << size;
        }
    }
}

TEST(DeckEngine, RandomShufflePermutesTheCurrentPile) {
    const Ids ids = {40, 2, 33, 17, 8, 51, 0, 26};
    ruvok::Deck deck = deck_of(ids);
    std::set<std::string> orders;
    for (int i = 0; i < 20; ++i) {
        // Each shuffle starts from the previous order; sorting must always give back the same
        // eight ids.
        deck.shuffle();
        Ids sorted = pile_of(deck);
        orders.insert(std::string(sorted.begin(), sorted.end()));
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (Ids{0, 2, 8, 17, 26, 33, 40, 51}));
    }
    // Twenty draws from 40,320 orders all landing on one or two would mean
    // the random device is not being read.
    EXPECT_GT(orders.size(), 2u);
}

}  // namespace
