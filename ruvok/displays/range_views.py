"""A range, or the hero's side of range against range, as the 13x13 grid of
Hold'em starting-hand classes or as a table of PLO rank patterns: in HTML,
and as a matplotlib figure."""

from __future__ import annotations

from collections.abc import Callable, Sequence
from typing import TYPE_CHECKING

from . import figures
from .hand_groups import RANKS, Group, class_name, class_size, gather, grid_cell, heaviest, plo_pattern
from .markup import GREEN, Markup, bar, equity_shade, frame, number, percent, share_shade, summary, table, text

if TYPE_CHECKING:
    from matplotlib.figure import Figure

# (cards, weight, figure) of each combo; the figure is its equity, or 0 where only weights are shown.
Lines = Sequence[tuple[str, float, float]]

# PLO patterns listed before the rest are summed in one row.
PATTERN_ROWS = 12
ALL_HOLDEM = 1326
ALL_PLO = 270725

Cells = dict[tuple[int, int], Group]
# A grid cell's (background, figure written, tooltip) in HTML, and its value in a figure.
CellView = Callable[[int, int, Group | None], tuple[str, str, str]]
CellValue = Callable[[int, int, Group], float]


def is_plo(lines: Lines) -> bool:
    """Whether the lines are of PLO hands (of four cards)."""
    return bool(lines) and len(lines[0][0]) == 8


def range_html(title: str, lines: Lines, total_weight: float, *, plo: bool) -> Markup:
    """A range: its grid of classes shaded by the share of each class's combos
    in it (weights counted), or for PLO its patterns by weight."""
    figures_line = summary(
        [
            ("combos", f"{len(lines):,}"),
            ("total weight", number(total_weight)),
            ("share of all hands", percent(total_weight / (ALL_PLO if plo else ALL_HOLDEM), 2)),
        ]
    )
    if plo:
        return frame(title, figures_line, _pattern_table(lines, total_weight, equity=False))
    cells = gather(lines, grid_cell)

    def cell(row: int, column: int, group: Group | None) -> tuple[str, str, str]:
        size = class_size(row, column)
        if group is None:
            return "transparent", "", f"{class_name(row, column)}: not in the range"
        share = group.weight / size
        tooltip = f"{class_name(row, column)}: {group.combos} of {size} combos, weight {number(group.weight)}"
        return share_shade(share), percent(share, 0), tooltip

    note = Markup('<div style="margin:2px 0">each class: the share of its combos in the range, weights counted</div>')
    return frame(title, figures_line, note, _grid(cells, cell))


def range_equity_html(title: str, lines: Lines, figures_shown: Sequence[tuple[str, str]]) -> Markup:
    """Range against range: the aggregate figures and, with per-combo lines,
    the hero's grid of classes (or PLO patterns) shaded by equity."""
    head = summary(figures_shown)
    if not lines:
        note = Markup('<div style="margin:2px 0">per-combo figures (the grid) come with mode="per_combo"</div>')
        return frame(title, head, note)
    if is_plo(lines):
        return frame(title, head, _pattern_table(lines, sum(line[1] for line in lines), equity=True))
    cells = gather(lines, grid_cell)

    def cell(row: int, column: int, group: Group | None) -> tuple[str, str, str]:
        if group is None:
            return "transparent", "", f"{class_name(row, column)}: no combo"
        tooltip = (
            f"{class_name(row, column)}: {group.combos} combos, weight {number(group.weight)}, "
            f"equity {percent(group.mean)}"
        )
        return equity_shade(group.mean), percent(group.mean, 0), tooltip

    note = Markup('<div style="margin:2px 0">each class of the hero: its equity, its combos weighted</div>')
    return frame(title, head, note, _grid(cells, cell))


def range_figure(title: str, lines: Lines, total_weight: float, *, plo: bool) -> Figure:
    """The range's grid shaded by share (Hold'em), or bars of its heaviest
    patterns' shares of the range (PLO)."""
    what = "a plot of a range"
    if plo:
        shown, _ = heaviest(gather(lines, plo_pattern), PATTERN_ROWS)
        names = [f"{ranks} {suits}" for (ranks, suits), _ in shown]
        shares = [group.weight / total_weight for _, group in shown]
        return figures.bars(what, names, shares, title=title, value_label="share of the range's weight")
    cells = gather(lines, grid_cell)
    return _grid_figure(
        what,
        cells,
        lambda row, column, group: group.weight / class_size(row, column),
        title,
        ("Blues", "share of the class in the range"),
    )


def range_equity_figure(title: str, lines: Lines) -> Figure:
    """The hero's grid shaded by each class's equity (Hold'em), or bars of the
    heaviest patterns' equities (PLO); ValueError without per-combo lines."""
    what = "a plot of range against range"
    if not lines:
        raise ValueError('a plot of range against range needs per-combo figures: call it with mode="per_combo"')
    if is_plo(lines):
        shown, _ = heaviest(gather(lines, plo_pattern), PATTERN_ROWS)
        names = [f"{ranks} {suits}" for (ranks, suits), _ in shown]
        return figures.bars(what, names, [group.mean for _, group in shown], title=title, value_label="equity")
    cells = gather(lines, grid_cell)
    return _grid_figure(what, cells, lambda row, column, group: group.mean, title, ("RdYlGn", "equity"))


def _grid(cells: Cells, cell: CellView) -> Markup:
    """The 13x13 table of classes; ``cell`` gives each its background, the
    figure written under its name and its tooltip."""
    rows = []
    for row in range(13):
        written = []
        for column in range(13):
            group = cells.get((row, column))
            background, detail, tooltip = cell(row, column, group)
            faded = "" if group is not None else "opacity:0.45;"
            written.append(
                f'<td title="{text(tooltip)}" style="{faded}background:{background};width:3.1em;height:2.5em;'
                f'padding:1px;text-align:center;border:1px solid rgba(128,128,128,0.3);font-size:11px">'
                f"<b>{text(class_name(row, column))}</b><br>"
                f'<span style="font-size:10px">{text(detail)}</span></td>'
            )
        rows.append("<tr>" + "".join(written) + "</tr>")
    return Markup(
        '<table style="border-collapse:collapse;table-layout:fixed;font-size:inherit;color:inherit;background:transparent">'
        + "".join(rows)
        + "</table>"
    )


def _pattern_table(lines: Lines, total_weight: float, *, equity: bool) -> Markup:
    """The heaviest PLO patterns, one row each, with a bar of their share of
    the range's weight, or of their equity; the others summed in one row."""
    shown, rest = heaviest(gather(lines, plo_pattern), PATTERN_ROWS)
    rows: list[list[str | Markup]] = []
    for (ranks, suits), group in [*shown, *([(("others", ""), rest)] if rest.combos else [])]:
        share = group.weight / total_weight
        figure = bar(group.mean, percent(group.mean), GREEN) if equity else bar(share, percent(share))
        rows.append([ranks, suits, f"{group.combos:,}", number(group.weight), figure])
    last = "equity" if equity else "share of the range"
    return table(["pattern", "suits", "combos", "weight", last], rows)


def _grid_figure(what: str, cells: Cells, value: CellValue, title: str, colours: tuple[str, str]) -> Figure:
    """The grid as a heat map; ``colours`` is the colour map and what it stands for."""
    values: list[list[float | None]] = []
    labels: list[list[str]] = []
    for row in range(13):
        values.append([])
        labels.append([])
        for column in range(13):
            group = cells.get((row, column))
            shown = None if group is None else value(row, column, group)
            values[-1].append(shown)
            labels[-1].append(class_name(row, column) + ("" if shown is None else f"\n{100 * shown:.0f}"))
    ranks = list(RANKS)
    colour_map, label = colours
    return figures.heat_map(what, values, labels, (ranks, ranks), title=title, colour_label=label, colours=colour_map)
