"""Range text as the package reads it: the engine's strict notation, with no
empty items in Hold'em either."""

from __future__ import annotations

import _ruvok.range as _range
from _ruvok.simulation import GameType

from .games import game_label


def read_range_text(text: str, kind: GameType) -> _range.Range:
    """The range of ``text`` in ``kind``'s notation; ValueError naming the item."""
    items = text.split(",")
    # The PLO reading names empty items itself. A text of no hands at all
    # ("", ", ") is the empty range, which range_equity names as such.
    held = [bool(item.strip()) for item in items]
    if kind == GameType.Holdem and any(held) and not all(held):
        raise ValueError(
            f"{game_label(kind)} range: item {held.index(False) + 1} is empty; items are separated by ',' "
            "and every item must hold a hand, class or progression"
        )
    return _range.Range.from_string(text, kind, strict=True)
