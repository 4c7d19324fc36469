"""The flop report: a hand or range against a range on every flop up to a
relabelling of suits, exact over each flop's turns and rivers."""

from __future__ import annotations

import csv
import os
from collections.abc import Iterable
from concurrent.futures import ThreadPoolExecutor
from dataclasses import astuple, dataclass, fields
from pathlib import Path
from typing import TYPE_CHECKING

import _ruvok.range as _range
from _ruvok.canonicalize import flop_classes as _flop_classes

from .cards import CardsLike, cards_mask, cards_text, read_cards
from .checks import INT32_MAX, check_int, check_ranges, hand_mask
from .displays.flop_map import flop_map_figure, flop_map_html
from .equity import range_equity
from .games import Game, game_type
from .outputs import FLOP_REPORT_FORMATS, output_format
from .pairs import PairWeights
from .progress import Progress, check_progress
from .ranges import Range, RangeLike, as_range

if TYPE_CHECKING:
    from matplotlib.figure import Figure


@dataclass(frozen=True)
class FlopEquity:
    """One flop of the report, the number of flops it stands for, and
    ``pairs``: the weight of the (hero hand, villain hand) pairs that play on
    those flops, the products of the hands' weights. The rows' equities
    weighted by ``pairs`` average to the ranges' equity before the flop.

    Examples:
        >>> ruvok.FlopEquity("AsKd2c", 24, 0.8, 0.2, 864.0).to_dict()
        {'flop': 'AsKd2c', 'weight': 24, 'hero_equity': 0.8, 'villain_equity': 0.2, 'pairs': 864.0}
    """

    flop: str
    weight: int
    hero_equity: float
    villain_equity: float
    pairs: float

    def to_dict(self) -> dict[str, object]:
        return {
            "flop": self.flop,
            "weight": self.weight,
            "hero_equity": self.hero_equity,
            "villain_equity": self.villain_equity,
            "pairs": self.pairs,
        }


class FlopReport(list[FlopEquity]):
    """The rows of ``flop_report``, a list that also knows which sides played
    (``hero`` and ``villain``, as text), shows a heat map of the hero's equity
    in a notebook and draws it with ``plot()``.

    Examples:
        >>> report = ruvok.flop_report("AA", "KK")
        >>> len(report), report.hero, report.villain
        (1753, 'AA', 'KK')
        >>> report.plot().axes[0].get_title()
        'AA against KK: hero equity by flop'
    """

    def __init__(self, rows: Iterable[FlopEquity] = (), hero: str = "", villain: str = "") -> None:
        super().__init__(rows)
        self.hero = hero
        self.villain = villain

    def _repr_html_(self) -> str:
        return flop_map_html(self._title(), self, (self.hero, self.villain))

    def plot(self) -> Figure:
        """The heat map of the hero's equity: the flop's high card down, its
        texture across, each cell weighted as the ranges' equity weighs flops (a
        matplotlib figure; needs the ``plot`` extra)."""
        return flop_map_figure(self._title(), self)

    def _title(self) -> str:
        return f"{self.hero} against {self.villain}: hero equity by flop"


def flop_report(
    hero: RangeLike,
    villain: RangeLike,
    *,
    threads: int = 0,
    game: Game = "holdem",
    progress: Progress | None = None,
    dead: CardsLike = "",
) -> FlopReport:
    """``hero`` (a hand or a range) against ``villain`` on every flop up to the
    relabellings of suits that leave both sides as they are (1,755 flops for
    ranges written by class, such as "QQ+" or "AKs"; more beside a hand such
    as "AsKs", whose suits stay apart), each exact over its turns and rivers
    and weighted by the flops it stands for. The weights sum to the flops on
    which both sides have a hand left. Flops run side by side on ``threads``
    threads (0: one per core); ``progress(done, total)`` counts flops.
    Either side may also be a ``Range``. ``dead`` cards are out of the deck:
    no flop, turn or river holds one, and hands holding one are left out.

    Examples:
        >>> rows = ruvok.flop_report("AsAh", "KdKc")
        >>> len(rows), sum(row.weight for row in rows)
        (5480, 17296)
        >>> rows[0]
        FlopEquity(flop='4c3c2c', weight=2, hero_equity=0.5797..., villain_equity=0.4202..., pairs=2.0)
    """
    check_int("threads", threads, -INT32_MAX - 1, INT32_MAX)
    check_progress(progress)
    dead_mask, dead_text = read_cards(dead)
    # Read once: every flop's call then checks the same ranges cheaply.
    hero_range, villain_range = as_range(hero, game), as_range(villain, game)
    if dead_mask:
        check_ranges(hero_range, villain_range, 0, "", (dead_mask, dead_text))
    flops = flop_classes(hero, villain, game, dead=dead_mask)
    if not flops:
        raise ValueError(
            f"no flop leaves a hand of hero {hero_range.label} that can meet a hand of villain {villain_range.label}"
        )
    workers = threads if threads > 0 else os.cpu_count() or 1
    pairs = PairWeights(hero_range, villain_range)

    def run(index: int) -> FlopEquity:
        flop, weight = flops[index]
        result = range_equity(hero_range, villain_range, flop, mode="aggregate", threads=-1, game=game, dead=dead_mask)
        # Every flop of a class has as many pairs as the one shown.
        live_pairs = pairs.on(cards_mask(flop) | dead_mask)
        return FlopEquity(flop, weight, result.hero_equity, result.villain_equity, weight * live_pairs)

    rows = FlopReport(hero=_side_text(hero, hero_range), villain=_side_text(villain, villain_range))
    with ThreadPoolExecutor(max_workers=workers) as pool:
        for row in pool.map(run, range(len(flops))):
            rows.append(row)
            if progress is not None:
                progress(len(rows), len(flops))
    return rows


def flop_classes(
    hero: RangeLike, villain: RangeLike, game: Game = "holdem", *, dead: CardsLike = ""
) -> list[tuple[str, int]]:
    """Each flop of the report and the number of flops it stands for: every
    flop up to the suit relabellings that leave both sides as they are (the
    engine's, those range equity plays by), at the least card mask of its
    class, in ascending order of masks. ``hero`` and ``villain`` are exact
    hole cards ("AsKs"), range text or ranges. Flops on which either side has no hand
    left, or no two hands can meet, are left out; so are flops holding a
    ``dead`` card, and the relabellings keep the dead cards as they are too."""
    dead_mask = read_cards(dead)[0]
    sides = [_side_range(side, game) for side in (hero, villain)]
    hero_masks, villain_masks = ([combo.mask for combo in side.combos()] for side in sides)
    return [
        (cards_text(flop), members)
        for flop, members in _flop_classes(*sides, dead=dead_mask)
        if _can_meet(hero_masks, villain_masks, flop | dead_mask)
    ]


def _side_range(side: RangeLike, game: Game) -> _range.Range:
    """The engine's range of one side: exact hole cards are their one combo."""
    mask = hand_mask(side, game) if isinstance(side, str) else 0
    if not mask:
        return as_range(side, game).raw
    combo = _range.Combo()
    combo.mask = mask
    return _range.Range([combo], game_type(game))


def _side_text(side: RangeLike, as_read: Range) -> str:
    """How the report names a side: the text it was given, else its size."""
    return side if isinstance(side, str) else as_read.notation or f"{len(as_read):,} combos"


def _can_meet(hero: list[int], villain: list[int], board: int) -> bool:
    """Whether some hero hand and some villain hand share no card with each
    other or with ``board``."""
    villain_live = [mask for mask in villain if not mask & board]
    return any(not mask & board and any(not mask & other for other in villain_live) for mask in hero)


def write_flop_report(rows: list[FlopEquity], out: str | os.PathLike[str]) -> Path:
    """Writes the rows to ``out``: Parquet for a ``.parquet`` name (needs the
    ``distributed`` extra's pyarrow), CSV for a ``.csv`` one; another name is
    a ValueError, a missing pyarrow a ``MissingExtraError``.

    Examples:
        >>> import pathlib, tempfile
        >>> out = pathlib.Path(tempfile.mkdtemp()) / "flops.csv"
        >>> path = ruvok.write_flop_report([ruvok.FlopEquity("AsKd2c", 24, 0.8, 0.2, 864.0)], out)
        >>> print(path.read_text(), end="")
        flop,weight,hero_equity,villain_equity,pairs
        AsKd2c,24,0.8,0.2,864.0
    """
    for number, row in enumerate(rows, 1):
        if not isinstance(row, FlopEquity):
            raise TypeError(f"rows must be FlopEquity rows of flop_report; row {number} is {row!r}")
    path = Path(out)
    names = [field.name for field in fields(FlopEquity)]
    if output_format(path, FLOP_REPORT_FORMATS) == "parquet":
        import pyarrow as pa
        import pyarrow.parquet as pq

        columns = {name: [getattr(row, name) for row in rows] for name in names}
        pq.write_table(pa.table(columns), path)
        return path
    with path.open("w", newline="") as file:
        writer = csv.writer(file)
        writer.writerow(names)
        writer.writerows(astuple(row) for row in rows)
    return path
