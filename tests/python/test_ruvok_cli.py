import json
import subprocess
import sys
from importlib import metadata
from pathlib import Path

import numpy as np
import pytest

from _ruvok import simulation
from _ruvok.simulation import SimulationOptions
from ruvok import Range, cards_mask, equity, range_equity

CONSOLE_SCRIPT = str(Path(sys.executable).with_name("ruvok"))


def run(*args: str, cwd: Path | None = None) -> subprocess.CompletedProcess[str]:
    return subprocess.run(
        [sys.executable, "-m", "ruvok", *args], capture_output=True, text=True, timeout=120, cwd=cwd, check=False
    )


def run_json(*args: str) -> object:
    done = run(*args, "--json")
    assert (done.returncode, done.stderr) == (0, "")
    return json.loads(done.stdout)


def test_console_script_and_module_agree() -> None:
    script = subprocess.run(
        [CONSOLE_SCRIPT, "equity", "AsKs", "QhQd", "--board", "Js8s2c"], capture_output=True, text=True, check=False
    )
    module = run("equity", "AsKs", "QhQd", "--board", "Js8s2c")
    assert (script.returncode, script.stdout, script.stderr) == (0, module.stdout, "")
    assert module.stdout == (
        "hand  equity  win rate  std error\n"
        "AsKs  54.44%  54.44%    -\n"
        "QhQd  45.56%  45.56%    -\n"
        "board Js8s2c, holdem, exact over 990 boards, chop rate 0.00%\n"
    )


def test_equity_json_has_the_extension_numbers() -> None:
    data = run_json("equity", "AsKs", "QhQd", "--board", "Js8s2c")
    raw = simulation.calculate_equity(
        [cards_mask("AsKs"), cards_mask("QhQd")], cards_mask("Js8s2c"), SimulationOptions.exact()
    )
    assert data == equity(["AsKs", "QhQd"], board="Js8s2c").to_dict()
    assert isinstance(data, dict)
    assert [p["equity"] for p in data["players"]] == [p.equity for p in raw.players]


def test_seeded_equity_is_reproducible_across_threads() -> None:
    args = ("equity", "AsKs", "QhQd", "7c6c", "--trials", "50000", "--seed", "3")
    one, two = run_json(*args, "--threads", "1"), run_json(*args, "--threads", "2")
    assert one == two == equity(["AsKs", "QhQd", "7c6c"], trials=50_000, seed=3).to_dict()


def test_plo_equity() -> None:
    data = run_json("equity", "AsKsQhJh", "9c9d8c7d", "--board", "Ts9h2s", "--game", "plo")
    assert data == equity(["AsKsQhJh", "9c9d8c7d"], "Ts9h2s", game="plo").to_dict()


def test_eval() -> None:
    done = run("eval", "AsKs", "Js8s2cTd")
    assert (done.returncode, done.stderr) == (0, "")
    assert done.stdout == (
        "hand         AsKs\n"
        "board        Js8s2cTd\n"
        "category     HighCard\n"
        "kickers      14 13 11 10 8\n"
        "description  High Card [14 13 11 10 8]\n"
    )
    assert run_json("eval", "as ks qs js ts") == {
        "hand": "AsKsQsJsTs",
        "board": None,
        "game": "holdem",
        "value": 0x9E0000,
        "category": "StraightFlush",
        "kickers": [14],
        "description": "Straight Flush [14]",
    }


def test_range() -> None:
    done = run("range", "AKs, T9s:0.5", "--list")
    assert (done.returncode, done.stderr) == (0, "")
    assert done.stdout.startswith(
        "notation      AKs, T9s:0.5\ngame          holdem\ncombos        8\ntotal weight  6\n\ncombo  weight\nAcKc   1\n"
    )
    assert done.stdout.endswith("Ts9s   0.5\n")
    assert run_json("range", "AsAdKhKc", "--game", "plo") == {
        "notation": "AsAdKhKc",
        "game": "plo",
        "combos": 1,
        "total_weight": 1.0,
    }
    assert run_json("range", "AKs, T9s:0.5", "--list") == Range("AKs, T9s:0.5").to_dict()


def test_range_equity() -> None:
    done = run("range-equity", "QQ+, AKs", "TT+, AQs+", "--board", "Js8s2c", "--aggregate")
    assert (done.returncode, done.stderr) == (0, "")
    assert done.stdout == (
        "side     range      equity  std error\n"
        "hero     QQ+, AKs   54.67%  -\n"
        "villain  TT+, AQs+  45.33%  -\n"
        "board Js8s2c, holdem, exact over 1176 boards\n"
    )
    per_combo = run("range-equity", "QQ+, AKs", "TT+, AQs+", "--board", "Js8s2c", "--per-combo")
    assert per_combo.stdout.startswith(done.stdout + "\nhero combo  equity  weight\nQdQc        40.19%  1\n")
    data = run_json("range-equity", "QQ+, AKs", "TT+, AQs+", "--board", "Js8s2c", "--per-combo")
    expected = range_equity("QQ+, AKs", "TT+, AQs+", "Js8s2c")
    assert isinstance(data, dict)
    assert {key: data.pop(key) for key in ("hero_range", "villain_range", "board", "game")} == {
        "hero_range": "QQ+, AKs",
        "villain_range": "TT+, AQs+",
        "board": "Js8s2c",
        "game": "holdem",
    }
    assert data == expected.to_dict()
    assert len(data["hero"]) == 22 and len(data["villain"]) == 35


def test_range_equity_against_every_hand_and_a_share() -> None:
    done = run("range-equity", "QQ+", "random", "--board", "Js8s2c")
    assert (done.returncode, done.stderr) == (0, "")
    assert done.stdout.splitlines()[2].split()[:2] == ["villain", "random"]
    for villain, same in (("random", Range.all()), ("20%", Range.top(0.2))):
        data = run_json("range-equity", "QQ+", villain, "--board", "Js8s2c", "--aggregate")
        assert isinstance(data, dict)
        assert data["hero_equity"] == range_equity("QQ+", same, "Js8s2c", mode="aggregate").hero_equity


def test_sampled_range_equity() -> None:
    data = run_json("range-equity", "QQ+", "22+", "--trials", "20000", "--seed", "4", "--aggregate")
    expected = range_equity("QQ+", "22+", mode="aggregate", trials=20_000, seed=4)
    assert isinstance(data, dict)
    assert (data["hero_equity"], data["std_error"], data["hero"]) == (expected.hero_equity, expected.std_error, [])
    assert expected.std_error is not None and expected.std_error > 0


def test_canonical_form() -> None:
    done = run("canonical", "AsKh", "--board", "QhJhTc")
    assert (done.returncode, done.stdout, done.stderr) == (0, "hand   AhKc\nboard  QcJcTd\n", "")


def test_canonical_flop_situations(tmp_path: Path) -> None:
    done = run("canonical", "--street", "flop", "--out", "flops.npy", cwd=tmp_path)
    assert (done.returncode, done.stderr) == (0, "")
    assert done.stdout == (
        "flop: 1286792 canonical situations written to flops.npy as a (1286792, 2) uint64 array "
        "of (hero mask, board mask)\n"
    )
    situations = np.load(tmp_path / "flops.npy")
    assert (situations.shape, situations.dtype) == ((1286792, 2), np.uint64)


@pytest.mark.parametrize(
    ("args", "message"),
    [
        (["eval", "AsAx"], "ruvok eval: error: bad card 'Ax' in 'AsAx': Invalid suit char"),
        (["eval", "AsKs"], "ruvok eval: error: cards 'AsKs' are 2 cards; a hand is valued from 5 to 7"),
        (["equity", "AsKs", "AsQd"], "ruvok equity: error: card As is in both hand 1 ('AsKs') and hand 2 ('AsQd')"),
        (
            ["equity", "AsKs", "QhQd", "--board", "Js8s"],
            "ruvok equity: error: board 'Js8s' has 2 cards; a board has 0, 3, 4 or 5",
        ),
        (["equity", "AsKs"], "ruvok equity: error: a question needs at least 2 hands, got 1"),
        (
            ["range-equity", "AA**ds", "KK**", "--board", "Ts9h2s"],
            "ruvok range-equity: error: Hold'em range item \"AA**ds\": this is PLO notation; did you mean game='plo'?",
        ),
        (
            ["range-equity", "QQ+ AKs", "JJ"],
            "ruvok range-equity: error: Hold'em range item \"QQ+ AKs\": items are separated by ','; "
            'did you mean "QQ+, AKs"?',
        ),
        (
            ["range-equity", "AsKs, AsQs", "KK", "--board", "AsKsQs"],
            "ruvok range-equity: error: hero range 'AsKs, AsQs' has no combo without a card of the board 'AsKsQs'",
        ),
        (["range-equity", "", "KK"], "ruvok range-equity: error: hero range '' is empty"),
        (
            ["range-equity", "QQ+,,AKs", "KK"],
            "ruvok range-equity: error: Hold'em range: item 2 is empty; items are separated by ',' and every item "
            "must hold a hand, class or progression",
        ),
        (
            ["equity", "AsKs", "QhQd", "--seed", "1"],
            "ruvok equity: error: seed needs trials: exact enumeration draws nothing",
        ),
        (
            ["equity", "AsKs", "QhQd", "--trials", "0"],
            "ruvok equity: error: trials must be between 1 and 2147483647, got 0",
        ),
        (
            ["equity", "AsKs", "--trials", "many"],
            "ruvok equity: error: argument --trials: invalid int value: 'many' (see 'ruvok equity --help')",
        ),
        (
            ["equity", "AsKs", "QhQd", "--game", "stud"],
            "ruvok equity: error: argument --game: invalid choice: 'stud' (choose from 'holdem', 'plo') "
            "(see 'ruvok equity --help')",
        ),
        (["equity"], "ruvok equity: error: the following arguments are required: HAND (see 'ruvok equity --help')"),
        (
            ["equity", "AsKs", "QhQd", "--target-std-error", "0.01"],
            "ruvok equity: error: --target-std-error needs --trials (and --seed for a reproducible run)",
        ),
        (
            ["equity", "AsKs", "QhQd", "--trials", "1000", "--target-std-error", "-1"],
            "ruvok equity: error: argument --target-std-error: '-1' is not a number above 0 "
            "(see 'ruvok equity --help')",
        ),
        (
            ["range-equity", "AA", "KK", "--aggregate", "--trials", "10", "--target-std-error", "nan"],
            "ruvok range-equity: error: argument --target-std-error: 'nan' is not a number above 0 "
            "(see 'ruvok range-equity --help')",
        ),
        (
            ["range", "20%, AKs"],
            'ruvok range: error: Hold\'em range item "20%": "random" and "N%" are whole ranges, without other '
            'items or a weight; write one alone, such as "random" or "20%"',
        ),
        (
            ["range", "AKx"],
            "ruvok range: error: Hold'em range item \"AKx\": non-pair starting hand must end with 's' or 'o': AKx",
        ),
        (
            ["range", "A2+"],
            "ruvok range: error: Hold'em range item \"A2+\": '+' after a non-pair needs 's' or 'o'; "
            'did you mean "A2s+, A2o+"?',
        ),
        (
            ["range-equity", "AA", "AA**", "--game", "plo"],
            'ruvok range-equity: error: PLO range item "AA": "AA" has 2 rank symbol(s); a rank pattern is exactly '
            '4 symbols; pad the unknown cards with \'*\' (e.g. "AA" -> "AA**")',
        ),
        (["canonical"], "ruvok canonical: error: give either a HAND (with --board) or --street"),
        (
            ["canonical", "AsKs", "--street", "flop"],
            "ruvok canonical: error: give either a HAND (with --board) or --street",
        ),
        (["canonical", "AsAs"], "ruvok canonical: error: duplicate card 'As' in 'AsAs'"),
        (["canonical", "AsKs", "--out", "x.npy"], "ruvok canonical: error: --out writes the situations of a --street"),
        (
            ["canonical", "--street", "flop", "--out", "missing/flops.npy"],
            "ruvok canonical: error: [Errno 2] No such file or directory: 'missing/flops.npy'",
        ),
        (
            ["deal"],
            "ruvok: error: argument COMMAND: invalid choice: 'deal' (choose from 'eval', 'equity', "
            "'range', 'range-equity', 'flops', 'breakdown', 'canonical', 'table') (see 'ruvok --help')",
        ),
    ],
)
def test_bad_input_exits_2_with_one_line(args: list[str], message: str, tmp_path: Path) -> None:
    done = run(*args, cwd=tmp_path)
    assert (done.returncode, done.stdout, done.stderr) == (2, "", message + "\n")


@pytest.mark.parametrize(
    ("command", "example"),
    [
        ("eval", "ruvok eval AsKs Js8s2cTd"),
        ("equity", "ruvok equity AsKs QhQd 7c6c --board Js8s2c"),
        ("range", 'ruvok range "QQ+, AKs, T9s:0.5" --list'),
        ("range-equity", 'ruvok range-equity "QQ+, AKs" "TT+, AQs+" --board Js8s2c --per-combo'),
        ("canonical", "ruvok canonical --street flop --out flops.npy"),
    ],
)
def test_help_shows_an_example(command: str, example: str) -> None:
    done = run(command, "--help")
    assert (done.returncode, done.stderr) == (0, "")
    assert done.stdout.startswith(f"usage: ruvok {command} ")
    assert done.stdout.endswith(f"example:\n  {example}\n")


def test_version_comes_from_the_installed_package() -> None:
    done = run("--version")
    assert (done.returncode, done.stdout, done.stderr) == (0, f"ruvok {metadata.version('ruvok')}\n", "")


def test_per_combo_monte_carlo_shows_no_standard_error() -> None:
    done = run("range-equity", "QQ+", "AKs", "--per-combo", "--trials", "300", "--seed", "2")
    assert (done.returncode, done.stderr) == (0, "")
    hero_row, villain_row = done.stdout.splitlines()[1:3]
    assert hero_row.startswith("hero ") and hero_row.endswith("  -")
    assert villain_row.startswith("villain ") and villain_row.endswith("  -")
    data = run_json("range-equity", "QQ+", "AKs", "--per-combo", "--trials", "300", "--seed", "2")
    assert isinstance(data, dict) and data["std_error"] is None


def test_top_level_help_lists_every_command() -> None:
    done = run("--help")
    assert done.returncode == 0
    for command in ("eval", "equity", "range", "range-equity", "canonical"):
        assert f"\n    {command} " in done.stdout
