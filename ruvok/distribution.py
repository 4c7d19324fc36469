"""How the equities of one side's combos spread: the sorted curve and a
histogram, each combo counted by its weight."""

from __future__ import annotations

from bisect import bisect_left, bisect_right
from collections.abc import Sequence
from dataclasses import dataclass
from typing import TYPE_CHECKING, Literal, TypeAlias

from .checks import check_int
from .displays.distribution_view import distribution_figure, distribution_html

if TYPE_CHECKING:
    from matplotlib.figure import Figure

Side: TypeAlias = Literal["hero", "villain"]
"""One side of range against range: "hero" or "villain".

Examples:
    >>> result = ruvok.range_equity("QQ+", "AKs", board="Js8s2c")
    >>> result.distribution(side="villain").equities[0] < 0.2
    True
"""

_MOST_BINS = 1000


@dataclass(frozen=True, repr=False)
class EquityDistribution:
    """The equities of one side's combos against the whole opposing range, in
    ascending order with each combo's weight, and:

    - the curve: ``shares[i]`` is the share of the side's weight held by the
      combos up to ``equities[i]`` (the last is 1), so the combos of equity at
      most e make that share of the range;
    - the histogram: ``counts[k]`` is the weight of the combos whose equity
      lies in ``[edges[k], edges[k + 1])``, the last bin closed at 1.

    Examples:
        >>> result = ruvok.range_equity("QQ+, AKs", "TT+, AQs+", board="Js8s2c")
        >>> distribution = result.distribution(bins=4)
        >>> distribution.edges, distribution.counts
        ((0.0, 0.25, 0.5, 0.75, 1.0), (0.0, 9.0, 7.0, 6.0))
        >>> distribution
        EquityDistribution(side='hero', combos=22, total_weight=22.0, bins=4)
    """

    side: Side
    equities: tuple[float, ...]
    weights: tuple[float, ...]
    shares: tuple[float, ...]
    edges: tuple[float, ...]
    counts: tuple[float, ...]

    @property
    def total_weight(self) -> float:
        """The weight of the side's combos, those the board and the other side left in play."""
        return sum(self.weights)

    def __repr__(self) -> str:
        return (
            f"EquityDistribution(side={self.side!r}, combos={len(self.equities)}, "
            f"total_weight={self.total_weight!r}, bins={len(self.counts)})"
        )

    def to_dict(self) -> dict[str, object]:
        return {
            "side": self.side,
            "equities": list(self.equities),
            "weights": list(self.weights),
            "shares": list(self.shares),
            "edges": list(self.edges),
            "counts": list(self.counts),
        }

    def _repr_html_(self) -> str:
        return distribution_html(self)

    def equity_at(self, share: float) -> float:
        """The least equity that the combos up to it make at least ``share`` (0 to 1)
        of the range with: ``equity_at(0.5)`` is the weighted median.

        Examples:
            >>> result = ruvok.range_equity("QQ+, AKs", "TT+, AQs+", board="Js8s2c")
            >>> round(result.distribution().equity_at(0.5), 4)
            0.5729
        """
        if isinstance(share, bool) or not isinstance(share, (int, float)):
            raise TypeError(f"share must be a number, not {share!r}")
        if not 0 <= share <= 1:
            raise ValueError(f"share must be between 0 and 1, got {share}")
        return self.equities[min(bisect_left(self.shares, share), len(self.shares) - 1)]

    def plot(self) -> Figure:
        """The histogram beside the curve of equity against the share of the range
        (a matplotlib figure; needs the ``plot`` extra)."""
        return distribution_figure(self)


def equity_distribution(side: Side, lines: Sequence[tuple[str, float, float]], bins: int) -> EquityDistribution:
    """The distribution of (cards, weight, equity) lines; ValueError when there are none."""
    check_int("bins", bins, 1, _MOST_BINS)
    if not lines:
        raise ValueError(
            'the equity distribution needs per-combo figures: this result is of mode="aggregate"; '
            'call range_equity with mode="per_combo"'
        )
    ordered = sorted(lines, key=lambda line: line[2])
    equities = tuple([equity for _, _, equity in ordered])
    weights = tuple([weight for _, weight, _ in ordered])
    total = sum(weights)
    shares: list[float] = []
    reached = 0.0
    for weight in weights:
        reached += weight
        shares.append(reached / total)
    shares[-1] = 1.0
    edges = tuple([index / bins for index in range(bins + 1)])
    counts = [0.0] * bins
    for equity, weight in zip(equities, weights, strict=True):
        counts[min(bisect_right(edges, equity) - 1, bins - 1)] += weight
    return EquityDistribution(side, equities, weights, tuple(shares), edges, tuple(counts))
