"""Range text as the package reads it: the engine's strict notation, with no
empty items in Hold'em either, and the whole-range words "random" (every
hand) and "N%" (the strongest N% of Hold'em hands, as ``Range.top`` reads a
fraction)."""

from __future__ import annotations

import re

import _ruvok.range as _range
from _ruvok.simulation import GameType

from .games import game_label

_HOLDEM_COMBOS = 1326
_RANDOM = "random"
_SHARE = re.compile(r"(?:\d+(?:\.\d*)?|\.\d+)%")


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
    for item in items:
        word = item.partition(":")[0].strip().lower()
        if word != _RANDOM and not _SHARE.fullmatch(word):
            continue
        if len(items) > 1 or ":" in item:
            raise ValueError(
                f'{game_label(kind)} range item "{item.strip()}": "random" and "N%" are whole ranges, '
                'without other items or a weight; write one alone, such as "random" or "20%"'
            )
        if word == _RANDOM:
            return _range.Range.all(kind)
        return _share_range(float(word[:-1]), kind, item.strip())
    return _range.Range.from_string(text, kind, strict=True)


def top_range(fraction: float) -> _range.Range:
    """The strongest Hold'em starting-hand classes, in the engine's preflop
    ranking, whose combos come closest to ``fraction`` of the 1,326: classes
    are added while the next one brings the share closer (on a tie it is
    left out), and the first is always kept, so the range is never empty."""
    target = fraction * _HOLDEM_COMBOS
    chosen: list[str] = []
    combos = 0
    for name in _range.rank_starting_hands(1.0):
        size = _class_combos(name)
        if chosen and abs(combos + size - target) >= abs(combos - target):
            break
        chosen.append(name)
        combos += size
    return _range.Range.from_string(", ".join(chosen), GameType.Holdem, strict=True)


def _class_combos(name: str) -> int:
    """Combos of a class: 6 of a pair ("QQ"), 4 suited ("AKs"), 12 offsuit ("AKo")."""
    if len(name) == 2:
        return 6
    return 4 if name.endswith("s") else 12


def _share_range(percent: float, kind: GameType, item: str) -> _range.Range:
    if kind != GameType.Holdem:
        raise ValueError(
            f'{game_label(kind)} range item "{item}": a share of hands ranks Hold\'em starting hands; '
            'a PLO range reads "random" but not "N%"'
        )
    if not 0 < percent <= 100:
        raise ValueError(f'{game_label(kind)} range item "{item}": a share of hands is above 0% and at most 100%')
    return top_range(percent / 100)
