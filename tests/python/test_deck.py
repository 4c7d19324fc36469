"""The deck submodule: construction, shuffling, dealing, loading and pickling."""

import copy
import pickle

import pytest

import _ruvok
from _ruvok.card import Card
from _ruvok.deck import Deck

MASK64 = (1 << 64) - 1
FULL_TEXT = "".join(rank + suit for suit in "cdhs" for rank in "23456789TJQKA")


# A plain reference of the seeded shuffle: xoshiro256++ seeded through
# SplitMix64, the 64-bit bounded draw with its rejection rule, and the
# forward swap order. Python's big ints give the 128-bit product directly.
def _splitmix_outputs(seed, count):
    state = seed
    for _ in range(count):
        state = (state + 0x9E3779B97F4A7C15) & MASK64
        z = state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK64
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK64
        yield z ^ (z >> 31)


def _rotl(x, k):
    return ((x << k) | (x >> (64 - k))) & MASK64


def _xoshiro(seed):
    s0, s1, s2, s3 = _splitmix_outputs(seed, 4)
    while True:
        yield (_rotl((s0 + s3) & MASK64, 23) + s0) & MASK64
        t = (s1 << 17) & MASK64
        s2 ^= s0
        s3 ^= s1
        s1 ^= s2
        s0 ^= s3
        s2 ^= t
        s3 = _rotl(s3, 45)


def _bounded(outputs, b):
    threshold = ((1 << 64) - b) % b
    while True:
        product = next(outputs) * b
        low = product & MASK64
        if low >= b or low >= threshold:
            return product >> 64


def reference_shuffle(ids, seed):
    pile = list(ids)
    outputs = _xoshiro(seed)
    for t in range(1, len(pile)):
        k = _bounded(outputs, t + 1)
        pile[t], pile[k] = pile[k], pile[t]
    return pile


def cards(ids):
    return [Card.from_id(i) for i in ids]


def test_submodule_and_fresh_deck():
    assert _ruvok.deck.__doc__ == "Deck operations"
    deck = Deck()
    assert deck.size() == 52
    assert not deck.empty()
    assert deck.card_ids == list(range(52))
    assert deck.cards == cards(range(52))
    assert all(type(card) is Card for card in deck.cards)
    assert repr(deck) == FULL_TEXT
    assert len(repr(deck)) == 104


TOP_FIRST = list(range(51, -1, -1))


@pytest.mark.parametrize(
    ("n", "dealt"),
    [
        (1, [51]),
        (3, [51, 50, 49]),
        (52, TOP_FIRST),
        (53, TOP_FIRST),
        (100, TOP_FIRST),
        (2**31 - 1, TOP_FIRST),
        (0, []),
        (-1, []),
        (-(2**31), []),
    ],
)
def test_deal_and_burn(n, dealt):
    deck = Deck()
    assert [card.id for card in deck.deal(n)] == dealt
    assert deck.card_ids == list(range(52 - len(dealt)))
    burnt = Deck()
    assert burnt.burn(n) is None
    assert burnt.card_ids == deck.card_ids


def test_default_counts_are_one():
    deck = Deck()
    assert deck.deal() == [Card.from_string("As")]
    deck.burn()
    assert deck.deal_one() == Card.from_string("Qs")
    assert deck.size() == 49
    assert deck.has_cards()
    assert deck.deal(n=2) == cards([48, 47])
    deck.burn(n=2)
    assert deck.has_cards(n=45)
    assert not deck.has_cards(46)


def test_dealing_past_the_end():
    short = Deck(cards([8, 30, 12]))
    assert short.deal(10) == cards([12, 30, 8])
    assert short.empty()
    deck = Deck()
    assert len(deck.deal(100)) == 52
    assert deck.deal(0) == []
    assert deck.deal(-1) == []
    assert deck.deal(5) == []
    card = deck.deal_one()
    assert (str(card), card.id) == ("Invalid", 255)
    assert deck.empty()
    assert deck.size() == 0
    deck.burn(3)
    assert deck.has_cards(0)
    assert deck.has_cards(-5)
    assert not deck.has_cards()
    assert repr(deck) == ""


@pytest.mark.parametrize("method", ["deal", "burn", "has_cards"])
@pytest.mark.parametrize("bad", [2**31, -(2**31) - 1, 1.5, "3", None])
def test_count_arguments_are_int32(method, bad):
    deck = Deck()
    with pytest.raises(TypeError):
        getattr(deck, method)(bad)
    assert deck.size() == 52


@pytest.mark.parametrize("seed", [0, 1, 42, 0x0123456789ABCDEF, 2**64 - 1])
def test_seeded_shuffle_matches_reference(seed):
    deck = Deck()
    deck.shuffle(seed)
    assert deck.card_ids == reference_shuffle(range(52), seed)
    other = Deck()
    other.shuffle(seed=seed)
    assert other.card_ids == deck.card_ids


@pytest.mark.parametrize("seed", [7, 2**63])
def test_seeded_permutation_ignores_the_ids(seed):
    ids = [44, 3, 19, 50, 0, 27, 8, 33, 12]
    positions = reference_shuffle(range(len(ids)), seed)
    deck = Deck(cards(ids))
    deck.shuffle(seed)
    once = [ids[p] for p in positions]
    assert deck.card_ids == once
    deck.shuffle(seed)
    assert deck.card_ids == [once[p] for p in positions]
    # A dealt-down pile is shuffled as it stands.
    partial = Deck()
    partial.deal(40)
    partial.shuffle(seed)
    assert partial.card_ids == reference_shuffle(range(12), seed)


@pytest.mark.parametrize("bad", [-1, 2**64, 1.5, "42"])
def test_seed_must_be_unsigned_64_bit(bad):
    deck = Deck()
    with pytest.raises(TypeError):
        deck.shuffle(bad)
    assert deck.card_ids == list(range(52))


def test_random_shuffle_and_reset():
    deck = Deck([Card.from_id(i) for i in (5, 9, 14, 22, 31, 40, 47, 51)])
    orders = set()
    for _ in range(20):
        assert deck.shuffle() is None
        orders.add(tuple(deck.card_ids))
        assert sorted(deck.card_ids) == [5, 9, 14, 22, 31, 40, 47, 51]
    assert len(orders) > 2
    deck.reset()
    assert sorted(deck.card_ids) == list(range(52))
    assert deck.card_ids != list(range(52))
    deck.reset(False)
    assert deck.card_ids == list(range(52))
    deck.shuffle(3)
    deck.reset(shuffle=False)
    assert deck.card_ids == list(range(52))


@pytest.mark.parametrize(
    "make",
    [list, tuple, lambda cs: (c for c in cs)],
    ids=["list", "tuple", "generator"],
)
def test_construct_from_card_sequences(make):
    deck = Deck(make(cards([10, 20, 30])))
    assert deck.card_ids == [10, 20, 30]
    assert repr(deck) == "Qc9d6h"
    assert deck.deal_one() == Card.from_id(30)
    assert deck.card_ids == [10, 20]


def test_construct_from_a_set():
    deck = Deck({Card.from_id(4), Card.from_id(9)})
    assert sorted(deck.card_ids) == [4, 9]


@pytest.mark.parametrize(
    ("ids", "message"),
    [
        ([3, 3], "Deck::set_cards: duplicate card"),
        ([5, 7, 5], "Deck::set_cards: duplicate card"),
        ([5, 255], "Deck::set_cards: invalid Card id"),
        ([255, 5, 5], "Deck::set_cards: invalid Card id"),
    ],
)
def test_bad_cards_are_rejected_and_change_nothing(ids, message):
    with pytest.raises(ValueError) as caught:
        Deck(cards(ids))
    assert str(caught.value) == message
    deck = Deck()
    deck.shuffle(9)
    before = deck.card_ids
    with pytest.raises(ValueError) as caught:
        deck.set_cards(cards(ids))
    assert str(caught.value) == message
    assert deck.card_ids == before


@pytest.mark.parametrize("bad", [[51], [Card.from_id(1), "As"], 5, None])
def test_non_card_sequences_raise_type_error(bad):
    with pytest.raises(TypeError):
        Deck(bad)
    deck = Deck()
    for method in (deck.set_cards, deck.remove_cards):
        with pytest.raises(TypeError):
            method(bad)
    assert deck.size() == 52


def test_set_cards():
    deck = Deck()
    assert deck.set_cards(cards([10, 20, 30])) is None
    assert deck.card_ids == [10, 20, 30]
    assert not deck.has_cards(3 + 1)
    assert deck.has_cards(3)
    assert deck.deal_one().id == 30
    assert not deck.has_cards(3)
    deck.set_cards([])
    assert deck.empty()
    empty = Deck([])
    assert empty.empty()
    assert repr(empty) == ""
    assert empty.has_cards(0)


def test_remove_cards():
    deck = Deck()
    assert deck.remove_cards(cards([51, 51, 0])) is None
    assert deck.card_ids == list(range(1, 51))
    deck.remove_cards(cards([0, 51, 255]))
    assert deck.card_ids == list(range(1, 51))
    deck.shuffle(5)
    before = deck.card_ids
    deck.remove_cards(cards([17, 30]))
    assert deck.card_ids == [i for i in before if i not in (17, 30)]
    deck.remove_cards([])
    assert deck.size() == 48


@pytest.mark.parametrize(
    "prepare",
    [
        lambda d: None,
        lambda d: d.shuffle(42),
        lambda d: d.deal(30),
        lambda d: d.set_cards([]),
        lambda d: d.set_cards(cards([9, 2, 40])),
    ],
    ids=["fresh", "shuffled", "dealt", "empty", "loaded"],
)
def test_pickling_round_trips(prepare):
    deck = Deck()
    prepare(deck)
    reduced = deck.__reduce__()
    assert reduced == (Deck, (deck.cards,))
    for protocol in range(pickle.HIGHEST_PROTOCOL + 1):
        restored = pickle.loads(pickle.dumps(deck, protocol))
        assert type(restored) is Deck
        assert restored.card_ids == deck.card_ids
        assert restored is not deck
    twin = copy.deepcopy(deck)
    twin.burn(1)
    assert twin.size() == max(deck.size() - 1, 0)
    assert copy.copy(deck).card_ids == deck.card_ids


def test_identity_semantics():
    deck = Deck()
    assert deck == deck
    assert deck != Deck()
    assert hash(deck) == hash(deck)
    with pytest.raises(TypeError):
        len(deck)
