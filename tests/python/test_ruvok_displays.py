"""Notebook displays: each result's HTML is whole, self-contained markup that
shows the result's own figures with every text escaped, and ``plot()``
draws the same figures with matplotlib, which only ``plot()`` needs."""

from collections import defaultdict
from collections.abc import Callable
from functools import cache
from html.parser import HTMLParser
from pathlib import Path

import matplotlib
import numpy as np
import pytest
from matplotlib.figure import Figure

import ruvok
from ruvok.displays.markup import Markup, table
from test_ruvok_extras import run_without

matplotlib.use("Agg")

VOID = {"br"}
ALLOWED = {"div", "span", "b", "table", "thead", "tbody", "tr", "th", "td", "br"}


class Page(HTMLParser):
    """The tags, the text, the tooltips and each table cell's text of some HTML,
    checking that every tag is closed in order."""

    def __init__(self, markup: str) -> None:
        super().__init__(convert_charrefs=True)
        self.open: list[str] = []
        self.tags: set[str] = set()
        self.attributes: list[tuple[str, str]] = []
        self.text: list[str] = []
        self.cells: list[list[str]] = []
        self.feed(markup)
        self.close()
        assert self.open == [], f"unclosed {self.open}"

    def handle_starttag(self, tag: str, attrs: list[tuple[str, str | None]]) -> None:
        self.tags.add(tag)
        self.attributes += [(name, value or "") for name, value in attrs]
        if tag in ("td", "th"):
            self.cells.append([])
        if tag not in VOID:
            self.open.append(tag)

    def handle_endtag(self, tag: str) -> None:
        assert self.open and self.open[-1] == tag, f"</{tag}> closes {self.open[-1:]}"
        self.open.pop()

    def handle_data(self, data: str) -> None:
        self.text.append(data)
        if "td" in self.open or "th" in self.open:
            self.cells[-1].append(data)

    @property
    def titles(self) -> list[str]:
        return [value for name, value in self.attributes if name == "title"]

    def cell_texts(self) -> list[str]:
        return [" ".join(parts) for parts in self.cells]


@cache
def range_result() -> ruvok.RangeEquityResult:
    return ruvok.range_equity("QQ+, AKs, T9s:0.5", "TT+, AQs+, 87s", "Js8s2c")


@cache
def report() -> ruvok.FlopReport:
    return ruvok.flop_report("AA", "KK, QQ", threads=2)


DISPLAYS: dict[str, Callable[[], object]] = {
    "Range": lambda: ruvok.Range("QQ+, AKs, T9s:0.5"),
    "PLO Range": lambda: ruvok.Range("AsAdKsKd, AhAcKhKc, AsAhKdKc:0.5", "plo"),
    "empty Range": lambda: ruvok.Range("AA") - ruvok.Range("AA"),
    "empty PLO Range": lambda: ruvok.Range("AAKK", "plo") - ruvok.Range("AAKK", "plo"),
    "equity": lambda: ruvok.equity(["AsKs", "QhQd", "7c6c"], board="Js8s2c"),
    "sampled equity": lambda: ruvok.equity(["AsKs", "QhQd", "7c6c"], trials=100_000, seed=1),
    "range equity": range_result,
    "PLO range equity": lambda: ruvok.range_equity("AA**ds", "KK**", "Ts9h2s5d", game="plo"),
    "aggregate range equity": lambda: ruvok.range_equity("QQ+", "AKs", "Js8s2c", mode="aggregate"),
    "distribution": lambda: range_result().distribution(bins=5),
    "flop report": report,
    "breakdown": lambda: ruvok.breakdown("QQ+, AK, 87s", "Js8s2c"),
    "river breakdown": lambda: ruvok.breakdown("AA", "AsKd2c7h9c"),
    "multiway equity": lambda: ruvok.equity(["QQ+, AKs", "A2s+", "random"], board="2c4c5h", dead="Jc"),
}


def html_of(shown: object) -> str:
    markup = shown._repr_html_()  # type: ignore[attr-defined]
    assert isinstance(markup, str)
    return markup


@pytest.mark.parametrize("name", DISPLAYS)
def test_html_is_whole_and_self_contained(name: str) -> None:
    markup = html_of(DISPLAYS[name]())
    page = Page(markup)
    assert page.tags <= ALLOWED
    assert [name for name, _ in page.attributes if name not in ("style", "title")] == []
    for forbidden in ("url(", "http", "@import", "<script"):
        assert forbidden not in markup
    # Text takes the page's colour, so that it reads in light and dark themes.
    assert "color:inherit" in markup and "color:#" not in markup and "color:black" not in markup


def class_groups(lines: list[tuple[str, float, float]]) -> dict[str, tuple[int, float, float]]:
    """Each starting-hand class's combos, weight and weighted mean figure."""
    groups: dict[str, list[tuple[float, float]]] = defaultdict(list)
    for cards, weight, figure in lines:
        groups[ruvok.hand_class(cards)].append((weight, figure))
    return {
        name: (len(members), sum(w for w, _ in members), sum(w * f for w, f in members) / sum(w for w, _ in members))
        for name, members in groups.items()
    }


def test_range_grid_shows_each_class_share() -> None:
    page = Page(html_of(DISPLAYS["Range"]()))
    cells = page.cell_texts()
    assert len(cells) == 169
    assert cells[:3] == ["AA 100%", "AKs 100%", "AQs"]
    groups = class_groups([(combo.cards, combo.weight, 0.0) for combo in ruvok.Range("QQ+, AKs, T9s:0.5")])
    assert sorted(groups) == ["AA", "AKs", "KK", "QQ", "T9s"]
    for name, (combos, weight, _) in groups.items():
        size = 6 if len(name) == 2 else 4 if name.endswith("s") else 12
        assert f"{name} {100 * weight / size:.0f}%" in cells
        assert f"{name}: {combos} of {size} combos, weight {weight:g}" in page.titles
    text = "".join(page.text)
    assert text.startswith("Hold'em range QQ+, AKs, T9s:0.5combos: 26 · total weight: 24 · share of all hands: 1.81%")


def test_plo_range_lists_patterns() -> None:
    page = Page(html_of(DISPLAYS["PLO Range"]()))
    cells = page.cell_texts()
    assert cells[:5] == ["pattern", "suits", "combos", "weight", "share of the range"]
    assert cells[5:9] == ["AAKK", "double-suited", "2", "2"] and cells[9].startswith("80.0%")
    assert cells[10:14] == ["AAKK", "rainbow", "1", "0.5"] and cells[14].startswith("20.0%")
    assert len(cells) == 15


@pytest.mark.parametrize("name", ["equity", "sampled equity", "multiway equity"])
def test_equity_table_has_a_row_and_bar_per_seat(name: str) -> None:
    result = DISPLAYS[name]()
    assert isinstance(result, ruvok.EquityResult)
    markup = html_of(result)
    page = Page(markup)
    sampled = not result.exact
    width = 6 if sampled else 5
    cells = page.cell_texts()
    assert len(cells) == width * (1 + len(result.players))
    for seat, player in enumerate(result.players, 1):
        row = cells[width * seat : width * (seat + 1)]
        assert row[:5] == [
            str(seat),
            player.hand,
            f"{100 * player.equity:.1f}%",
            f"{100 * player.win_rate:.1f}%",
            f"{100 * (player.equity - player.win_rate):.1f}%",
        ]
        assert f"width:{100 * player.equity:.2f}%" in markup
        if sampled:
            assert row[5] == f"{100 * player.std_error:.2f}%"


def test_range_equity_grid_shows_each_class_equity() -> None:
    result = range_result()
    page = Page(html_of(result))
    cells = page.cell_texts()
    assert len(cells) == 169
    groups = class_groups([(line.cards, line.weight, line.equity) for line in result.hero])
    for name, (combos, weight, equity) in groups.items():
        assert f"{name} {100 * equity:.0f}%" in cells
        assert f"{name}: {combos} combos, weight {weight:g}, equity {100 * equity:.1f}%" in page.titles
    assert f"{100 * result.hero_equity:.1f}%" in page.text
    assert f"{100 * result.villain_equity:.1f}%" in page.text


def test_aggregate_range_equity_shows_its_figures_without_a_grid() -> None:
    result = DISPLAYS["aggregate range equity"]()
    assert isinstance(result, ruvok.RangeEquityResult)
    page = Page(html_of(result))
    assert page.cells == []
    assert f"{100 * result.hero_equity:.1f}%" in page.text
    assert 'per-combo figures (the grid) come with mode="per_combo"' in page.text


def test_distribution_table_counts_each_bin() -> None:
    distribution = range_result().distribution(bins=5)
    cells = Page(html_of(distribution)).cell_texts()
    for k, count in enumerate(distribution.counts):
        row = cells[3 * (k + 1) : 3 * (k + 2)]
        assert row[0] == f"{20 * k}% to {20 * (k + 1)}%"
        assert float(row[1]) == count
        assert row[2].startswith(f"{100 * count / distribution.total_weight:.1f}%")


@pytest.mark.parametrize("name", ["breakdown", "river breakdown"])
def test_breakdown_tables_sort_each_kind_by_share(name: str) -> None:
    result = DISPLAYS[name]()
    assert isinstance(result, ruvok.Breakdown)
    markup = html_of(result)
    page = Page(markup)
    cells = page.cell_texts()
    shown: dict[str, list[list[str]]] = {}
    heading = ""
    for index in range(0, len(cells), 3):
        row = cells[index : index + 3]
        if row[1:] == ["combos", "share"]:
            heading = row[0]
            shown[heading] = []
        else:
            shown[heading].append(row)
    for kind, heading in (("made", "made hands"), ("draw", "draws")):
        held = [line for line in result.classes if line.kind == kind and line.combos]
        rows = shown.get(heading, [])
        assert sorted(rows) == sorted([line.name, f"{line.combos:g}", f"{100 * line.share:.1f}%"] for line in held)
        shares = [float(row[2].rstrip("%")) for row in rows]
        assert shares == sorted(shares, reverse=True)
        for line in held:
            assert f"width:{100 * line.share:.2f}%" in markup
    assert "made hands" in shown and ("draws" in shown) == (len(result.board) < 10)
    assert f"combos: {result.combos}" in "".join(page.text)


def test_flop_map_weighs_flops_as_the_ranges_do() -> None:
    rows = report()
    page = Page(html_of(rows))
    overall = sum(row.pairs * row.hero_equity for row in rows) / sum(row.pairs for row in rows)
    assert f"{100 * overall:.1f}%" in page.text
    monotone_king_high = [
        row for row in rows if row.flop[0] == "K" and len({row.flop[1], row.flop[3], row.flop[5]}) == 1
    ]
    flops = sum(row.weight for row in monotone_king_high)
    equity = sum(row.pairs * row.hero_equity for row in monotone_king_high) / sum(
        row.pairs for row in monotone_king_high
    )
    assert f"K-high monotone: {flops} flops, hero equity {100 * equity:.1f}%" in page.titles
    cells = page.cell_texts()
    assert cells[:6] == ["flop", "rainbow", "two-tone", "monotone", "paired", "trips"]
    # A three-high flop is paired or trips; a deuce-high one can only be 222.
    three_high, two_high = cells[-12:-6], cells[-6:]
    assert three_high[:4] == ["3-high", "", "", ""] and all(three_high[4:])
    assert two_high[:5] == ["2-high", "", "", "", ""] and two_high[5]


def test_a_flop_report_is_still_the_list_of_its_rows() -> None:
    rows = report()
    assert isinstance(rows, list)
    assert repr(rows) == repr(list(rows))
    assert (rows.hero, rows.villain) == ("AA", "KK, QQ")
    assert ruvok.flop_report(ruvok.Range("AA") | ruvok.Range("KK"), "QQ").hero == "12 combos"


HOSTILE = '<b title="x">A & B</b>'


@pytest.mark.parametrize(
    "shown",
    [
        lambda: ruvok.EquityResult(
            [ruvok.PlayerEquity(HOSTILE, 0.5, 0.5, 0.0), ruvok.PlayerEquity("x", 0.5, 0.5, 0.0)],
            "",
            "holdem",
            0.0,
            1,
            True,
        ),
        lambda: ruvok.FlopReport(report()[:10], hero=HOSTILE, villain="QQ & <JJ>"),
        lambda: Markup(table([HOSTILE], [[HOSTILE]])),
        lambda: ruvok.Breakdown(
            HOSTILE, "AsKd2c", "", "holdem", 1, 1.0, (ruvok.ClassShare(HOSTILE, "made", 1.0, 1.0),)
        ),
    ],
    ids=["seat", "flop report side", "table cell", "breakdown"],
)
def test_text_is_escaped(shown: Callable[[], object]) -> None:
    value = shown()
    markup = value if isinstance(value, Markup) else html_of(value)
    assert HOSTILE not in markup
    assert "&lt;b title=&quot;x&quot;&gt;A &amp; B&lt;/b&gt;" in markup
    # Read back, the markup shows the text as it was given.
    assert HOSTILE in "".join(Page(markup).text)


def grid_values(figure: Figure) -> np.ma.MaskedArray:
    (image,) = figure.axes[0].images
    values = image.get_array()
    assert isinstance(values, np.ma.MaskedArray)
    return values


def test_range_plot_colours_each_class_by_its_share() -> None:
    values = grid_values(ruvok.Range("QQ+, AKs, T9s:0.5").plot())
    assert values.shape == (13, 13)
    assert values[0, 0] == 1.0 and values[0, 1] == 1.0 and values[4, 5] == 0.5
    assert values.count() == 5


def test_range_equity_plot_colours_each_class_by_its_equity() -> None:
    result = range_result()
    values = grid_values(result.plot())
    groups = class_groups([(line.cards, line.weight, line.equity) for line in result.hero])
    assert values[0, 0] == pytest.approx(groups["AA"][2])
    assert values[4, 5] == pytest.approx(groups["T9s"][2])
    assert values.count() == len(groups)


def test_flop_report_plot_is_the_heat_map() -> None:
    values = grid_values(report().plot())
    assert values.shape == (13, 5)
    # Unpaired flops are ace- to four-high, paired ones ace- to three-high,
    # and every trips flop but AAA leaves the hero a hand.
    assert values.count() == 11 * 3 + 12 + 12


def test_equity_plot_stacks_wins_and_split_pots() -> None:
    result = ruvok.equity(["AsKs", "AhKh", "QdQc"], board="Js8d2c")
    axes = result.plot().axes[0]
    widths = [patch.get_width() for patch in axes.patches]  # type: ignore[attr-defined]
    splits = [player.equity - player.win_rate for player in result.players]
    assert widths == pytest.approx([player.win_rate for player in result.players] + splits)
    assert splits[0] > 0


def test_breakdown_plot_draws_a_bar_per_class_held() -> None:
    result = ruvok.breakdown("QQ+, AK, 87s", "Js8s2c")
    figure = result.plot()
    assert isinstance(figure, Figure)
    made, draws = figure.axes
    for axes, lines in ((made, result.made), (draws, result.draws)):
        held = sorted((line for line in lines if line.combos), key=lambda line: -line.share)
        assert [label.get_text() for label in axes.get_yticklabels()] == [line.name for line in held]
        assert [patch.get_width() for patch in axes.patches] == pytest.approx([line.share for line in held])  # type: ignore[attr-defined]


def test_plo_plots_draw_bars_of_patterns() -> None:
    figure = ruvok.Range("AsAdKsKd, AhAcKhKc, AsAhKdKc:0.5", "plo").plot()
    axes = figure.axes[0]
    assert [label.get_text() for label in axes.get_yticklabels()] == ["AAKK double-suited", "AAKK rainbow"]
    assert [patch.get_width() for patch in axes.patches] == pytest.approx([0.8, 0.2])  # type: ignore[attr-defined]
    assert isinstance(DISPLAYS["PLO range equity"]().plot(), Figure)  # type: ignore[attr-defined]


def test_aggregate_results_have_no_grid_to_plot() -> None:
    result = ruvok.range_equity("QQ+", "AKs", "Js8s2c", mode="aggregate")
    with pytest.raises(ValueError) as raised:
        result.plot()
    assert str(raised.value) == 'a plot of range against range needs per-combo figures: call it with mode="per_combo"'


def test_without_matplotlib_html_shows_and_plot_names_the_extra(tmp_path: Path) -> None:
    code = (
        "import ruvok\n"
        "shown = ruvok.Range('QQ+')\n"
        "assert 'QQ' in shown._repr_html_()\n"
        "try:\n"
        "    shown.plot()\n"
        "except ImportError as error:\n"
        "    print(type(error).__name__, error)\n"
    )
    done = run_without(["matplotlib"], code, tmp_path)
    assert (done.returncode, done.stderr) == (0, "")
    assert done.stdout == (
        'MissingExtraError a plot of a range needs matplotlib, which comes with the plot extra: pip install "ruvok[plot]"\n'
    )


@pytest.mark.parametrize("name", ["empty Range", "empty PLO Range"])
def test_an_empty_range_draws_an_empty_picture(name: str) -> None:
    figure = DISPLAYS[name]().plot()  # type: ignore[attr-defined]
    assert isinstance(figure, Figure)
    if name == "empty PLO Range":
        assert len(figure.axes[0].patches) == 0
    else:
        assert grid_values(figure).count() == 0
