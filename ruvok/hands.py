"""Evaluating hands, describing their values and judging showdowns."""

from __future__ import annotations

from collections.abc import Sequence
from dataclasses import dataclass
from typing import Literal

import _ruvok.eval as _eval
from _ruvok.eval import HandCategory
from _ruvok.simulation import GameType

from .cards import CardsLike, cards_mask, read_cards
from .games import Game, game_name, game_type


@dataclass(frozen=True)
class HandValue:
    """A hand's value: category, deciding ranks (most significant first) and its words.

    Examples:
        >>> value = ruvok.evaluate("AsKs", board="AhAdKd")
        >>> value.category.name, value.kickers
        ('FullHouse', (14, 13))
    """

    category: HandCategory
    kickers: tuple[int, ...]
    description: str

    def __repr__(self) -> str:
        return f"HandValue({self.description!r})"

    def to_dict(self) -> dict[str, object]:
        return {"category": self.category.name, "kickers": list(self.kickers), "description": self.description}


@dataclass(frozen=True)
class Showdown:
    """Who wins a showdown: the indices of the players sharing the best hand.

    Examples:
        >>> ruvok.showdown(["AsKs", "QhQd"], board="Js8s2cTd5h")
        Showdown(hands=('AsKs', 'QhQd'), board='Js8s2cTd5h', game='holdem', winners=(1,))
    """

    hands: tuple[str, ...]
    board: str
    game: Literal["holdem", "plo"]
    winners: tuple[int, ...]

    def to_dict(self) -> dict[str, object]:
        return {"hands": list(self.hands), "board": self.board, "game": self.game, "winners": list(self.winners)}


def evaluate(cards: CardsLike, board: CardsLike | None = None, *, game: Game = "holdem") -> HandValue:
    """The value of 5 to 7 cards, or of hole cards with a board of 3 to 5 (PLO: two from the hand).

    Examples:
        >>> ruvok.evaluate("AsKs", board="Js8s2cTd")
        HandValue('High Card [14 13 11 10 8]')
    """
    kind = game_type(game)
    if board is not None:
        value = _eval.evaluate_hand(cards_mask(board), cards_mask(cards), kind)
    elif kind == GameType.Plo:
        raise ValueError("a PLO hand is valued with its board: evaluate(hand, board, game='plo')")
    else:
        value = _eval.evaluate_mask(cards_mask(cards))
    return _hand_value(value)


def describe(value: HandValue | CardsLike, board: CardsLike | None = None, *, game: Game = "holdem") -> str:
    """A hand value in words, such as "Flush [14 13 11 8 2]"; takes a value or cards.

    Examples:
        >>> ruvok.describe("AsKsJs8s2s")
        'Flush [14 13 11 8 2]'
    """
    if isinstance(value, HandValue):
        return value.description
    return evaluate(value, board, game=game).description


def showdown(hands: Sequence[CardsLike], board: CardsLike, *, game: Game = "holdem") -> Showdown:
    """The winners among ``hands`` on a board of 3 to 5 cards, ties included.

    Examples:
        >>> ruvok.showdown(["AsKs", "AdKd"], board="Js8s2cTd5h").winners
        (0, 1)
    """
    kind = game_type(game)
    holes = [read_cards(hand) for hand in hands]
    board_mask, board_text = read_cards(board)
    winners = _eval.judge([mask for mask, _ in holes], board_mask, kind)
    return Showdown(
        hands=tuple(text for _, text in holes),
        board=board_text,
        game=game_name(kind),
        winners=tuple(winners),
    )


def _hand_value(value: _eval.HandValue) -> HandValue:
    return HandValue(value.category, tuple(value.kickers), _eval.describe_hand(value))
