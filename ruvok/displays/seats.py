"""Equity of seats, one row and one bar per seat: in HTML, and as a
matplotlib figure of each seat's wins and its share of split pots."""

from __future__ import annotations

from collections.abc import Sequence
from typing import TYPE_CHECKING, NamedTuple

from . import figures
from .markup import GREEN, Markup, bar, frame, percent, summary, table

if TYPE_CHECKING:
    from matplotlib.figure import Figure


class Seat(NamedTuple):
    """One seat's figures: its name (a hand, a range), equity, sole-win rate
    and the standard error of its equity (0 when exact)."""

    name: str
    equity: float
    win_rate: float
    std_error: float


def seats_html(
    title: str, seats: Sequence[Seat], figures_shown: Sequence[tuple[str, str]], named: str = "hand"
) -> Markup:
    """A table of seats with a bar of each seat's equity under a line of figures;
    ``named`` heads the column of names, and the standard error has a column
    only when some seat has one."""
    sampled = any(seat.std_error for seat in seats)
    header = ["seat", named, "equity", "wins", "split pots", *(["std error"] if sampled else [])]
    rows = [
        [
            str(number),
            seat.name,
            bar(seat.equity, percent(seat.equity), GREEN),
            percent(seat.win_rate),
            percent(seat.equity - seat.win_rate),
            *([percent(seat.std_error, 2)] if sampled else []),
        ]
        for number, seat in enumerate(seats, 1)
    ]
    return frame(title, summary(figures_shown), table(header, rows))


def seats_figure(title: str, seats: Sequence[Seat]) -> Figure:
    """A bar a seat: its sole wins, then its share of split pots beside them."""
    figure = figures.new_figure("a plot of equity", 6.5, max(2.0, 0.45 * len(seats) + 1.2))
    axes = figure.add_subplot()
    names = [f"{number}: {seat.name}" for number, seat in enumerate(seats, 1)]
    wins = [seat.win_rate for seat in seats]
    figures.place_bars(axes, names, wins)
    figures.place_bars(axes, names, [seat.equity - seat.win_rate for seat in seats], left=wins)
    axes.legend(["wins", "split pots"], loc="lower right")
    axes.set_xlim(0.0, 1.0)
    axes.set_xlabel("equity")
    axes.set_title(title)
    return figure
