"""Pickling and copying every bound class, made normally, by every protocol
and by a bare obj.__reduce__(): classes that pickle come back the same,
the rest raise TypeError. Each class is tried in a child process, so that
a crash fails its case instead of pytest."""

import pickle
import subprocess
import sys

import pytest

from test_uninitialised_objects import CLASSES

CHILD = """
import copy, pickle
from _ruvok.card import Card
from _ruvok.deck import Deck
from _ruvok.eval import HandCategory, HandValue, evaluate_mask
from _ruvok.range import Combo, Range
from _ruvok.simulation import *
from _ruvok.split import *
hands = Range.from_string("AKs, QQ")
seats = [hands, Range.from_string("JJ")]
seeded = SimulationOptions.mc_seeded(1000, 1)
made = {make}
attempts = [("__reduce__", made.__reduce__)]
attempts += [(f"protocol {{p}}", lambda p=p: pickle.loads(pickle.dumps(made, p))) for p in range(pickle.HIGHEST_PROTOCOL + 1)]
attempts += [("copy", lambda: copy.copy(made)), ("deepcopy", lambda: copy.deepcopy(made))]
for name, attempt in attempts:
    try:
        back = attempt()
        kept = isinstance(back, tuple) if name == "__reduce__" else pickle.dumps(back) == pickle.dumps(made)
        print(name, "kept" if kept else "changed")
    except TypeError as error:
        print(name, error)
"""

# How each class is made, and whether it pickles.
MADE = {
    "card.Card": ("Card('As')", True),
    "deck.Deck": ("Deck()", True),
    "eval.HandCategory": ("HandCategory.Flush", True),
    "eval.HandValue": ("evaluate_mask(0x1F)", False),
    "range.Combo": ("hands.combos()[0]", False),
    "range.Range": ("hands", False),
    "simulation.EquityResult": ("calculate_equity([0b11, 0b1100], 0, seeded)", False),
    "simulation.GameType": ("GameType.Plo", True),
    "simulation.MultiwayRangeResult": ("calculate_multiway_range_equity(seats, 0, seeded)", False),
    "simulation.PlayerEquity": ("calculate_equity([0b11, 0b1100], 0, seeded).players[0]", False),
    "simulation.RangeEquityEntry": ("calculate_range_equity(hands, hands, 0, seeded).hero[0]", False),
    "simulation.RangeEquityMode": ("RangeEquityMode.AggregateOnly", True),
    "simulation.RangeEquityResult": ("calculate_range_equity(hands, hands, 0, seeded)", False),
    "simulation.SimulationMode": ("SimulationMode.MonteCarloSeeded", True),
    "simulation.SimulationOptions": ("seeded", False),
    "split.EquityPart": ("equity_part([0b11, 0b1100], 0, seeded, 0, 1)", True),
    "split.MultiwayRangeEquityPart": ("multiway_range_equity_part(seats, 0, seeded, 0, 1)", True),
    "split.RangeBlocksPart": ("range_equity_block_part(hands, hands, 0, seeded, 0, 1)", True),
    "split.RangeEquityPart": ("range_equity_part(hands, hands, 0, seeded, 0, 1)", True),
}


def test_the_table_holds_every_bound_class():
    assert sorted(MADE) == sorted(CLASSES)


@pytest.mark.parametrize("qualified", sorted(MADE))
def test_pickling_keeps_the_object_or_raises_type_error(qualified):
    make, pickles = MADE[qualified]
    done = subprocess.run(
        [sys.executable, "-c", CHILD.format(make=make)], capture_output=True, text=True, timeout=120, check=False
    )
    assert (done.returncode, done.stderr) == (0, "")
    outcome = "kept" if pickles else f"cannot pickle '_ruvok.{qualified}' object"
    names = ["__reduce__", *[f"protocol {p}" for p in range(pickle.HIGHEST_PROTOCOL + 1)], "copy", "deepcopy"]
    assert done.stdout.splitlines() == [f"{name} {outcome}" for name in names]
