"""Evaluating hands, describing their values and judging showdowns."""

from __future__ import annotations

from collections.abc import Iterable, Sequence
from typing import TYPE_CHECKING, Literal

import _ruvok.eval as _eval
from _ruvok.eval import HandCategory
from _ruvok.simulation import GameType

from .cards import CardsLike, cards_mask, cards_text, printed_text, read_cards
from .checks import HOLE_CARDS, INT32_MAX, check_hands, check_int, hand_list
from .games import Game, game_label, game_name, game_type
from .records import BoardResult

if TYPE_CHECKING:
    import numpy as np
    import numpy.typing as npt

_ALL_CARDS = (1 << 52) - 1
_CATEGORY_SHIFT = 20
_evaluate_mask = _eval.evaluate_mask_packed
_evaluate_text = _eval.evaluate_text_packed
_SHOWDOWN_BOARDS = (3, 4, 5)


class HandValue(int):
    """A hand's value: the engine's packed integer (category in bits 20-23,
    ranks in the nibbles below), so values order as hands do (``<``, ``max()``,
    sorting; equal values tie). The category, deciding ranks (most
    significant first) and words are read when asked for.

    Examples:
        >>> value = ruvok.evaluate("AsKs", board="AhAdKd")
        >>> value.category.name, value.kickers
        ('FullHouse', (14, 13))
    """

    __slots__ = ()

    @property
    def value(self) -> int:
        """The packed value as a plain int."""
        return int(self)

    @property
    def category(self) -> HandCategory:
        return HandCategory(self >> _CATEGORY_SHIFT)

    @property
    def kickers(self) -> tuple[int, ...]:
        return tuple(_eval.unpack_hand_value(self).kickers)

    @property
    def description(self) -> str:
        """The value in words, such as "Flush [14 13 11 8 2]"."""
        return _eval.describe_hand(_eval.unpack_hand_value(self))

    def __repr__(self) -> str:
        return f"HandValue({self.description!r})"

    def to_dict(self) -> dict[str, object]:
        return {
            "value": int(self),
            "category": self.category.name,
            "kickers": list(self.kickers),
            "description": self.description,
        }


class Showdown(BoardResult):
    """Who wins a showdown: the indices (from 0) of the players sharing the
    best hand. The hands and board read as text such as "AsKs" (written so
    when read); printed, a showdown names the winning hands.

    Examples:
        >>> ruvok.showdown(["AsKs", "QhQd"], board="Js8s2cTd5h")
        Showdown(hands=('AsKs', 'QhQd'), board='Js8s2cTd5h', game='holdem', winners=(1,))
        >>> print(ruvok.showdown(["AsKs", "QhQd"], board="Js8s2cTd5h"))
        QhQd wins
        >>> print(ruvok.showdown(["2c3d", "2h3s", "4c4h"], board="AsKsQsJsTs"))
        2c3d, 2h3s and 4c4h split
    """

    __slots__ = ("_hands", "_winners")
    _fields = ("hands", "board", "game", "winners")

    def __init__(self, hands: Sequence[str], board: str, game: Literal["holdem", "plo"], winners: Sequence[int]):
        self._hands = tuple(hands)
        self._board = board
        self._game = game
        self._winners = tuple(winners)

    @property
    def hands(self) -> tuple[str, ...]:
        return tuple([printed_text(text) for text in self._hands])

    @property
    def winners(self) -> tuple[int, ...]:
        return self._winners

    def __str__(self) -> str:
        # For people, who count hands from 1: the winners by their cards, not their indices.
        names = [printed_text(self._hands[index]) for index in self._winners]
        if len(names) == 1:
            return f"{names[0]} wins"
        return f"{', '.join(names[:-1])} and {names[-1]} split"

    def to_dict(self) -> dict[str, object]:
        return {"hands": list(self.hands), "board": self.board, "game": self.game, "winners": list(self.winners)}


def evaluate(cards: CardsLike, board: CardsLike | None = None, *, game: Game = "holdem") -> HandValue:
    """The value of 5 to 7 cards, or of hole cards with a board of 3 to 5 (PLO: two from the hand).

    Examples:
        >>> ruvok.evaluate("AsKs", board="Js8s2cTd")
        HandValue('High Card [14 13 11 10 8]')
    """
    # One mask, or one plain text of 5 to 7 cards read and valued in one call,
    # takes the short way; anything the engine refuses is read again below,
    # to be explained.
    if board is None and game == "holdem":
        try:
            if type(cards) is str:
                value = _evaluate_text(cards)
                if value is not None:
                    return HandValue(value)
            elif type(cards) is int and 0 <= cards <= _ALL_CARDS:
                return HandValue(_evaluate_mask(cards))
        except RuntimeError:
            pass
    kind = game_type(game)
    mask, text = read_cards(cards)
    if board is None:
        if kind == GameType.Plo:
            raise ValueError("a PLO hand is valued with its board: evaluate(hand, board, game='plo')")
        if not 5 <= mask.bit_count() <= 7:
            raise ValueError(f"cards {text!r} are {mask.bit_count()} cards; a hand is valued from 5 to 7")
        return HandValue(_evaluate_mask(mask))
    board_mask, board_text = read_cards(board)
    needed = HOLE_CARDS[kind]
    if mask.bit_count() != needed:
        raise ValueError(f"hand {text!r} has {mask.bit_count()} cards; a {game_label(kind)} hand has {needed}")
    if not 3 <= board_mask.bit_count() <= 5:
        raise ValueError(f"board {board_text!r} has {board_mask.bit_count()} cards; a board has 3, 4 or 5")
    if shared := mask & board_mask:
        raise ValueError(f"card {cards_text(shared & -shared)} is in both the hand and the board")
    return HandValue(_eval.evaluate_hand_packed(board_mask, mask, kind))


def evaluate_many(
    hands: npt.NDArray[np.uint64] | Sequence[CardsLike],
    boards: npt.NDArray[np.uint64] | Sequence[CardsLike] | None = None,
    *,
    threads: int = 1,
) -> npt.NDArray[np.uint32]:
    """Packed values (as ``HandValue`` holds them) of many Hold'em hands in one
    engine call: ``hands`` is a numpy uint64 array of card masks (any shape)
    or a sequence of cards; with ``boards`` of the same length, each hand is
    valued with its board. ``threads`` 0 picks a count; values never depend on it.

    Examples:
        >>> values = ruvok.evaluate_many(["AsKs", "QhQd"], boards=["Js8s2cTd5h", "Js8s2cTd5h"])
        >>> [ruvok.HandValue(value).description for value in values]
        ['High Card [14 13 11 10 8]', 'One Pair [12 11 10 8]']
    """
    import numpy as np

    check_int("threads", threads, 0, INT32_MAX)
    masks = _mask_array(hands, "hands")
    if boards is not None:
        board_masks = _mask_array(boards, "boards")
        if board_masks.shape != masks.shape:
            raise ValueError(f"boards has shape {board_masks.shape} but hands has {masks.shape}; give one board a hand")
        shared = np.flatnonzero(masks & board_masks)
        if shared.size:
            raise ValueError(f"hand {int(shared[0])} shares a card with its board")
        masks = masks | board_masks
    try:
        return _eval.evaluate_masks(masks, threads=threads)
    except ValueError:
        # The engine names the first mask it refuses in its own terms; the
        # caller's hand is found again here, off the common path.
        _check_card_counts(masks, with_boards=boards is not None)
        raise


def _check_card_counts(masks: npt.NDArray[np.uint64], *, with_boards: bool) -> None:
    """ValueError naming the first hand (with its board) that is not 5 to 7 cards."""
    import numpy as np

    for flat, mask in enumerate(masks.ravel().tolist()):
        count = mask.bit_count()
        if not 5 <= count <= 7:
            where = ", ".join(str(int(index)) for index in np.unravel_index(flat, masks.shape))
            if with_boards:
                raise ValueError(
                    f"hands[{where}] and boards[{where}] hold {count} cards; a hand and its board are valued from 5 to 7"
                ) from None
            raise ValueError(f"hands[{where}] holds {count} cards; a hand is valued from 5 to 7") from None


def _mask_array(values: npt.NDArray[np.uint64] | Sequence[CardsLike], name: str) -> npt.NDArray[np.uint64]:
    import numpy as np

    if isinstance(values, np.ndarray):
        if values.dtype != np.uint64:
            raise TypeError(f"{name} must be an array of uint64 card masks, not of {values.dtype}")
        beyond = np.argwhere(values >> np.uint64(52))
        if beyond.size:
            where = ", ".join(str(int(index)) for index in beyond[0])
            raise ValueError(
                f"bad card mask {int(values[tuple(beyond[0])])} at {name}[{where}]: only bits 0 to 51 may be set"
            )
        return np.ascontiguousarray(values)
    if isinstance(values, (str, int)) or not isinstance(values, Iterable):
        raise TypeError(f"{name} must be a list of cards or a uint64 array of card masks, not {values!r}")
    return np.array([cards_mask(value) for value in values], dtype=np.uint64)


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
    # Two or more Hold'em hands and a board as plain text are read and judged
    # in one call; anything else, or what the engine refuses, is read again
    # below, to be explained.
    if type(hands) is list and len(hands) >= 2 and game == "holdem":
        try:
            winners = _eval.judge_texts(hands, board)
        except (RuntimeError, ValueError):
            winners = None
        if winners is not None:
            return Showdown(hands, board, "holdem", winners)  # type: ignore[arg-type]  # all plain text
    kind = game_type(game)
    holes = [read_cards(hand) for hand in hand_list(hands)]
    board_mask, board_text = read_cards(board)
    check_hands(holes, (board_mask, board_text), kind, board_sizes=_SHOWDOWN_BOARDS)
    winners = _eval.judge([mask for mask, _ in holes], board_mask, kind)
    return Showdown(tuple(text for _, text in holes), board_text, game_name(kind), winners)
