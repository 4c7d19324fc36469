"""Generates the type stubs of the installed _ruvok into _ruvok-stubs/, or with
--check compares a fresh generation with the checked-in stubs and fails on any
difference. Run it with the project's .venv Python after installing _ruvok."""

from __future__ import annotations

import argparse
import difflib
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
STUBS = ROOT / "_ruvok-stubs"
# Enum defaults such as game=GameType.Holdem print as "<GameType.Holdem: 0>";
# naming where the enums live lets the generator write them as expressions.
GENERATOR_ARGS = [
    "--root-suffix=-stubs",
    "--exit-code",
    "--enum-class-locations=GameType:_ruvok.simulation",
    "--enum-class-locations=RangeEquityMode:_ruvok.simulation",
]


def generate(into: Path) -> Path:
    subprocess.run(
        [sys.executable, "-m", "pybind11_stubgen", "_ruvok", "-o", str(into), *GENERATOR_ARGS],
        check=True,
        cwd=into,
    )
    return into / "_ruvok-stubs"


def differences(fresh: Path, kept: Path) -> list[str]:
    names = sorted({p.name for p in fresh.glob("*.pyi")} | {p.name for p in kept.glob("*.pyi")})
    lines: list[str] = []
    for name in names:
        new, old = fresh / name, kept / name
        new_text = new.read_text().splitlines(keepends=True) if new.exists() else []
        old_text = old.read_text().splitlines(keepends=True) if old.exists() else []
        lines += difflib.unified_diff(old_text, new_text, f"_ruvok-stubs/{name} (checked in)", f"{name} (generated)")
    return lines


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--check", action="store_true", help="fail when the checked-in stubs are out of date")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as scratch:
        fresh = generate(Path(scratch))
        if args.check:
            diff = differences(fresh, STUBS)
            if diff:
                sys.stdout.writelines(diff)
                print("stubs: _ruvok-stubs/ is out of date; run .venv/bin/python scripts/stubs.py", file=sys.stderr)
                return 1
            print("stubs: _ruvok-stubs/ matches the installed _ruvok")
            return 0
        shutil.rmtree(STUBS, ignore_errors=True)
        shutil.copytree(fresh, STUBS)
    return 0


if __name__ == "__main__":
    sys.exit(main())
