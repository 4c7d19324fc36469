import pytest

from _ruvok.card import Card
from _ruvok.utils import (
    card_to_mask,
    cards_to_mask,
    mask_to_cards,
    mask_to_ids,
    try_cards_text_to_mask,
    try_cards_texts_to_masks,
)


def cards(*texts):
    return [Card.from_string(text) for text in texts]


def test_card_to_mask():
    assert card_to_mask(Card.from_string("As")) == 2**51
    assert card_to_mask(card=Card.from_string("2c")) == 1


def test_card_to_mask_of_the_invalid_card():
    with pytest.raises(ValueError, match="^card_to_mask: invalid Card id$"):
        card_to_mask(Card.from_id(255))


@pytest.mark.parametrize(
    ("given", "mask"),
    [([], 0), (cards("2c", "2c", "2d"), 8193), (cards("As", "Ks"), 2**51 + 2**50), (tuple(cards("3c")), 2)],
)
def test_cards_to_mask(given, mask):
    assert cards_to_mask(given) == mask


def test_cards_to_mask_accepts_long_sequences():
    many = [Card.from_id(i % 52) for i in range(200)]
    assert cards_to_mask(many) == 2**52 - 1


def test_cards_to_mask_with_an_invalid_card():
    with pytest.raises(ValueError, match="^cards_to_mask: invalid Card id$"):
        cards_to_mask([Card.from_id(5), Card.from_id(255)])


@pytest.mark.parametrize("bad", [[1, 2], [Card.from_id(1), "As"], None])
def test_cards_to_mask_rejects_non_cards(bad):
    with pytest.raises(TypeError):
        cards_to_mask(bad)


@pytest.mark.parametrize(
    ("mask", "ids"), [(0, []), (2**64 - 1, list(range(52))), (1 << 60, []), (8193, [0, 13]), (2**51 | 4, [2, 51])]
)
def test_mask_to_ids_and_cards(mask, ids):
    assert mask_to_ids(mask) == ids
    assert [card.id for card in mask_to_cards(mask)] == ids


@pytest.mark.parametrize("mask", [-1, 2**64, 1.0])
def test_masks_must_be_unsigned_64_bit(mask):
    with pytest.raises(TypeError):
        mask_to_cards(mask)
    with pytest.raises(TypeError):
        mask_to_ids(mask)


def test_round_trip_through_masks():
    hand = cards("As", "Kh", "Qd", "Jc", "Ts")
    assert mask_to_cards(cards_to_mask(hand)) == sorted(hand)


@pytest.mark.parametrize(
    "texts",
    [[], ["AsKs"], ["AsKs", "qh qd", "Js,8s,2c", ""], [" 2c 3d ", "Tc\tJc"]],
)
def test_texts_to_masks_reads_each_text_as_one_text_is_read(texts):
    assert try_cards_texts_to_masks(texts) == [try_cards_text_to_mask(text) for text in texts]


@pytest.mark.parametrize(
    "texts",
    [["AsKs", "QhQx"], ["AsAs"], ["AsK"], ["AsKs", 3], [Card.from_string("As")], ["As\0Ks"], ["\ud800"]],
)
def test_texts_to_masks_is_none_when_any_text_needs_explaining(texts):
    assert try_cards_texts_to_masks(texts) is None


def test_texts_to_masks_takes_a_list():
    with pytest.raises(TypeError):
        try_cards_texts_to_masks(("AsKs",))
