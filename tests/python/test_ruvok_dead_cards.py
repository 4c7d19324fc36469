"""Dead cards in ruvok.equity, ruvok.range_equity, the flop report and the
command line: written as a board is, out of the deck, and every mistake one
ValueError (exit 2 and one line in the command line) in the caller's terms."""

import json
import subprocess
import sys
from collections.abc import Callable

import pytest

import ruvok
from ruvok import Card, CardsLike
from ruvok.flops import flop_classes


def run(*args: str) -> subprocess.CompletedProcess[str]:
    return subprocess.run(
        [sys.executable, "-m", "ruvok", *args], capture_output=True, text=True, timeout=120, check=False
    )


@pytest.mark.parametrize(
    "dead",
    ["Jc Kd", "JcKd", "jc,kd", [Card.from_string("Jc"), "Kd"], ruvok.cards_mask("JcKd")],
)
def test_dead_cards_are_written_as_a_board_is(dead: CardsLike) -> None:
    hands = ["AsAh", "QsQh"]
    want = ruvok.equity(hands, board="2c7d9h", dead="JcKd").players[0].equity
    assert ruvok.equity(hands, board="2c7d9h", dead=dead).players[0].equity == want
    assert want != ruvok.equity(hands, board="2c7d9h").players[0].equity
    ranges = ruvok.range_equity("AA", "QQ, KJs", board="2c7d9h", dead=dead)
    assert ranges.hero_equity == ruvok.range_equity("AA", "QQ, KJs", board="2c7d9h", dead="JcKd").hero_equity
    assert all("Kd" not in line.cards and "Jc" not in line.cards for line in ranges.villain)


def test_aces_against_any_hand_with_the_king_of_clubs_dead() -> None:
    result = ruvok.range_equity("AsAh", "random", dead="Kc", mode="aggregate")
    assert result.hero_equity == pytest.approx(0.8510219957, abs=1e-9)


def test_the_flop_report_leaves_them_out() -> None:
    rows = ruvok.flop_report("AA", "KK", dead="Kc")
    assert all("Kc" not in row.flop for row in rows)
    overall = sum(row.pairs * row.hero_equity for row in rows) / sum(row.pairs for row in rows)
    preflop = ruvok.range_equity("AA", "KK", dead="Kc", mode="aggregate").hero_equity
    assert overall == pytest.approx(preflop, abs=1e-12)
    assert sum(members for _, members in flop_classes("AA", "KK", dead="Kc")) == sum(row.weight for row in rows)


@pytest.mark.parametrize(
    ("call", "message"),
    [
        (lambda: ruvok.equity(["AsKs", "QhQd"], board="Jc8s2c", dead="Jc"), "dead card Jc is on the board ('Jc8s2c')"),
        (lambda: ruvok.equity(["AsKs", "QhQd"], dead="2c Qd"), "dead card Qd is in hand 2 ('QhQd')"),
        (lambda: ruvok.equity(["AsKs", "QhQd"], dead="Zz"), "bad card 'Zz' in 'Zz': Invalid rank char"),
        (
            lambda: ruvok.range_equity("QQ+", "AKs", board="Js8s2c", dead="Js"),
            "dead card Js is on the board ('Js8s2c')",
        ),
        (
            lambda: ruvok.range_equity("AsKs", "QQ", dead="Ks"),
            "hero range 'AsKs' has no combo without a card of the dead cards 'Ks'",
        ),
        (
            lambda: ruvok.range_equity("AA", "KsQs", board="2s3s4s", dead="Qs"),
            "villain range 'KsQs' has no combo without a card of the board '2s3s4s' or the dead cards 'Qs'",
        ),
        (
            lambda: ruvok.flop_report("AA", "KcKd", dead="Kd"),
            "villain range 'KcKd' has no combo without a card of the dead cards 'Kd'",
        ),
    ],
)
def test_mistakes_are_one_value_error(call: Callable[[], object], message: str) -> None:
    with pytest.raises(ValueError) as raised:
        call()
    assert str(raised.value) == message


def test_the_command_line_takes_dead_cards() -> None:
    done = run("equity", "AsAh", "KsKh", "--dead", "Kc", "--json")
    assert (done.returncode, done.stderr) == (0, "")
    data = json.loads(done.stdout)
    assert data["dead"] == "Kc"
    assert data["players"][0]["equity"] == ruvok.equity(["AsAh", "KsKh"], dead="Kc").players[0].equity
    done = run("range-equity", "AsAh", "random", "--dead", "Kc", "--aggregate")
    assert (done.returncode, done.stderr) == (0, "")
    assert done.stdout.splitlines()[1].split()[-2] == "85.10%"
    assert done.stdout.splitlines()[-1].endswith(", dead Kc")
    done = run("flops", "AsAh", "KdKc", "--dead", "Kh", "--json")
    assert (done.returncode, done.stderr) == (0, "")
    rows = json.loads(done.stdout)["rows"]
    assert rows == [row.to_dict() for row in ruvok.flop_report("AsAh", "KdKc", dead="Kh")]


@pytest.mark.parametrize(
    ("args", "message"),
    [
        (["equity", "AsKs", "QhQd", "--board", "Jc8s2c", "--dead", "Jc"], "dead card Jc is on the board ('Jc8s2c')"),
        (
            ["range-equity", "AsKs", "QQ", "--dead", "As"],
            "hero range 'AsKs' has no combo without a card of the dead cards 'As'",
        ),
        (
            ["flops", "AA", "KcKd", "--dead", "Kd"],
            "villain range 'KcKd' has no combo without a card of the dead cards 'Kd'",
        ),
    ],
)
def test_command_line_mistakes_exit_2_with_one_line(args: list[str], message: str) -> None:
    done = run(*args)
    assert (done.returncode, done.stdout, done.stderr) == (2, "", f"ruvok {args[0]}: error: {message}\n")
