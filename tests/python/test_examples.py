import os
import subprocess
import sys
from pathlib import Path

import pytest

EXAMPLES = Path(__file__).resolve().parents[2] / "examples"
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


@pytest.mark.parametrize(
    "command",
    [
        ["equity_grid.py", "--range", "TT+, AQs+, AKo", "--trials", "2000"],
        ["street_by_street.py", "AhAd", "7c6c", "--board", "8c5d2hKs9c"],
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
