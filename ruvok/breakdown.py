"""Range breakdowns: what a range holds on a board, as the weighted combos
and share of the range in each class of made hands and draws (see
docs/breakdown.md for each class)."""

from __future__ import annotations

from dataclasses import dataclass
from functools import cache
from typing import TYPE_CHECKING, Literal

from _ruvok.breakdown import board_classes, range_breakdown
from _ruvok.canonicalize import flop_classes

from .cards import CardsLike, cards_text, read_cards
from .checks import check_board
from .displays.breakdown_view import breakdown_figure, breakdown_html
from .games import Game, game_name, game_type
from .ranges import Range, RangeLike, as_range

if TYPE_CHECKING:
    from matplotlib.figure import Figure

Kind = Literal["made", "draw"]

_BOARD_SIZES = (3, 4, 5)


@dataclass(frozen=True)
class ClassShare:
    """One class of a breakdown: its ``name``, its ``kind`` ("made" or
    "draw"), the weighted ``combos`` of the range in it and their ``share``
    of the weight left on the board.

    Examples:
        >>> ruvok.breakdown("random", "AsKd2c")["set"]
        ClassShare(name='set', kind='made', combos=9.0, share=0.007653061224489796)
    """

    name: str
    kind: Kind
    combos: float
    share: float

    def to_dict(self) -> dict[str, object]:
        return {"class": self.name, "kind": self.kind, "combos": self.combos, "share": self.share}


@dataclass(frozen=True)
class Breakdown:
    """A range on a board: ``combos`` left beside the board and dead cards,
    their ``weight``, and ``classes`` in a fixed order, made hands from the
    strongest down, then draws (none on a river). Each combo is in exactly
    one made class and in any number of draw classes, so the made shares sum
    to 1. ``breakdown[name]`` is the class of that name.

    Examples:
        >>> result = ruvok.breakdown("QQ+, AK", "Js8s2c")
        >>> result.combos, [(c.name, c.combos) for c in result.classes if c.combos and c.kind == "made"]
        (34, [('overpair', 18.0), ('high card', 16.0)])
    """

    range: str
    board: str
    dead: str
    game: Literal["holdem", "plo"]
    combos: int
    weight: float
    classes: tuple[ClassShare, ...]

    def __getitem__(self, name: str) -> ClassShare:
        for line in self.classes:
            if line.name == name:
                return line
        raise KeyError(f"no class {name!r} on a board of {len(self.board) // 2} cards")

    @property
    def made(self) -> tuple[ClassShare, ...]:
        return tuple(line for line in self.classes if line.kind == "made")

    @property
    def draws(self) -> tuple[ClassShare, ...]:
        return tuple(line for line in self.classes if line.kind == "draw")

    def to_dict(self) -> dict[str, object]:
        return {
            "range": self.range,
            "board": self.board,
            "dead": self.dead,
            "game": self.game,
            "combos": self.combos,
            "weight": self.weight,
            "classes": [line.to_dict() for line in self.classes],
        }

    def __repr__(self) -> str:
        return (
            f"Breakdown(range={self.range!r}, board={self.board!r}, dead={self.dead!r}, game={self.game!r}, "
            f"combos={self.combos}, weight={self.weight!r})"
        )

    def __str__(self) -> str:
        """The classes that hold a combo, as a table, under a line that says what was broken down."""
        dead = f", dead {self.dead}" if self.dead else ""
        head = f"{self.range} on {self.board}{dead} ({self.game}): {self.combos} combos, weight {self.weight:g}"
        return head + "\n" + share_table(self.classes)

    def _repr_html_(self) -> str:
        return breakdown_html(self)

    def plot(self) -> Figure:
        """Bars of the classes' shares, made hands apart from draws, largest
        first (a matplotlib figure; needs the ``plot`` extra)."""
        return breakdown_figure(self)


@dataclass(frozen=True)
class FlopBreakdown:
    """One flop of ``flop_breakdowns``, the number of flops it stands for and
    the range's breakdown on it.

    Examples:
        >>> row = ruvok.flop_breakdowns("AA")[0]
        >>> row.flop, row.weight, row.breakdown["overpair"].combos
        ('4c3c2c', 4, 6.0)
    """

    flop: str
    weight: int
    breakdown: Breakdown

    def to_dict(self) -> dict[str, object]:
        return {"flop": self.flop, "weight": self.weight, **self.breakdown.to_dict()}


def breakdown(range: RangeLike, board: CardsLike, *, dead: CardsLike = "", game: Game = "holdem") -> Breakdown:
    """What ``range`` holds on ``board`` (3, 4 or 5 cards): the weighted combos
    and share of the range in each class of made hands and, on a flop or
    turn, draws. Combos holding a card of the board or of ``dead`` are left
    out, and shares are of the weight left. ``range`` is text in ``game``'s
    notation (such as "QQ+, AK" or "random") or a ``Range``, which keeps its
    own game. PLO hands play two hole cards with three board cards, in made
    hands and draws alike.

    Examples:
        >>> result = ruvok.breakdown("random", "AsKd2c")
        >>> result.combos, result["two pair"].combos, result["backdoor flush draw"].combos
        (1176, 27.0, 198.0)
    """
    kind = game_type(game)
    board_mask, board_text = read_cards(board)
    check_board(board_mask, board_text, _BOARD_SIZES)
    dead_mask, dead_text = read_cards(dead)
    if shared := board_mask & dead_mask:
        raise ValueError(
            f"card {cards_text(shared & -shared)} is in both the board ({board_text!r}) and the dead cards "
            f"({dead_text!r})"
        )
    chosen = as_range(range, kind)
    result = _breakdown(chosen, (board_mask, board_text), (dead_mask, dead_text))
    if result is None:
        beside = f"the board {board_text!r}" + (f" and the dead cards {dead_text!r}" if dead_text else "")
        raise ValueError(f"range {chosen.label} has no combo of weight above 0 left beside {beside}")
    return result


def flop_breakdowns(range: RangeLike, *, game: Game = "holdem") -> list[FlopBreakdown]:
    """``range`` broken down on every flop up to the relabellings of suits
    that leave it as it is (1,755 flops for a range written by class, such
    as "QQ+, AK" or "random"), each with the number of flops it stands for;
    flops that leave the range no combo are left out.

    Examples:
        >>> rows = ruvok.flop_breakdowns("random")
        >>> len(rows), sum(row.weight for row in rows), rows[0].flop
        (1755, 22100, '4c3c2c')
    """
    chosen = as_range(range, game_type(game))
    rows = []
    for flop, members in flop_classes(chosen.raw, chosen.raw):
        flop_text = cards_text(flop)
        result = _breakdown(chosen, (flop, flop_text), (0, ""))
        if result is not None:
            rows.append(FlopBreakdown(flop_text, members, result))
    if not rows:
        raise ValueError(f"range {chosen.label} has no combo of weight above 0 on any flop")
    return rows


def average_breakdown(rows: list[FlopBreakdown]) -> tuple[ClassShare, ...]:
    """Each class's combos and share averaged over every flop, each row
    counted as often as the flops it stands for.

    Examples:
        >>> ruvok.average_breakdown(ruvok.flop_breakdowns("AA"))[10]
        ClassShare(name='set', kind='made', combos=0.573..., share=0.191...)
    """
    if not rows:
        raise ValueError("no flops to average: give the rows of flop_breakdowns")
    flops = sum(row.weight for row in rows)
    return tuple(
        ClassShare(
            column[0].name,
            column[0].kind,
            sum(row.weight * line.combos for row, line in zip(rows, column, strict=True)) / flops,
            sum(row.weight * line.share for row, line in zip(rows, column, strict=True)) / flops,
        )
        for column in zip(*(row.breakdown.classes for row in rows), strict=True)
    )


def share_table(classes: tuple[ClassShare, ...]) -> str:
    """The classes that hold a combo as a table of name, kind, combos and share."""
    from .cli import percent, render_table

    rows = [[line.name, line.kind, f"{line.combos:.4g}", percent(line.share)] for line in classes if line.combos]
    return render_table(["class", "kind", "combos", "share"], rows)


def _breakdown(chosen: Range, board: tuple[int, str], dead: tuple[int, str]) -> Breakdown | None:
    """The breakdown of a checked question; None when no weight is left."""
    combos, weight, weights = range_breakdown(chosen.raw, board[0], dead=dead[0])
    if combos == 0 or weight <= 0:
        return None
    shares = tuple(
        ClassShare(name, kind, class_weight, class_weight / weight)
        for (name, kind), class_weight in zip(_classes(board[0].bit_count()), weights, strict=True)
    )
    label = chosen.notation if chosen.notation is not None else chosen.label
    return Breakdown(label, board[1], dead[1], game_name(chosen.raw.game), combos, weight, shares)


@cache
def _classes(board_size: int) -> list[tuple[str, Kind]]:
    """The names and kinds of the classes of a board size, asked of the engine once."""
    return [(name, "made" if kind == "made" else "draw") for name, kind in board_classes(board_size)]
