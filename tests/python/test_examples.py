import os
import subprocess
import sys
from pathlib import Path
from types import ModuleType

import pytest

EXAMPLES = Path(__file__).resolve().parents[2] / "examples"
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


@pytest.mark.parametrize(
    "command",
    [
        ["equity_grid.py", "--range", "TT+, AQs+, AKo", "--trials", "2000"],
        ["street_by_street.py", "AhAd", "7c6c", "--board", "8c5d2hKs9c"],
        ["street_by_street.py", "AhAd", "7c6c", "--board", "8c5d2h"],
        ["flop_report.py", "--hero", "AA", "--villain", "KK, QQ"],
    ],
)
def test_drawing_examples_write_a_png(command: list[str], tmp_path: Path) -> None:
    out = tmp_path / "picture.png"
    done = subprocess.run(
        [sys.executable, str(EXAMPLES / command[0]), *command[1:], "--out", str(out)],
        capture_output=True,
        text=True,
        timeout=300,
        check=False,
        env={**os.environ, "MPLBACKEND": "Agg"},
    )
    # stderr is not compared: a fresh matplotlib announces its font cache there.
    assert (done.returncode, done.stdout) == (0, f"wrote {out}\n"), done.stderr
    assert out.read_bytes().startswith(PNG_SIGNATURE)
    assert out.stat().st_size > 20_000


def load_example(name: str) -> ModuleType:
    path = EXAMPLES / f"{name}.py"
    module = ModuleType(name)
    module.__file__ = str(path)
    exec(compile(path.read_text(encoding="utf-8"), str(path), "exec"), module.__dict__)
    return module


@pytest.mark.parametrize(
    ("board", "streets"),
    [
        ("", ["preflop"]),
        ("8c5d2h", ["preflop", "flop"]),
        ("8c5d2hKs", ["preflop", "flop", "turn"]),
        ("8c5d2hKs9c", ["preflop", "flop", "turn", "river"]),
    ],
)
def test_street_example_plots_only_the_streets_dealt(board: str, streets: list[str]) -> None:
    example = load_example("street_by_street")
    assert [name for name, _ in example.dealt_streets(board)] == streets
    results = example.street_equities(["AhAd", "7c6c"], board)
    assert [result.board for result in results] == [board[: 2 * dealt] for _, dealt in example.dealt_streets(board)]
    with pytest.raises(ValueError, match="^board '8c5d' has 2 cards; a board has 0, 3, 4 or 5$"):
        example.dealt_streets("8c5d")


def test_quickstart_teaches_the_package() -> None:
    source = (EXAMPLES / "quickstart.py").read_text(encoding="utf-8")
    assert "_ruvok" not in source
    done = subprocess.run(
        [sys.executable, str(EXAMPLES / "quickstart.py")], capture_output=True, text=True, timeout=300, check=False
    )
    assert (done.returncode, done.stderr) == (0, "")
    assert done.stdout.splitlines()[1:4] == [
        "AsKs on Js8s2cTd: High Card [14 13 11 10 8]",
        "showdown on Js8s2cTd5h: 9c7c wins",
        "AsKs vs QhQd on Js8s2c, exact over 990 boards: 0.5444 / 0.4556",
    ]
