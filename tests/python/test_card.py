import pickle

import pytest

from _ruvok.card import Card


@pytest.mark.parametrize(
    ("rank", "suit", "card_id", "text"),
    [(14, "s", 51, "As"), (14, "S", 51, "As"), (2, "c", 0, "2c"), (10, "d", 21, "Td"), (13, "h", 37, "Kh")],
)
def test_card_from_rank_and_suit(rank, suit, card_id, text):
    card = Card(rank, suit)
    assert (card.id, card.rank, card.suit, str(card), card.to_string()) == (card_id, rank, suit.lower(), text, text)
    assert repr(card) == f"<Card {text}>"
    assert hash(card) == card_id


def test_keyword_arguments():
    assert Card(rank=12, suit="h") == Card.from_string("Qh")


@pytest.mark.parametrize(
    ("rank", "suit", "exception", "message"),
    [
        (14, "x", ValueError, "Invalid suit char"),
        (15, "s", ValueError, "Invalid rank or suit"),
        (1, "s", ValueError, "Invalid rank or suit"),
        (-2, "c", ValueError, "Invalid rank or suit"),
    ],
)
def test_bad_rank_or_suit(rank, suit, exception, message):
    with pytest.raises(exception) as info:
        Card(rank, suit)
    assert str(info.value) == message


@pytest.mark.parametrize("suit", ["", "sh", None])
def test_suit_must_be_one_character(suit):
    with pytest.raises((ValueError, TypeError)):
        Card(14, suit)


@pytest.mark.parametrize(
    ("text", "card_id"), [("As", 51), ("as", 51), ("AS", 51), ("aS", 51), ("2c", 0), ("tc", 8), ("Ks", 50)]
)
def test_from_string(text, card_id):
    assert Card.from_string(text).id == card_id


TEXT_FAILURES = pytest.mark.parametrize(
    ("text", "message"),
    [
        ("10s", "Card string must be 2 characters"),
        ("", "Card string must be 2 characters"),
        (" As", "Card string must be 2 characters"),
        ("1s", "Invalid rank char"),
        ("xx", "Invalid rank char"),
        ("Ax", "Invalid suit char"),
        ("A\u00e9", "Card string must be 2 characters"),
    ],
)


@TEXT_FAILURES
def test_from_string_failures(text, message):
    with pytest.raises(ValueError) as info:
        Card.from_string(text)
    assert str(info.value) == message


@pytest.mark.parametrize("card_id", [52, 200, 255])
def test_from_id_beyond_the_deck_is_the_invalid_card(card_id):
    card = Card.from_id(card_id)
    assert (card.id, card.rank, card.suit, str(card), repr(card)) == (255, 10, "?", "Invalid", "<Card Invalid>")


@pytest.mark.parametrize("card_id", [256, -1, 1.5, "3"])
def test_from_id_rejects_values_outside_a_byte(card_id):
    with pytest.raises(TypeError):
        Card.from_id(card_id)


def test_ordering_is_by_id():
    cards = [Card.from_string(text) for text in ("As", "2d", "Kc", "2c", "Th", "2s")]
    assert [str(card) for card in sorted(cards)] == ["2c", "Kc", "2d", "Th", "2s", "As"]
    assert Card.from_string("2c") < Card.from_string("2d")
    assert not Card.from_string("2d") < Card.from_string("2c")


def test_equality():
    assert Card(14, "s") == Card.from_id(51)
    assert Card(14, "s") != Card(14, "h")
    assert len({Card(14, "s"), Card.from_id(51), Card.from_string("Ah")}) == 2


def test_comparing_with_another_type_raises_type_error():
    with pytest.raises(TypeError):
        Card.from_id(51) == 51
    with pytest.raises(TypeError):
        Card.from_id(51) < 52


@pytest.mark.parametrize("card_id", [0, 21, 51])
def test_pickle_round_trip(card_id):
    card = Card.from_id(card_id)
    assert pickle.loads(pickle.dumps(card)) == card
    assert card.__reduce__() == (Card, (card.rank, card.suit))


def test_pickled_invalid_card_does_not_load():
    data = pickle.dumps(Card.from_id(255))
    assert Card.from_id(255).__reduce__() == (Card, (10, "?"))
    with pytest.raises(ValueError, match="^Invalid suit char$"):
        pickle.loads(data)


@pytest.mark.parametrize("text", ["As", "as", "2c", "tD"])
def test_card_of_text_is_the_card_from_string(text):
    assert Card(text) == Card(text=text) == Card.from_string(text)


@TEXT_FAILURES
def test_card_of_bad_text_names_the_text(text, message):
    with pytest.raises(ValueError) as info:
        Card(text)
    assert str(info.value) == f"bad card '{text}': {message}"


def test_card_of_text_with_a_nul():
    with pytest.raises(ValueError) as info:
        Card("As\0")
    assert str(info.value) == "Card: text contains a NUL character"
