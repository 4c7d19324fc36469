"""Exact range questions past the old memory limit, every hand and top
ranges from ``ruvok``, and the flop report from Python and the command line."""

import csv
import json
import subprocess
import sys
from math import comb
from pathlib import Path

import pyarrow.parquet as pq
import pytest

from _ruvok.range import Range as RawRange
from _ruvok.range import generate_top_percent_range, rank_starting_hands
from _ruvok.simulation import SimulationOptions, calculate_range_equity
from ruvok import FlopEquity, Range, cards_mask, flop_report, range_equity
from ruvok.games import Game


def test_every_hand() -> None:
    assert len(Range.all()) == 1326
    assert len(Range.all("plo")) == comb(52, 4)
    assert Range.all().total_weight == 1326.0
    assert Range("random").combos() == Range(" Random ").combos() == Range.all().combos()
    assert Range("random", "plo").combos() == Range.all("plo").combos()


# A fraction of hands is that share of the 1,326 combos, in whole classes of
# the ranking: (fraction, combos asked for, classes kept, combos kept).
@pytest.mark.parametrize(
    ("fraction", "asked", "classes", "combos"),
    [
        (0.005, 6.63, 1, 6),  # AA alone rather than nothing
        (0.01, 13.26, 2, 12),  # AA, KK: 1.26 short beats QQ's 4.74 over
        (0.05, 66.3, 12, 72),  # through AKo: 5.7 over beats 6.3 short
        (0.2, 265.2, 39, 264),
        (0.999, 1324.674, 169, 1326),
        (1.0, 1326.0, 169, 1326),
    ],
)
def test_top_ranges_are_a_share_of_the_combos(fraction: float, asked: float, classes: int, combos: int) -> None:
    ranking = rank_starting_hands(1.0)
    top = Range.top(fraction)
    assert fraction * 1326 == pytest.approx(asked)
    assert top.combos() == Range(", ".join(ranking[:classes])).combos()
    assert len(top) == combos
    # The class before the last and the class after it both land further from the share asked for.
    before = len(Range(", ".join(ranking[: classes - 1]))) if classes > 1 else None
    after = len(Range(", ".join(ranking[: classes + 1]))) if classes < len(ranking) else None
    for neighbour in (before, after):
        if neighbour is not None:
            assert abs(combos - asked) <= abs(neighbour - asked)
    assert Range(f"{fraction * 100:g}%").combos() == top.combos()


def test_the_engine_top_range_still_counts_classes() -> None:
    assert len(Range(generate_top_percent_range(0.2))) == 224
    assert len(Range.top(0.2)) == 264


@pytest.mark.parametrize(
    "fraction, error, message",
    [
        (1.5, ValueError, "fraction must be above 0 and at most 1, got 1.5"),
        (0.0, ValueError, "fraction must be above 0 and at most 1, got 0.0"),
        ("0.2", TypeError, "fraction must be a number, not '0.2'"),
        (True, TypeError, "fraction must be a number, not True"),
    ],
)
def test_top_range_errors(fraction: object, error: type[Exception], message: str) -> None:
    with pytest.raises(error) as caught:
        Range.top(fraction)  # type: ignore[arg-type]
    assert str(caught.value) == message


def test_the_package_answers_what_the_default_call_refuses() -> None:
    hero, villain = "QQ+, AKs, AKo", "JJ-99, AQs"
    with pytest.raises(RuntimeError, match=r"^calculate_range_equity: would allocate ~555 MB of evaluation cache"):
        calculate_range_equity(RawRange.from_string(hero), RawRange.from_string(villain), 0, SimulationOptions.exact())
    whole = range_equity(hero, villain, mode="per_combo")
    assert (whole.exact, whole.trials) == (True, comb(52, 5))
    # A combo's line depends on the opposing range alone: the halves, each
    # under the limit, give the same lines.
    halves = [range_equity(part, villain, mode="per_combo") for part in ("QQ+", "AKs, AKo")]
    by_combo = {line.cards: line.equity for half in halves for line in half.hero}
    assert {line.cards: line.equity for line in whole.hero} == by_combo


def test_exact_equity_against_every_hand() -> None:
    result = range_equity("QQ+, AKs, AKo", Range.all())
    assert result.exact
    assert round(result.hero_equity, 8) == 0.74622551


def test_target_needs_a_sampled_aggregate_in_python_terms() -> None:
    with pytest.raises(ValueError) as caught:
        range_equity("AA", "KK", target_std_error=0.01)
    assert str(caught.value) == (
        'target_std_error needs mode="aggregate" and trials=..., the sampled run that has an error'
    )


@pytest.fixture(scope="module")
def aces_report() -> list[FlopEquity]:
    return flop_report("AA", "KK, QQ", threads=2)


def test_flop_report_covers_every_flop_once(aces_report: list[FlopEquity]) -> None:
    # The four flops of three aces leave the hero no hand and no row.
    assert len(aces_report) == 1754
    assert sum(row.weight for row in aces_report) == comb(52, 3) - 4
    assert len({row.flop for row in aces_report}) == 1754


def test_flop_report_rows_are_the_flops_exact_equity(aces_report: list[FlopEquity]) -> None:
    for row in aces_report[::250]:
        direct = range_equity("AA", "KK, QQ", row.flop)
        assert (row.hero_equity, row.villain_equity) == (direct.hero_equity, direct.villain_equity)
        # The suits relabelled (clubs and spades swapped) give the same figures.
        swapped = row.flop.translate(str.maketrans("cs", "sc"))
        assert range_equity("AA", "KK, QQ", swapped).hero_equity == pytest.approx(row.hero_equity, rel=1e-12)


@pytest.mark.parametrize(
    "hero, villain, flops",
    [
        ("AsKs", "QQ+", comb(50, 3)),
        ("AsAh", "KdKc", comb(48, 3)),
        # Not written by class: only relabellings that keep spades are symmetries.
        ("QQ", "AsKs, JJ", comb(52, 3) - 4),
    ],
)
def test_flop_report_keeps_apart_the_suits_a_side_names(hero: str, villain: str, flops: int) -> None:
    rows = flop_report(hero, villain)
    assert sum(row.weight for row in rows) == flops
    assert len(rows) > 1755
    hands = [Range(text) for text in (hero, villain)]
    for row in rows[::400]:
        board = cards_mask(row.flop)
        assert all(any(not combo.mask & board for combo in hand) for hand in hands)
        direct = range_equity(hero, villain, row.flop)
        assert (row.hero_equity, row.villain_equity) == (direct.hero_equity, direct.villain_equity)


@pytest.mark.parametrize(
    "hero, villain, game",
    [
        ("KK, AKs:0.5", "QQ, AsQs, JTs:0.25", "holdem"),
        ("AsKs", "QQ+", "holdem"),
        ("AsAhKsKh", "QdQcJdJc, 9c8c7d6d:0.5", "plo"),
    ],
)
def test_rows_weighted_by_their_pairs_give_the_ranges_equity(hero: str, villain: str, game: Game) -> None:
    rows = flop_report(hero, villain, threads=2, game=game)
    overall = sum(row.pairs * row.hero_equity for row in rows) / sum(row.pairs for row in rows)
    assert overall == pytest.approx(range_equity(hero, villain, game=game).hero_equity, abs=1e-12)


def test_flop_report_takes_ranges(aces_report: list[FlopEquity]) -> None:
    # Ranges built otherwise than from text: the strongest 0.5% is AA.
    rows = flop_report(Range.top(0.005), Range("KK") | Range("QQ"), threads=2)
    assert [(row.flop, row.weight) for row in rows] == [(row.flop, row.weight) for row in aces_report]
    # The union keeps its combos in another order, so sums may differ in the last bit.
    assert [row.hero_equity for row in rows] == pytest.approx([row.hero_equity for row in aces_report], rel=1e-12)
    aces = Range.top(0.005) & Range("AsAh")
    with pytest.raises(ValueError) as caught:
        flop_report(aces, aces)
    assert str(caught.value) == "no flop leaves a hand of hero <1 combos> that can meet a hand of villain <1 combos>"


def test_flop_report_with_no_flop_to_play_is_an_error() -> None:
    with pytest.raises(ValueError) as caught:
        flop_report("AsKs", "AsKs")
    assert str(caught.value) == "no flop leaves a hand of hero 'AsKs' that can meet a hand of villain 'AsKs'"


def run_cli(*args: str) -> subprocess.CompletedProcess[str]:
    return subprocess.run(
        [sys.executable, "-m", "ruvok", *args], capture_output=True, text=True, timeout=300, check=False
    )


def test_flops_command_writes_csv_and_parquet(tmp_path: Path, aces_report: list[FlopEquity]) -> None:
    for name in ("flops.csv", "flops.parquet"):
        out = tmp_path / name
        done = run_cli("flops", "AA", "KK, QQ", "--out", str(out), "--json")
        assert (done.returncode, done.stderr) == (0, "")
        assert json.loads(done.stdout)["out"] == str(out)
        if name.endswith(".csv"):
            with out.open(newline="") as file:
                rows = list(csv.DictReader(file))
            assert rows[0] == {key: str(value) for key, value in aces_report[0].to_dict().items()}
        else:
            rows = pq.read_table(out).to_pylist()
            assert rows[0] == aces_report[0].to_dict()
        assert len(rows) == 1754


def test_flops_command_table() -> None:
    done = run_cli("flops", "AA", "KK, QQ", "--threads", "2")
    assert (done.returncode, done.stderr) == (0, "")
    lines = done.stdout.splitlines()
    assert lines[0].split() == ["flop", "weight", "hero", "villain"]
    assert len(lines) == 1754 + 2
    overall = range_equity("AA", "KK, QQ").hero_equity
    assert lines[-1] == f"1754 flops standing for 22096, hero's equity over all flops {100 * overall:.2f}%"


def test_range_equity_command_past_the_old_limit_and_its_target_message() -> None:
    done = run_cli("range-equity", "QQ+, AKs, AKo", "JJ-99, AQs", "--json")
    assert (done.returncode, done.stderr) == (0, "")
    assert json.loads(done.stdout)["exact"] is True
    done = run_cli("range-equity", "AA", "KK", "--target-std-error", "0.01")
    assert (done.returncode, done.stdout) == (2, "")
    assert done.stderr == (
        "ruvok range-equity: error: --target-std-error needs --aggregate and --trials (and --seed for a "
        "reproducible run)\n"
    )
