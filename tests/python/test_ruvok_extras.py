"""Without the ``distributed`` extra, the calls that need it stop before any
work with one line naming the extra to install: exit status 2 on the command
line, ``MissingExtraError`` (an ``ImportError``) from Python."""

import subprocess
import sys
from pathlib import Path

import pytest

INSTALL = 'which comes with the distributed extra: pip install "ruvok[distributed]"'


def run_without(modules: list[str], code: str, cwd: Path) -> subprocess.CompletedProcess[str]:
    """Runs ``code`` in a fresh interpreter in which ``modules`` cannot be imported."""
    hidden = "import sys; sys.modules.update(dict.fromkeys(%r)); " % modules
    return subprocess.run(
        [sys.executable, "-c", hidden + code], capture_output=True, text=True, timeout=120, cwd=cwd, check=False
    )


@pytest.mark.parametrize(
    ("missing", "args", "message"),
    [
        (
            ["pyarrow"],
            ["table", "jobs.csv", "--out", "out.parquet"],
            f"ruvok table: error: argument --out: writing parquet needs pyarrow, {INSTALL} (see 'ruvok table --help')",
        ),
        (
            ["pyarrow"],
            ["table", "jobs.csv", "--out", "out.csv"],
            f"ruvok table: error: a table needs pyarrow, {INSTALL}",
        ),
        (
            ["pyarrow"],
            ["table", "jobs.parquet", "--out", "out.csv"],
            f"ruvok table: error: a Parquet job file needs pyarrow, {INSTALL}",
        ),
        (
            ["dask", "distributed"],
            ["table", "jobs.csv", "--out", "out.csv", "--workers", "2"],
            f"ruvok table: error: a table needs dask, {INSTALL}",
        ),
        (
            ["pyarrow"],
            ["flops", "AA", "KK", "--out", "flops.parquet"],
            f"ruvok flops: error: argument --out: writing parquet needs pyarrow, {INSTALL} (see 'ruvok flops --help')",
        ),
    ],
)
def test_the_command_line_names_the_missing_extra_before_any_work(
    missing: list[str], args: list[str], message: str, tmp_path: Path
) -> None:
    (tmp_path / "jobs.csv").write_text("hero,villain\nAsKs,QhQd\n")
    done = run_without(missing, f"from ruvok.cli import main; sys.exit(main({args!r}))", tmp_path)
    assert (done.returncode, done.stdout, done.stderr) == (2, "", message + "\n")
    assert [path.name for path in tmp_path.iterdir()] == ["jobs.csv"]


@pytest.mark.parametrize(
    "call",
    [
        "ruvok.tables.table([ruvok.tables.Job('AsKs', 'QhQd')], 'out.parquet')",
        "ruvok.write_flop_report([], 'flops.parquet')",
    ],
)
def test_python_calls_raise_an_import_error_naming_the_extra(call: str, tmp_path: Path) -> None:
    code = (
        "import ruvok, ruvok.tables\n"
        "try:\n"
        f"    {call}\n"
        "except ImportError as error:\n"
        "    print(type(error).__name__, error)\n"
    )
    done = run_without(["pyarrow"], code, tmp_path)
    assert (done.returncode, done.stderr) == (0, "")
    assert done.stdout.startswith("MissingExtraError ") and done.stdout.rstrip().endswith(INSTALL)
    assert list(tmp_path.iterdir()) == []
