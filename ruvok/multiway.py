"""Equity of seats any of which may be a range ("QQ+, AKs", a ``Range``,
"random") beside fixed hands, with dead cards: one weighted range a seat,
a fixed hand being the range of its one combo."""

from __future__ import annotations

import re
from collections.abc import Iterator, Sequence
from contextlib import contextmanager
from typing import ClassVar, Literal, NamedTuple, TypeAlias

import _ruvok.range as _range
from _ruvok import simulation
from _ruvok.simulation import GameType, SimulationOptions, calculate_multiway_range_equity

from .cards import CardsLike, cards_mask, read_cards
from .checks import HOLE_CARDS, MAX_PLAYERS, check_board, check_dead
from .displays.seats import Seat
from .equity import EquityResult, PlayerEquity
from .games import game_label, game_name
from .progress import Progress
from .ranges import Range, RangeLike

#: A seat of ``ruvok.equity``: a hand ("AsKs"), range text ("QQ+, AKs", "random") or a Range.
SeatLike: TypeAlias = CardsLike | RangeLike
"""A seat of ``equity``: a hand as cards, range text (``"random"`` and
``"20%"`` too), a ``Range`` or an extension range.

Examples:
    >>> result = ruvok.equity(["AsKs", "QQ+", "random"], board="Js8s2c")
    >>> [(seat.name, round(seat.equity, 4)) for seat in result.seats]
    [('AsKs', 0.4573), ('QQ+', 0.4512), ('random', 0.0915)]
"""

# The engine names the call and its seats by number; the caller sees its own seats.
_ENGINE_PREFIX = "calculate_multiway_range_equity: "
_SEAT_NUMBER = re.compile(r"\bseat (\d+)(?:'s range|'s)?")


class SeatEquity(NamedTuple):
    """One seat's share: its ``name`` as given, ``equity`` (average pot share),
    ``win_rate`` (sole wins), ``tie_rate`` (deals it shares the best hand)
    and the Monte Carlo ``std_error`` of equity (0 when exact).

    Examples:
        >>> ruvok.equity(["AA", "KK", "QQ"]).seats[1].name
        'KK'
    """

    name: str
    equity: float
    win_rate: float
    tie_rate: float
    std_error: float

    def to_dict(self) -> dict[str, object]:
        return {
            "name": self.name,
            "equity": self.equity,
            "win_rate": self.win_rate,
            "tie_rate": self.tie_rate,
            "std_error": self.std_error,
        }


class MultiwayEquityResult(EquityResult):
    """Equity of seats of which some are ranges: ``players`` as for fixed
    hands (each named as given), ``seats`` with each seat's tie rate too, the
    dead cards, and ``trials``, the deals counted (exact) or drawn. The chop
    rate is the share of deals no seat wins alone.

    Examples:
        >>> result = ruvok.equity(["AsAh", "random"], dead="Kc")
        >>> round(result.players[0].equity, 10), result.exact
        (0.8510219957, True)
    """

    __slots__ = ("_seat_lines", "_dead")
    _fields: ClassVar[tuple[str, ...]] = ("seats", "board", "game", "chop_rate", "trials", "exact", "dead")
    _counted = "deals"
    _name_heading = "hand or range"

    def __init__(
        self,
        seats: Sequence[SeatEquity],
        board: str,
        game: Literal["holdem", "plo"],
        dead: str,
        trials: int,
        exact: bool,
    ):
        players = [PlayerEquity(seat.name, seat.equity, seat.win_rate, seat.std_error) for seat in seats]
        # Sole wins exclude each other, so every other deal is a split pot.
        super().__init__(players, board, game, max(0.0, 1.0 - sum(seat.win_rate for seat in seats)), trials, exact)
        self._seat_lines = tuple(seats)
        self._dead = dead

    @property
    def seats(self) -> tuple[SeatEquity, ...]:
        return self._seat_lines

    @property
    def dead(self) -> str:
        return self._dead

    def to_dict(self) -> dict[str, object]:
        shared = super().to_dict()
        del shared["players"]
        return {"seats": [seat.to_dict() for seat in self.seats], **shared, "dead": self.dead}

    def _html_figures(self) -> list[tuple[str, str]]:
        return [*super()._html_figures(), *([("dead cards", self.dead)] if self.dead else [])]

    def _seats(self) -> list[Seat]:
        return [Seat(seat.name, seat.equity, seat.win_rate, seat.std_error) for seat in self.seats]


def holds_a_range(seats: Sequence[SeatLike], game: GameType) -> bool:
    """Whether any seat is a range: a Range, or text that reads as range text
    and not as cards. Text that reads as neither leaves the question to the
    fixed hands' checks, which name the bad card."""
    return any(isinstance(seat, (Range, _range.Range)) or _is_range_text(seat, game) for seat in seats)


def _is_range_text(seat: SeatLike, game: GameType) -> bool:
    if not isinstance(seat, str) or _reads_as_cards(seat):
        return False
    try:
        Range(seat, game_name(game))
    except ValueError:
        return False
    return True


class MultiwayQuestion(NamedTuple):
    """A checked multiway question: the seats' names as given and ranges,
    the board and dead cards as masks and as the engine prints them."""

    names: list[str]
    ranges: list[_range.Range]
    board: tuple[int, str]
    dead: tuple[int, str]
    kind: GameType

    def result(self, engine: simulation.MultiwayRangeResult) -> MultiwayEquityResult:
        """The package's result of the engine's answer to this question."""
        figures = zip(self.names, engine.equity, engine.win, engine.tie, engine.std_error, strict=True)
        return MultiwayEquityResult(
            [SeatEquity(*seat) for seat in figures],
            self.board[1],
            game_name(self.kind),
            self.dead[1],
            engine.deals,
            engine.exact,
        )

    @contextmanager
    def engine_errors(self) -> Iterator[None]:
        """The engine's refusals of this question as one ValueError naming the seats as given."""
        try:
            yield
        except (ValueError, RuntimeError) as error:
            message = str(error)
            if not message.startswith(_ENGINE_PREFIX):
                raise
            raise ValueError(_named(message.removeprefix(_ENGINE_PREFIX), self.names)) from None


def read_multiway(seats: Sequence[SeatLike], board: CardsLike, kind: GameType, dead: CardsLike) -> MultiwayQuestion:
    """``seats`` (hands, range text or Ranges), the board and the dead cards
    read and checked, with one ValueError in the caller's terms for each mistake."""
    players = len(seats)
    if players < 2:
        raise ValueError(f"a question needs at least 2 seats, got {players}")
    if players > MAX_PLAYERS[kind]:
        raise ValueError(f"{game_label(kind)} seats at most {MAX_PLAYERS[kind]} players, got {players}")
    board_mask, board_text = read_cards(board)
    check_board(board_mask, board_text)
    names, ranges, holes = [], [], []
    for number, seat in enumerate(seats, 1):
        name, seat_range, mask = _read_seat(number, seat, kind)
        names.append(name)
        ranges.append(seat_range.raw)
        holes.append((mask, name))
    dead_cards = read_cards(dead)
    # A range seat holds no card of its own (mask 0): only the board and fixed hands can hold a dead card.
    check_dead(dead_cards, (board_mask, board_text), holes, named="seat")
    return MultiwayQuestion(names, ranges, (board_mask, board_text), dead_cards, kind)


def multiway_equity(
    seats: Sequence[SeatLike],
    board: CardsLike,
    options: SimulationOptions,
    kind: GameType,
    *,
    progress: Progress | None,
    target_std_error: float | None,
    dead: CardsLike,
) -> MultiwayEquityResult:
    """Equity of ``seats`` (hands, range text or Ranges) in this process."""
    question = read_multiway(seats, board, kind, dead)
    with question.engine_errors():
        engine = calculate_multiway_range_equity(
            question.ranges,
            question.board[0],
            options,
            dead=question.dead[0],
            progress=progress,
            target_std_error=target_std_error,
        )
    return question.result(engine)


def _read_seat(number: int, seat: SeatLike, kind: GameType) -> tuple[str, Range, int]:
    """A seat's name as given, its range, and its cards' mask when it is one hand (else 0)."""
    if isinstance(seat, _range.Range):
        seat = Range(seat)
    if isinstance(seat, Range):
        return (seat.notation if seat.notation is not None else seat.label), seat, 0
    if isinstance(seat, str) and not _reads_as_cards(seat):
        return seat, Range(seat, game_name(kind)), 0
    mask, text = read_cards(seat)
    name = seat if isinstance(seat, str) else text
    if mask.bit_count() != HOLE_CARDS[kind]:
        raise ValueError(
            f"seat {number} ({name!r}) has {mask.bit_count()} cards; a {game_label(kind)} hand has {HOLE_CARDS[kind]}"
        )
    return name, Range(text, game_name(kind)), mask


def _reads_as_cards(text: str) -> bool:
    try:
        cards_mask(text)
    except ValueError:
        return False
    return True


def _named(message: str, names: Sequence[str]) -> str:
    """The engine's message with each seat number followed by the seat as given."""
    return _SEAT_NUMBER.sub(lambda found: f"seat {found[1]} ({names[int(found[1]) - 1]!r})", message)
