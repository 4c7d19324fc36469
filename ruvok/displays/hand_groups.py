"""Combos gathered by what a reader looks them up by: the 169 starting-hand
classes of Hold'em on the 13x13 grid, and the rank patterns with suit
structures of PLO."""

from __future__ import annotations

from collections.abc import Callable, Iterable
from dataclasses import dataclass

RANKS = "AKQJT98765432"
_RANK_ORDER = {rank: index for index, rank in enumerate(RANKS)}
# The suit structure of four cards by the sizes of their suits, largest first.
_SUIT_STRUCTURES = {
    (2, 2): "double-suited",
    (2, 1, 1): "single-suited",
    (1, 1, 1, 1): "rainbow",
    (3, 1): "three of a suit",
    (4,): "four of a suit",
}


@dataclass
class Group:
    """The combos of one class or pattern: how many, their weight, and the
    sum of weight times a figure (equity), for its weighted mean."""

    combos: int = 0
    weight: float = 0.0
    weighted_figure: float = 0.0

    @property
    def mean(self) -> float:
        return self.weighted_figure / self.weight if self.weight else 0.0


def class_name(row: int, column: int) -> str:
    """The class in a grid cell: pairs on the diagonal, suited above it, offsuit below."""
    high, low = RANKS[min(row, column)], RANKS[max(row, column)]
    if row == column:
        return high + low
    return high + low + ("s" if row < column else "o")


def class_size(row: int, column: int) -> int:
    """How many combos a class has: 6 a pair, 4 suited, 12 offsuit."""
    return 6 if row == column else 4 if row < column else 12


def grid_cell(cards: str) -> tuple[int, int]:
    """The grid cell (row, column) of a two-card combo such as "AsKd"."""
    first, second = _RANK_ORDER[cards[0]], _RANK_ORDER[cards[2]]
    high, low = min(first, second), max(first, second)
    return (high, low) if cards[1] == cards[3] else (low, high)


def plo_pattern(cards: str) -> tuple[str, str]:
    """The rank pattern, highest rank first, and the suit structure of a
    four-card combo: ("AAKQ", "double-suited")."""
    ranks = "".join(sorted(cards[0::2], key=_RANK_ORDER.__getitem__))
    suits = cards[1::2]
    sizes = tuple(sorted((suits.count(suit) for suit in set(suits)), reverse=True))
    return ranks, _SUIT_STRUCTURES[sizes]


def gather[Key](lines: Iterable[tuple[str, float, float]], key: Callable[[str], Key]) -> dict[Key, Group]:
    """Each key's group of (cards, weight, figure) lines."""
    groups: dict[Key, Group] = {}
    for cards, weight, figure in lines:
        group = groups.setdefault(key(cards), Group())
        group.combos += 1
        group.weight += weight
        group.weighted_figure += weight * figure
    return groups


def heaviest(groups: dict[tuple[str, str], Group], limit: int) -> tuple[list[tuple[tuple[str, str], Group]], Group]:
    """The ``limit`` patterns of most weight (ties in pattern order) and what
    the others hold together."""
    ordered = sorted(groups.items(), key=lambda item: (-item[1].weight, item[0]))
    rest = Group()
    for _, group in ordered[limit:]:
        rest.combos += group.combos
        rest.weight += group.weight
        rest.weighted_figure += group.weighted_figure
    return ordered[:limit], rest
