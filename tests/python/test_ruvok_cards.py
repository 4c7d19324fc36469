from collections.abc import Iterator

import pytest

from _ruvok.card import Card
from _ruvok.utils import cards_to_mask
from ruvok import CardsLike, cards_mask, cards_text, parse_cards, read_cards


def mask_of(*texts: str) -> int:
    return cards_to_mask([Card.from_string(text) for text in texts])


def generated() -> Iterator[str | Card]:
    yield "As"
    yield Card.from_string("Kd")


@pytest.mark.parametrize(
    ("cards", "text", "mask"),
    [
        ("AsKs", "AsKs", mask_of("As", "Ks")),
        ("As Ks", "AsKs", mask_of("As", "Ks")),
        ("as ks", "AsKs", mask_of("As", "Ks")),
        ("  AS,kS\t2c ", "AsKs2c", mask_of("As", "Ks", "2c")),
        ("Js8s 2c", "Js8s2c", mask_of("Js", "8s", "2c")),
        (Card.from_string("Td"), "Td", mask_of("Td")),
        (["Ah", Card.from_string("2c"), "Tc9c"], "Ah2cTc9c", mask_of("Ah", "2c", "Tc", "9c")),
        (("Qh", "Qd"), "QhQd", mask_of("Qh", "Qd")),
        ("", "", 0),
        ([], "", 0),
        (0, "", 0),
        # Masks carry no order: their text puts the highest rank first.
        (mask_of("2c", "As", "Kh"), "AsKh2c", mask_of("2c", "As", "Kh")),
        (mask_of("Qc", "Qs"), "QsQc", mask_of("Qc", "Qs")),
    ],
)
def test_accepted_forms(cards: CardsLike, text: str, mask: int) -> None:
    assert cards_text(cards) == text
    assert cards_mask(cards) == mask


def test_cards_keep_the_given_order() -> None:
    assert parse_cards("Ks As 2c") == [Card.from_string("Ks"), Card.from_string("As"), Card.from_string("2c")]


def test_an_iterator_is_read_once() -> None:
    assert cards_mask(generated()) == mask_of("As", "Kd")
    assert cards_text(generated()) == "AsKd"


@pytest.mark.parametrize(
    ("cards", "message"),
    [
        ("AsAx", "bad card 'Ax' in 'AsAx': Invalid suit char"),
        ("AsK", "bad card 'K' in 'AsK': Card string must be 2 characters"),
        ("A s", "bad card 'A' in 'A s': Card string must be 2 characters"),
        ("10s", "bad card '10' in '10s': Invalid rank char"),
        ("Xs", "bad card 'Xs' in 'Xs': Invalid rank char"),
        (["As", "Kx"], "bad card 'Kx' in ['As', 'Kx']: Invalid suit char"),
        ("AsKsAs", "duplicate card 'As' in 'AsKsAs'"),
        ("as AS", "duplicate card 'AS' in 'as AS'"),
        (["Qh", Card.from_string("qh")], "duplicate card 'Qh' in ['Qh', Qh]"),
        ([Card.from_id(255)], "bad card <Card Invalid> in [Invalid]: not one of the 52 cards"),
        (1 << 52, "bad card mask 4503599627370496: only bits 0 to 51 may be set"),
        (-1, "bad card mask -1: only bits 0 to 51 may be set"),
    ],
)
def test_bad_cards(cards: CardsLike, message: str) -> None:
    with pytest.raises(ValueError) as info:
        cards_mask(cards)
    assert str(info.value) == message


@pytest.mark.parametrize(
    ("cards", "message"),
    [
        (True, "cards must be text, a Card, a list of those or an int mask, not True"),
        ([51], "cards must be text, a Card, a list of those or an int mask, not 51"),
        (2.5, "'float' object is not iterable"),
    ],
)
def test_wrong_types(cards: object, message: str) -> None:
    with pytest.raises(TypeError) as info:
        cards_mask(cards)  # type: ignore[arg-type]
    assert str(info.value) == message


def test_read_cards_gives_mask_and_text_from_one_pass() -> None:
    assert read_cards(generated()) == (mask_of("As", "Kd"), "AsKd")
    assert read_cards(mask_of("2c", "Ah")) == (mask_of("2c", "Ah"), "Ah2c")
