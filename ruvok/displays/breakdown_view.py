"""A range breakdown as tables of its classes, made hands apart from draws,
each sorted by share with a bar per class; and as a figure of the same bars."""

from __future__ import annotations

from typing import TYPE_CHECKING

from ..games import game_label, game_type
from .figures import new_figure, place_bars
from .markup import GREEN, Markup, bar, frame, number, percent, summary, table

if TYPE_CHECKING:
    from matplotlib.figure import Figure

    from ..breakdown import Breakdown, ClassShare

_KINDS = (("made", "made hands"), ("draw", "draws"))


def held_by_share(classes: tuple[ClassShare, ...]) -> list[ClassShare]:
    """The classes that hold a combo, largest share first (ties keep the
    engine's order, strongest first)."""
    return sorted((line for line in classes if line.combos), key=lambda line: -line.share)


def breakdown_html(result: Breakdown) -> Markup:
    """A line of what was broken down over a table of made hands and, where
    some combo draws, a table of draws."""
    head = summary(
        [
            ("game", game_label(game_type(result.game))),
            *([("dead cards", result.dead)] if result.dead else []),
            ("combos", f"{result.combos:,}"),
            ("weight", number(result.weight)),
        ]
    )
    tables = []
    for kind, heading in _KINDS:
        lines = held_by_share(result.made if kind == "made" else result.draws)
        if lines:
            rows = [[line.name, number(line.combos), bar(line.share, percent(line.share), GREEN)] for line in lines]
            tables.append(table([heading, "combos", "share"], rows))
    return frame(f"{result.range} on {result.board}", head, *tables)


def breakdown_figure(result: Breakdown) -> Figure:
    """Horizontal bars of the shares, one axes for made hands and one for draws
    where some combo draws."""
    kinds = [
        (heading, lines)
        for kind, heading in _KINDS
        if (lines := held_by_share(result.made if kind == "made" else result.draws))
    ]
    rows = sum(len(lines) for _, lines in kinds)
    figure = new_figure("a plot of a breakdown", 6.5, max(2.5, 0.3 * rows + 1.2 * len(kinds)))
    figure.suptitle(f"{result.range} on {result.board}")
    axes_list = figure.subplots(len(kinds), 1, squeeze=False, height_ratios=[len(lines) for _, lines in kinds])
    for (heading, lines), (axes,) in zip(kinds, axes_list, strict=True):
        place_bars(axes, [line.name for line in lines], [line.share for line in lines])
        axes.set_xlim(0.0, 1.0)
        axes.set_title(heading)
    axes_list[-1][0].set_xlabel("share of the range")
    return figure
