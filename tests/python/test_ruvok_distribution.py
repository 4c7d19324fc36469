"""The equity distribution of range against range agrees with the per-combo
lines it is made of: every combo once, in ascending equity, the curve's
shares and the histogram's counts adding the combos' weights."""

from collections import Counter
from collections.abc import Callable

import matplotlib
import pytest
from matplotlib.figure import Figure
from matplotlib.patches import StepPatch

import ruvok

matplotlib.use("Agg")

QUESTIONS = [
    ("QQ+, AKs, T9s:0.5, 87s:0.25", "TT+, AQs+", "Js8s2c", "holdem", 10),
    ("QQ+, AKs, AKo", "JJ-99, AQs", "Kd7h2s9c", "holdem", 7),
    ("AA**ds", "KK**:0.5, QQJJ", "Ts9h2s5d", "plo", 20),
]


@pytest.mark.parametrize(("hero", "villain", "board", "game", "bins"), QUESTIONS)
@pytest.mark.parametrize("side", ["hero", "villain"])
def test_distribution_holds_every_combo_by_weight(
    hero: str, villain: str, board: str, game: ruvok.Game, bins: int, side: ruvok.distribution.Side
) -> None:
    result = ruvok.range_equity(hero, villain, board, game=game)
    lines = result.hero if side == "hero" else result.villain
    distribution = result.distribution(bins=bins, side=side)

    assert distribution.side == side
    assert Counter(zip(distribution.equities, distribution.weights)) == Counter(
        (line.equity, line.weight) for line in lines
    )
    assert all(low <= high for low, high in zip(distribution.equities, distribution.equities[1:]))
    # Every combo the board leaves in play counts its weight.
    side_range = ruvok.Range(hero if side == "hero" else villain, game)
    live = [combo.weight for combo in side_range if not combo.mask & ruvok.cards_mask(board)]
    assert distribution.total_weight == pytest.approx(sum(live))
    assert all(low < high for low, high in zip(distribution.shares, distribution.shares[1:]))
    assert distribution.shares[-1] == 1.0
    running = 0.0
    for share, weight in zip(distribution.shares, distribution.weights):
        running += weight
        assert share == pytest.approx(running / distribution.total_weight)

    assert distribution.edges == tuple(k / bins for k in range(bins + 1))
    assert sum(distribution.counts) == pytest.approx(distribution.total_weight)
    for k, count in enumerate(distribution.counts):
        low, high = distribution.edges[k], distribution.edges[k + 1]
        inside = [line.weight for line in lines if low <= line.equity < high or (k == bins - 1 and line.equity == 1)]
        assert count == pytest.approx(sum(inside))


def test_equity_at_reads_the_curve() -> None:
    # Two pairs of deuces (weight 2 of 2.5) far behind KK, two of aces (0.5) far ahead.
    result = ruvok.range_equity("AhAd:0.25, AsAc:0.25, 2h2d, 2s2c", "KhKd", "Js8c7d")
    distribution = result.distribution()
    low = min(line.equity for line in result.hero)
    high = max(line.equity for line in result.hero)
    assert low < 0.2 and high > 0.8
    assert distribution.equity_at(0) == low
    assert distribution.equity_at(0.8) == pytest.approx(low)
    assert distribution.equity_at(0.81) == high
    assert distribution.equity_at(1) == high
    assert distribution.counts[int(10 * low)] == 2.0 and distribution.counts[int(10 * high)] == 0.5


@pytest.mark.parametrize(
    ("call", "error", "message"),
    [
        (
            lambda r: ruvok.range_equity("QQ+", "AKs", "Js8s2c", mode="aggregate").distribution(),
            ValueError,
            'the equity distribution needs per-combo figures: this result is of mode="aggregate"; '
            'call range_equity with mode="per_combo"',
        ),
        (lambda r: r.distribution(bins=0), ValueError, "bins must be between 1 and 1000, got 0"),
        (lambda r: r.distribution(bins=2.5), TypeError, "bins must be an int, not 2.5"),
        (lambda r: r.distribution(side="both"), ValueError, "side must be 'hero' or 'villain', got 'both'"),
        (lambda r: r.distribution().equity_at(1.5), ValueError, "share must be between 0 and 1, got 1.5"),
        (lambda r: r.distribution().equity_at("half"), TypeError, "share must be a number, not 'half'"),
    ],
)
def test_distribution_refuses_what_it_cannot_show(
    call: Callable[[ruvok.RangeEquityResult], object], error: type[Exception], message: str
) -> None:
    result = ruvok.range_equity("QQ+", "AKs", "Js8s2c")
    with pytest.raises(error) as raised:
        call(result)
    assert str(raised.value) == message


def test_distribution_plot_draws_histogram_and_curve() -> None:
    distribution = ruvok.range_equity("QQ+, AKs", "TT+, AQs+", "Js8s2c").distribution(bins=5)
    figure = distribution.plot()
    assert isinstance(figure, Figure)
    histogram, curve = figure.axes
    (bars,) = [patch for patch in histogram.patches if isinstance(patch, StepPatch)]
    values, edges, _ = bars.get_data()
    assert list(values) == pytest.approx([count / distribution.total_weight for count in distribution.counts])
    assert list(edges) == pytest.approx(distribution.edges)
    (steps,) = [patch for patch in curve.patches if isinstance(patch, StepPatch)]
    values, edges, _ = steps.get_data()
    assert list(values) == pytest.approx(distribution.equities)
    assert list(edges) == pytest.approx((0.0, *distribution.shares))
