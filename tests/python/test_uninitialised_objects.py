"""Objects made with cls.__new__(cls), which never ran __init__: every
method and property of every bound class refuses them with a TypeError
instead of reading storage that holds no value. Each class is tried in a
child process, so that a crash fails its case instead of pytest."""

import subprocess
import sys

import pytest

CHILD = """
import importlib
from _ruvok.card import Card
from _ruvok.range import Range
module, name = {qualified!r}.split(".")
cls = getattr(importlib.import_module("_ruvok." + module), name)
# Arguments of the methods that take some.
arguments = {{"remove_cards": [[Card("As")]], "set_cards": [[Card("As")]], "shuffle": [7], "valid_combos": [0], "total_weight": [0], "union": [Range()],
             "intersection": [Range()], "difference": [Range()], "__or__": [Range()], "__and__": [Range()],
             "__sub__": [Range()], "__eq__": [cls.__new__(cls)], "__ne__": [cls.__new__(cls)],
             "__lt__": [cls.__new__(cls)]}}
# Making the object is what these do; the rest are data or pybind11's own.
skipped = {{"__init__", "__new__", "__setstate__", "__module__", "__doc__", "__members__", "__entries",
           "_pybind11_conduit_v1_"}}
for attribute, member in sorted(vars(cls).items()):
    if attribute in skipped or isinstance(member, (cls, staticmethod)) or type(member).__name__ == "builtin_function_or_method":
        continue
    blank = cls.__new__(cls)
    try:
        found = getattr(blank, attribute)
        if not isinstance(member, property):
            found = found(*arguments.get(attribute, []))
        print(attribute, "answered", repr(found)[:40])
    except TypeError as error:
        print(attribute, error)
"""

CLASSES = [
    "card.Card",
    "deck.Deck",
    "eval.HandCategory",
    "eval.HandValue",
    "range.Combo",
    "range.Range",
    "simulation.EquityResult",
    "simulation.GameType",
    "simulation.MultiwayRangeResult",
    "simulation.PlayerEquity",
    "simulation.RangeEquityEntry",
    "simulation.RangeEquityMode",
    "simulation.RangeEquityResult",
    "simulation.SimulationMode",
    "simulation.SimulationOptions",
    "split.EquityPart",
    "split.MultiwayRangeEquityPart",
    "split.RangeBlocksPart",
    "split.RangeEquityPart",
]


def test_the_table_holds_every_bound_class():
    import _ruvok

    bound = {
        f"{name}.{attribute}"
        for name in dir(_ruvok)
        if type(getattr(_ruvok, name)).__name__ == "module"
        for attribute, value in vars(getattr(_ruvok, name)).items()
        if isinstance(value, type)
    }
    assert bound == set(CLASSES)


@pytest.mark.parametrize("qualified", CLASSES)
def test_every_method_refuses_an_object_made_without_init(qualified):
    done = subprocess.run(
        [sys.executable, "-c", CHILD.format(qualified=qualified)],
        capture_output=True,
        text=True,
        timeout=120,
        check=False,
    )
    assert (done.returncode, done.stderr) == (0, "")
    lines = done.stdout.splitlines()
    refusal = f"_ruvok.{qualified} object is not initialised: it was made without __init__"
    assert lines and all(line.split(" ", 1)[1] == refusal for line in lines), lines
