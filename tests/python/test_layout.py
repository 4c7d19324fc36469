"""The engine's folders include one another one way only."""

import re
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]
ENGINE = ROOT / "engine"
INCLUDE = re.compile(r'^#include "engine/([a-z_]+(?:/[a-z_]+)?)/[a-z_]+\.h"', re.M)
EQUITY_ENTRANCES = ("hands", "range_equity", "matchups")


def folder_of(path: Path) -> str:
    parts = path.relative_to(ENGINE).parts[:-1]
    return "/".join(parts[:2] if parts[0] == "equity" else parts[:1])


def edges() -> set[tuple[str, str]]:
    found = set()
    for source in ENGINE.rglob("*"):
        if source.suffix not in (".h", ".cpp"):
            continue
        here = folder_of(source)
        for target in INCLUDE.findall(source.read_text()):
            target = target if target.startswith("equity/") or "/" not in target else target.split("/")[0]
            if target != here:
                found.add((here, target))
    return found


pytestmark = pytest.mark.skipif(not ENGINE.is_dir(), reason="the engine's sources are not beside the tests")


def test_no_two_folders_include_each_other():
    both_ways = sorted((a, b) for a, b in edges() if (b, a) in edges() and a < b)
    assert both_ways == []


def test_the_equity_core_includes_no_entrance():
    assert sorted(b for a, b in edges() if a == "equity" and b.split("/")[-1] in EQUITY_ENTRANCES) == []


def test_the_evaluator_stands_below_canonicalization():
    assert ("eval", "canonical") not in edges()
    assert ("workers", "equity") not in edges()
