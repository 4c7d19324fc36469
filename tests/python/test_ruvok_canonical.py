import numpy as np
import pytest

from _ruvok import canonicalize as raw_canonicalize
from ruvok import CanonicalForm, CardsLike, canonical, canonical_situations, cards_mask, hand_class


@pytest.mark.parametrize(
    ("hand", "board", "form"),
    [
        ("AsKh", "QhJhTc", CanonicalForm("AhKc", "QcJcTd")),
        ("AhKs", "QsJsTd", CanonicalForm("AhKc", "QcJcTd")),
        ("7d2d", "", CanonicalForm("7c2c", "")),
    ],
)
def test_canonical(hand: CardsLike, board: CardsLike, form: CanonicalForm) -> None:
    assert canonical(hand, board) == form
    raw = raw_canonicalize.canonicalize_hero_and_board_masks(cards_mask(hand), cards_mask(board))
    assert raw == (cards_mask(form.hand), cards_mask(form.board))
    assert form.to_dict() == {"hand": form.hand, "board": form.board}


@pytest.mark.parametrize(("hand", "name"), [("KdAs", "AKo"), ("as ks", "AKs"), ("QcQh", "QQ"), ("2c7d", "72o")])
def test_hand_class(hand: str, name: str) -> None:
    assert hand_class(hand) == name


def test_hand_class_needs_two_cards() -> None:
    with pytest.raises(ValueError) as info:
        hand_class("AsKsQs")
    assert str(info.value) == "canonicalize_hand expects exactly 2 cards"


def test_flop_situations_array() -> None:
    situations = canonical_situations("flop")
    assert situations.shape == (1286792, 2)
    assert situations.dtype == np.uint64
    heroes, boards = situations[:, 0], situations[:, 1]
    assert not np.any(heroes & boards)
    rows = {(int(hero), int(board)) for hero, board in situations[::9973]}
    for hero, board in rows:
        assert (bin(hero).count("1"), bin(board).count("1")) == (2, 3)
        # Every row is already in canonical form.
        assert raw_canonicalize.canonicalize_hero_and_board_masks(hero, board) == (hero, board)


def test_unknown_street() -> None:
    with pytest.raises(ValueError) as info:
        canonical_situations("preflop")  # type: ignore[arg-type]
    assert str(info.value) == "street must be 'flop', 'turn' or 'river', got 'preflop'"

