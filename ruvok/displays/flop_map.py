"""The flop report as a heat map of the hero's equity: the flop's high card
down, its texture across (unpaired by suits, then paired and trips)."""

from __future__ import annotations

from collections.abc import Sequence
from typing import TYPE_CHECKING, Protocol

from . import figures
from .hand_groups import RANKS, Group
from .markup import Markup, equity_shade, frame, number, percent, summary, table, text

if TYPE_CHECKING:
    from matplotlib.figure import Figure

TEXTURES = ("rainbow", "two-tone", "monotone", "paired", "trips")


class FlopRow(Protocol):
    """What the map reads of a row of the flop report."""

    @property
    def flop(self) -> str: ...
    @property
    def weight(self) -> int: ...
    @property
    def hero_equity(self) -> float: ...
    @property
    def pairs(self) -> float: ...


def texture(flop: str) -> str:
    """One of ``TEXTURES`` for three cards of text such as "AsKd2c"."""
    ranks, suits = len(set(flop[0::2])), len(set(flop[1::2]))
    if ranks < 3:
        return "paired" if ranks == 2 else "trips"
    return TEXTURES[3 - suits]


def flop_cells(rows: Sequence[FlopRow]) -> tuple[dict[tuple[int, int], Group], int]:
    """Each (high card, texture) cell's flops, their hero equity weighted by the
    hand pairs that play on them (as the ranges' equity weighs them), and the
    number of flops the rows stand for; a group's ``combos`` counts flops."""
    cells: dict[tuple[int, int], Group] = {}
    flops = 0
    for row in rows:
        high = min(RANKS.index(rank) for rank in row.flop[0::2])
        group = cells.setdefault((high, TEXTURES.index(texture(row.flop))), Group())
        group.combos += row.weight
        group.weight += row.pairs
        group.weighted_figure += row.pairs * row.hero_equity
        flops += row.weight
    return cells, flops


def flop_map_html(title: str, rows: Sequence[FlopRow], names: tuple[str, str]) -> Markup:
    """The heat map as a table under the sides' names, the flops and the hero's
    equity over all of them."""
    cells, flops = flop_cells(rows)
    overall = _overall(cells)
    lines = []
    for high, rank in enumerate(RANKS):
        line: list[str | Markup] = [f"{rank}-high"]
        for column, name in enumerate(TEXTURES):
            group = cells.get((high, column))
            if group is None:
                line.append("")
                continue
            tooltip = f"{rank}-high {name}: {number(group.combos)} flops, hero equity {percent(group.mean)}"
            line.append(
                Markup(
                    f'<div title="{text(tooltip)}" style="background:{equity_shade(group.mean)};'
                    f'margin:-2px -8px;padding:2px 8px">{text(percent(group.mean, 0))}</div>'
                )
            )
        lines.append(line)
    hero, villain = names
    head = summary([("hero", hero), ("villain", villain), ("flops", f"{flops:,}"), ("hero equity", percent(overall))])
    return frame(title, head, table(["flop", *TEXTURES], lines))


def flop_map_figure(title: str, rows: Sequence[FlopRow]) -> Figure:
    """The heat map as a matplotlib figure."""
    cells, _ = flop_cells(rows)
    values: list[list[float | None]] = []
    labels: list[list[str]] = []
    for high in range(len(RANKS)):
        groups = [cells.get((high, column)) for column in range(len(TEXTURES))]
        values.append([None if group is None else group.mean for group in groups])
        labels.append(["" if group is None else f"{100 * group.mean:.0f}" for group in groups])
    return figures.heat_map(
        "a plot of the flop report",
        values,
        labels,
        ([f"{rank}-high" for rank in RANKS], TEXTURES),
        title=title,
        colour_label="hero equity",
        colours="RdYlGn",
    )


def _overall(cells: dict[tuple[int, int], Group]) -> float:
    weight = sum(group.weight for group in cells.values())
    return sum(group.weighted_figure for group in cells.values()) / weight if weight else 0.0
