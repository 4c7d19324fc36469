"""An equity distribution as a table of its histogram, and as a figure of
the histogram beside the sorted curve."""

from __future__ import annotations

from typing import TYPE_CHECKING

from .figures import new_figure
from .markup import Markup, bar, frame, number, percent, summary, table

if TYPE_CHECKING:
    from matplotlib.figure import Figure

    from ..distribution import EquityDistribution


def distribution_html(distribution: EquityDistribution) -> Markup:
    """A row a bin: its equities, the weight of its combos and their share."""
    total = distribution.total_weight
    edges, counts = distribution.edges, distribution.counts
    rows = [
        [f"{percent(low, 0)} to {percent(high, 0)}", number(count), bar(count / total, percent(count / total))]
        for low, high, count in zip(edges, edges[1:], counts, strict=False)
    ]
    head = summary(
        [
            ("combos", f"{len(distribution.equities):,}"),
            ("weight", number(total)),
            ("median equity", percent(distribution.equity_at(0.5))),
        ]
    )
    title = f"Equity distribution of the {distribution.side}'s combos"
    return frame(title, head, table(["equity", "weight", "share"], rows))


def distribution_figure(distribution: EquityDistribution) -> Figure:
    """The histogram (shares of the side's weight) beside the curve of equity
    against the share of the range, weakest combos first."""
    figure = new_figure("a plot of an equity distribution", 9.0, 3.6)
    histogram, curve = figure.subplots(1, 2)
    total = distribution.total_weight
    histogram.stairs([count / total for count in distribution.counts], distribution.edges, fill=True)
    histogram.set_xlim(0.0, 1.0)
    histogram.set_xlabel("equity")
    histogram.set_ylabel("share of the range's weight")
    histogram.set_title(f"{distribution.side}'s combos by equity")
    curve.stairs(distribution.equities, (0.0, *distribution.shares), baseline=None)
    curve.set_xlim(0.0, 1.0)
    curve.set_ylim(0.0, 1.0)
    curve.set_xlabel("share of the range, weakest first")
    curve.set_ylabel("equity")
    curve.set_title("equity distribution")
    return figure
