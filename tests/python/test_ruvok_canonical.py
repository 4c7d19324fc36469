import itertools
import random

import numpy as np
import numpy.typing as npt
import pytest

from _ruvok import canonicalize as raw_canonicalize
from ruvok import CanonicalForm, CardsLike, Game, canonical, canonical_situations, cards_mask, hand_class


@pytest.mark.parametrize(
    ("hand", "board", "form"),
    [
        ("AsKh", "QhJhTc", CanonicalForm("AhKc", "QcJcTd")),
        ("AhKs", "QsJsTd", CanonicalForm("AhKc", "QcJcTd")),
        ("7d2d", "", CanonicalForm("7c2c", "")),
        # Clubs and diamonds tie on the board; the hero's cards order them.
        ("7c5c", "QdQcTh", CanonicalForm("7c5c", "QdQcTh")),
        ("7d5d", "QdQcTh", CanonicalForm("7c5c", "QdQcTh")),
    ],
)
def test_canonical(hand: CardsLike, board: CardsLike, form: CanonicalForm) -> None:
    assert canonical(hand, board) == form
    raw = raw_canonicalize.canonicalize_hero_and_board_masks(cards_mask(hand), cards_mask(board), strict=True)
    assert raw == (cards_mask(form.hand), cards_mask(form.board))
    assert form.to_dict() == {"hand": form.hand, "board": form.board}


@pytest.mark.parametrize(("hand", "name"), [("KdAs", "AKo"), ("as ks", "AKs"), ("QcQh", "QQ"), ("2c7d", "72o")])
def test_hand_class(hand: str, name: str) -> None:
    assert hand_class(hand) == name


def test_hand_class_needs_two_cards() -> None:
    with pytest.raises(ValueError) as info:
        hand_class("AsKsQs")
    assert str(info.value) == "hand 'AsKsQs' has 3 cards; a starting-hand class is of 2 cards"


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
        assert raw_canonicalize.canonicalize_hero_and_board_masks(hero, board, strict=True) == (hero, board)


def test_unknown_street() -> None:
    with pytest.raises(ValueError) as info:
        canonical_situations("preflop")  # type: ignore[arg-type]
    assert str(info.value) == "street must be 'flop', 'turn' or 'river', got 'preflop'"


SUITS = "cdhs"


def relabellings(hand: str, board: str) -> list[tuple[str, str]]:
    """The situation under each of the 24 renamings of the suits."""
    out = []
    for order in itertools.permutations(SUITS):
        rename = str.maketrans(SUITS, "".join(order))
        out.append((hand.translate(rename), board.translate(rename)))
    return out


def random_situation(rng: random.Random, hand_size: int, board_size: int) -> tuple[str, str]:
    cards = rng.sample([rank + suit for rank in "23456789TJQKA" for suit in SUITS], hand_size + board_size)
    return "".join(cards[:hand_size]), "".join(cards[hand_size:])


@pytest.mark.parametrize(
    ("hand_size", "board_size", "game"),
    [(2, 3, "holdem"), (2, 4, "holdem"), (2, 5, "holdem"), (2, 0, "holdem"), (4, 3, "plo"), (4, 5, "plo")],
)
def test_every_relabelling_has_one_form(hand_size: int, board_size: int, game: Game) -> None:
    rng = random.Random(hand_size * 10 + board_size)
    for _ in range(150):
        hand, board = random_situation(rng, hand_size, board_size)
        forms = {canonical(h, b, game=game) for h, b in relabellings(hand, board)}
        assert len(forms) == 1, (hand, board)
        form = forms.pop()
        # The form is itself one of the relabellings, and its own form.
        assert (cards_mask(form.hand), cards_mask(form.board)) in {
            (cards_mask(h), cards_mask(b)) for h, b in relabellings(hand, board)
        }
        assert canonical(form.hand, form.board, game=game) == form


def _row_keys(rows: npt.NDArray[np.uint64]) -> npt.NDArray[np.void]:
    return np.ascontiguousarray(rows).view(np.dtype((np.void, 16))).ravel()


def test_flop_forms_are_rows_of_the_situation_list() -> None:
    situations = canonical_situations("flop")
    keys = np.sort(_row_keys(situations))
    rng = random.Random(3)
    forms = []
    for _ in range(3000):
        form = canonical(*random_situation(rng, 2, 3))
        forms.append((cards_mask(form.hand), cards_mask(form.board)))
    wanted = _row_keys(np.array(forms, dtype=np.uint64))
    found = keys[np.minimum(np.searchsorted(keys, wanted), len(keys) - 1)] == wanted
    assert found.all()


@pytest.mark.parametrize(
    ("hand", "board", "game", "message"),
    [
        ("As", "", "holdem", "hand 'As' has 1 cards; a Hold'em hand has 2"),
        ("AsKs", "", "plo", "hand 'AsKs' has 2 cards; a PLO hand has 4"),
        ("AsKs", "2c3c4c5c6c7c8c", "holdem", "board '2c3c4c5c6c7c8c' has 7 cards; a board has 0, 3, 4 or 5"),
        ("AsKs", "2c3c", "holdem", "board '2c3c' has 2 cards; a board has 0, 3, 4 or 5"),
        ("AsAs", "", "holdem", "duplicate card 'As' in 'AsAs'"),
        ("AsKs", "Ks2c3c", "holdem", "card Ks is in both the hand and the board"),
    ],
)
def test_canonical_checks_its_input(hand: str, board: str, game: Game, message: str) -> None:
    with pytest.raises(ValueError) as info:
        canonical(hand, board, game=game)
    assert str(info.value) == message
