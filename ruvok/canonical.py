"""Suit-canonical forms of hands and boards, and every canonical situation of a street."""

from __future__ import annotations

from dataclasses import dataclass
from typing import TYPE_CHECKING, Literal, TypeAlias

import _ruvok.canonicalize as _canonicalize

from .cards import CardsLike, cards_text, read_cards
from .checks import HOLE_CARDS, check_board
from .games import Game, game_label, game_type
from .progress import Progress, check_progress

if TYPE_CHECKING:
    import numpy as np
    import numpy.typing as npt

Street: TypeAlias = Literal["flop", "turn", "river"]
"""A street by name: "flop", "turn" or "river" (3, 4 or 5 board cards).

Examples:
    >>> ruvok.canonical_situations("flop").shape
    (1286792, 2)
"""

BOARD_SIZES: dict[Street, int] = {"flop": 3, "turn": 4, "river": 5}


@dataclass(frozen=True)
class CanonicalForm:
    """A hand and board with their suits relabelled to the canonical order.

    Examples:
        >>> form = ruvok.canonical("AsKh", board="QhJhTc")
        >>> form.hand, form.board
        ('AhKc', 'QcJcTd')
    """

    hand: str
    board: str

    def to_dict(self) -> dict[str, object]:
        return {"hand": self.hand, "board": self.board}


def canonical(hand: CardsLike, board: CardsLike = "", *, game: Game = "holdem") -> CanonicalForm:
    """The canonical form of a hand (2 cards, 4 in PLO) with its board (0 or 3
    to 5 cards): two inputs get the same form exactly when one is a suit
    relabelling of the other, and a Hold'em form with a board is a row of
    ``canonical_situations`` for its street.

    Examples:
        >>> ruvok.canonical("AsKh", board="QhJhTc") == ruvok.canonical("AdKs", board="QsJsTh")
        True
    """
    kind = game_type(game)
    hand_mask, hand_text = read_cards(hand)
    board_mask, board_text = read_cards(board)
    needed = HOLE_CARDS[kind]
    if hand_mask.bit_count() != needed:
        raise ValueError(
            f"hand {hand_text!r} has {hand_mask.bit_count()} cards; a {game_label(kind)} hand has {needed}"
        )
    check_board(board_mask, board_text)
    if shared := hand_mask & board_mask:
        raise ValueError(f"card {cards_text(shared & -shared)} is in both the hand and the board")
    hero, relabelled_board = _canonicalize.canonicalize_hero_and_board_masks(hand_mask, board_mask, strict=True)
    return CanonicalForm(cards_text(hero), cards_text(relabelled_board))


def hand_class(hand: CardsLike) -> str:
    """The starting-hand class of two cards: "AKs", "AKo" or "QQ".

    Examples:
        >>> ruvok.hand_class("KdAs"), ruvok.hand_class("KsAs"), ruvok.hand_class("QhQd")
        ('AKo', 'AKs', 'QQ')
    """
    mask, text = read_cards(hand)
    if mask.bit_count() != 2:
        raise ValueError(f"hand {text!r} has {mask.bit_count()} cards; a starting-hand class is of 2 cards")
    return _canonicalize.canonicalize_hand_mask(mask)


def canonical_situations(street: Street, *, progress: Progress | None = None) -> npt.NDArray[np.uint64]:
    """Every canonical (hero mask, board mask) pair of ``street`` as an (n, 2) uint64
    array; ``progress`` as in ``ruvok.progress``, Ctrl-C interrupts it.

    Examples:
        >>> situations = ruvok.canonical_situations("flop")
        >>> situations.shape, situations.dtype
        ((1286792, 2), dtype('uint64'))
    """
    if street not in BOARD_SIZES:
        raise ValueError(f"street must be 'flop', 'turn' or 'river', got {street!r}")
    check_progress(progress)
    # numpy is imported here, not at the top, to keep the command line quick to start.
    import numpy as np

    # The array is filled in place by the engine: the turn as a list of
    # Python ints would not fit in memory.
    situations: npt.NDArray[np.uint64] = np.asarray(
        _canonicalize.generate_canonical_situations_array(BOARD_SIZES[street], progress=progress), dtype=np.uint64
    )
    return situations
