"""Matplotlib figures of the displays; matplotlib (the ``plot`` extra) is
imported only when a figure is asked for.

Figures are made with ``matplotlib.figure.Figure``, not pyplot, so that a
script makes as many as it likes without a window or a figure manager; a
notebook shows one returned from a cell (after ``%matplotlib inline``).
"""

from __future__ import annotations

from collections.abc import Sequence
from typing import TYPE_CHECKING

from ..outputs import require_modules

if TYPE_CHECKING:
    from matplotlib.axes import Axes
    from matplotlib.figure import Figure


def new_figure(what: str, width: float, height: float) -> Figure:
    """An empty figure of ``width`` by ``height`` inches for ``what`` (named in
    the message when matplotlib is missing: ``MissingExtraError``)."""
    require_modules(what, ["matplotlib"], extra="plot")
    from matplotlib.figure import Figure

    return Figure(figsize=(width, height), layout="constrained")


def heat_map(
    what: str,
    values: Sequence[Sequence[float | None]],
    labels: Sequence[Sequence[str]],
    axis_labels: tuple[Sequence[str], Sequence[str]],
    *,
    title: str,
    colour_label: str,
    colours: str,
) -> Figure:
    """A grid of ``values`` (None leaves a cell blank) between 0 and 1 in the
    colour map ``colours``, each cell written with its label, rows and
    columns named by ``axis_labels``."""
    rows, columns = axis_labels
    figure = new_figure(what, max(4.0, 0.6 * len(columns) + 2.5), max(3.0, 0.4 * len(rows) + 1.5))
    axes = figure.add_subplot()
    import numpy as np

    grid = np.ma.masked_invalid(np.array([[np.nan if v is None else v for v in row] for row in values], dtype=float))
    image = axes.imshow(grid, cmap=colours, vmin=0.0, vmax=1.0, aspect="auto")
    size = 6.5 if len(columns) > 6 else 8.0
    for row, line in enumerate(labels):
        for column, label in enumerate(line):
            axes.text(column, row, label, ha="center", va="center", fontsize=size)
    axes.set_xticks(range(len(columns)), list(columns))
    axes.set_yticks(range(len(rows)), list(rows))
    axes.set_title(title)
    figure.colorbar(image, ax=axes, label=colour_label, shrink=0.8)
    return figure


def bars(what: str, names: Sequence[str], values: Sequence[float], *, title: str, value_label: str) -> Figure:
    """Horizontal bars, one per name from the top down, on a scale of 0 to 1."""
    figure = new_figure(what, 6.5, max(2.0, 0.3 * len(names) + 1.2))
    axes = figure.add_subplot()
    place_bars(axes, names, values)
    axes.set_xlim(0.0, 1.0)
    axes.set_xlabel(value_label)
    axes.set_title(title)
    return figure


def place_bars(axes: Axes, names: Sequence[str], values: Sequence[float], left: Sequence[float] | None = None) -> None:
    """Bars of ``values`` on ``axes``, the first name at the top, starting at ``left``."""
    positions = range(len(names))
    axes.barh(positions, values, left=left, height=0.7)
    axes.set_yticks(positions, list(names))
    axes.set_ylim(max(len(names), 1) - 0.5, -0.5)
