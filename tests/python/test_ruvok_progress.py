import json
import subprocess
import sys

import pytest

import ruvok
from ruvok import canonical_situations, equity, progress_bar, range_equity


def test_equity_stops_at_the_target_precision() -> None:
    result = equity(["AsKs", "QhQd"], trials=1_000_000, seed=5, target_std_error=0.002)
    assert result.trials % 65536 == 0 and result.trials < 1_000_000
    assert max(player.std_error for player in result.players) <= 0.002
    assert result == equity(["AsKs", "QhQd"], trials=1_000_000, seed=5, threads=8, target_std_error=0.002)


def test_range_equity_takes_progress_and_target() -> None:
    calls: list[tuple[int, int]] = []
    result = range_equity(
        "QQ+",
        "AKs, 76s",
        mode="aggregate",
        trials=5_000_000,
        seed=2,
        target_std_error=0.003,
        progress=lambda done, total: calls.append((done, total)),
    )
    assert result.std_error is not None
    assert result.trials % 65536 == 0 and result.std_error <= 0.003
    assert calls[-1] == (5_000_000, 5_000_000)


def test_canonical_situations_reports_progress() -> None:
    calls: list[tuple[int, int]] = []
    situations = canonical_situations("flop", progress=lambda done, total: calls.append((done, total)))
    assert calls[-1] == (len(situations), len(situations))


@pytest.mark.parametrize(
    ("target", "error", "message"),
    [
        (0.0, ValueError, "target_std_error must be > 0, got 0.0"),
        (-1, ValueError, "target_std_error must be > 0, got -1"),
        (True, TypeError, "target_std_error must be a number, not True"),
        ("0.1", TypeError, "target_std_error must be a number, not '0.1'"),
    ],
)
def test_bad_targets(target: object, error: type[Exception], message: str) -> None:
    with pytest.raises(error) as raised:
        equity(["AsKs", "QhQd"], trials=1000, target_std_error=target)  # type: ignore[arg-type]
    assert str(raised.value) == message


def test_progress_bar_draws_on_stderr(capsys: pytest.CaptureFixture[str]) -> None:
    with progress_bar("situations", delay=0) as progress:
        progress(0, 4)
        progress(2, 4)
        progress(4, 4)
    err = capsys.readouterr().err
    assert "situations:  50%" in err and "situations: 100%" in err
    assert ruvok.progress_bar is progress_bar


def test_command_line_target_std_error() -> None:
    done = subprocess.run(
        [
            sys.executable,
            "-m",
            "ruvok",
            "equity",
            "AsKs",
            "QhQd",
            "--trials",
            "1000000",
            "--seed",
            "5",
            "--target-std-error",
            "0.002",
            "--json",
        ],
        capture_output=True,
        text=True,
        timeout=120,
        check=False,
    )
    assert (done.returncode, done.stderr) == (0, "")
    data = json.loads(done.stdout)
    assert data["trials"] == equity(["AsKs", "QhQd"], trials=1_000_000, seed=5, target_std_error=0.002).trials
