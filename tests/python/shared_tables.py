"""The reference tables the Python and C++ tests share: CSV files in
tests/data with a header line naming the columns.

The folder is found beside this file's own, so the tables are read from the
checkout also when the tests run against an installed wheel."""

import csv
from pathlib import Path

from _ruvok.simulation import GameType

DATA = Path(__file__).resolve().parents[1] / "data"


def read_table(name: str) -> list[dict[str, str]]:
    """Every row of tests/data/<name>, in file order, as column name to text."""
    with (DATA / name).open(newline="") as file:
        rows = list(csv.DictReader(file))
    if not rows:
        raise ValueError(f"the shared table {name} has no rows")
    return rows


def mask_of(text: str) -> int:
    """The card mask of cards written as "AsKh", by the module's numbering
    (suit * 13 + rank) worked out here rather than by the card readers."""
    mask = 0
    for i in range(0, len(text), 2):
        mask |= 1 << ("cdhs".index(text[i + 1]) * 13 + "23456789TJQKA".index(text[i]))
    return mask


def game_type(name: str) -> GameType:
    """A table's game column, "holdem" or "plo", as the module's GameType."""
    return {"holdem": GameType.Holdem, "plo": GameType.Plo}[name]
