"""Weighted ranges from text, with their combos as card text."""

from __future__ import annotations

from dataclasses import dataclass
from typing import TypeAlias

import _ruvok.range as _range

from .cards import cards_text
from .games import Game, game_name, game_type


@dataclass(frozen=True)
class Combo:
    """One hand of a range and its weight."""

    cards: str
    mask: int
    weight: float

    def to_dict(self) -> dict[str, object]:
        return {"cards": self.cards, "mask": self.mask, "weight": self.weight}


class Range:
    """A weighted range of Hold'em or PLO hands, read from text such as
    "QQ+, AKs, T9s:0.5" (Hold'em) or "AA**ds, JT98r" (PLO); immutable."""

    __slots__ = ("_notation", "_raw")

    def __init__(self, notation: str | _range.Range, game: Game = "holdem") -> None:
        if isinstance(notation, _range.Range):
            self._raw = notation
            self._notation: str | None = None
        else:
            self._raw = _range.Range.from_string(notation, game_type(game))
            self._notation = notation

    @classmethod
    def all(cls, game: Game = "holdem") -> Range:
        """Every combo of ``game`` at weight 1 ("any two cards" in Hold'em)."""
        return cls(_range.Range.all(game_type(game)))

    @classmethod
    def top(cls, fraction: float) -> Range:
        """The strongest ``fraction`` (above 0, at most 1) of Hold'em starting hands by the
        engine's preflop ranking, such as ``Range.top(0.2)``."""
        if isinstance(fraction, bool) or not isinstance(fraction, (int, float)):
            raise TypeError(f"fraction must be a number, not {fraction!r}")
        if not 0 < fraction <= 1:
            raise ValueError(f"fraction must be above 0 and at most 1, got {fraction}")
        return cls(_range.generate_top_percent_range(float(fraction)))

    @property
    def raw(self) -> _range.Range:
        """The extension's range object, for calls into ``_ruvok`` directly."""
        return self._raw

    @property
    def notation(self) -> str | None:
        """The text the range was read from; None for a range built otherwise."""
        return self._notation

    @property
    def game(self) -> str:
        return game_name(self._raw.game)

    @property
    def total_weight(self) -> float:
        return self._raw.total_weight()

    def __len__(self) -> int:
        return self._raw.size()

    def combos(self) -> tuple[Combo, ...]:
        """Every combo in stored order."""
        return tuple(Combo(cards_text(combo.mask), combo.mask, combo.weight) for combo in self._raw.combos())

    def __or__(self, other: object) -> Range:
        if not isinstance(other, Range):
            return NotImplemented
        return Range(self._raw | other._raw)

    def __and__(self, other: object) -> Range:
        if not isinstance(other, Range):
            return NotImplemented
        return Range(self._raw & other._raw)

    def __sub__(self, other: object) -> Range:
        if not isinstance(other, Range):
            return NotImplemented
        return Range(self._raw - other._raw)

    def __repr__(self) -> str:
        shown = "" if self._notation is None else f"{self._notation!r}, "
        return f"Range({shown}game={self.game!r}, combos={len(self)}, total_weight={self.total_weight!r})"

    def to_dict(self) -> dict[str, object]:
        return {
            "notation": self._notation,
            "game": self.game,
            "combos": [combo.to_dict() for combo in self.combos()],
            "total_weight": self.total_weight,
        }


#: A range as text in the game's notation, a ``Range`` or an extension range.
RangeLike: TypeAlias = str | Range | _range.Range


def as_range(value: RangeLike, game: Game = "holdem") -> Range:
    """``value`` as a Range; text is read in ``game``'s notation."""
    return value if isinstance(value, Range) else Range(value, game)
