"""Weighted ranges from text, with their combos as card text."""

from __future__ import annotations

from collections.abc import Iterator
from dataclasses import dataclass
from typing import TYPE_CHECKING, TypeAlias

import _ruvok.range as _range

from .displays.range_views import range_figure, range_html
from .games import Game, game_label, game_name, game_type
from .range_text import read_range_text, top_range

if TYPE_CHECKING:
    import numpy as np
    import numpy.typing as npt
    from matplotlib.figure import Figure


@dataclass(frozen=True)
class Combo:
    """One hand of a range and its weight.

    Examples:
        >>> ruvok.Range("AKs:0.5").combos()[0]
        Combo(cards='AcKc', mask=6144, weight=0.5)
    """

    cards: str
    mask: int
    weight: float

    def to_dict(self) -> dict[str, object]:
        return {"cards": self.cards, "mask": self.mask, "weight": self.weight}


class Range:
    """A weighted range of Hold'em or PLO hands, read from text such as
    "QQ+, AKs, T9s:0.5" (Hold'em) or "AA**ds, JT98r" (PLO), or the whole-range
    words "random" (every hand) and "20%" (Hold'em: ``Range.top(0.2)``); immutable.

    Examples:
        >>> ruvok.Range("QQ+, AKs, T9s:0.5")
        Range('QQ+, AKs, T9s:0.5', game='holdem', combos=26, total_weight=24.0)
    """

    __slots__ = ("_masks", "_notation", "_raw")

    def __init__(self, notation: str | _range.Range, game: Game = "holdem") -> None:
        self._masks: npt.NDArray[np.uint64] | None = None
        if isinstance(notation, _range.Range):
            self._raw = notation
            self._notation: str | None = None
            _check_combos(self)
        elif isinstance(notation, str):
            # Every character of every item is read: "QQ+ AKs" is an error
            # naming the missing comma, never the QQ alone.
            self._raw = read_range_text(notation, game_type(game))
            self._notation = notation
        else:
            raise TypeError(f'a range is text such as "QQ+, AKs" or a Range, not {notation!r}')

    @classmethod
    def all(cls, game: Game = "holdem") -> Range:
        """Every combo of ``game`` at weight 1 ("any two cards" in Hold'em).

        Examples:
            >>> len(ruvok.Range.all()), len(ruvok.Range.all("plo"))
            (1326, 270725)
        """
        return cls._of_raw(_range.Range.all(game_type(game)))

    @classmethod
    def top(cls, fraction: float) -> Range:
        """The strongest ``fraction`` (above 0, at most 1) of the 1,326 Hold'em
        combos: whole starting-hand classes in the engine's preflop ranking,
        up to the class that brings the share closest to ``fraction`` (at
        least the first class, AA, so never empty). The text "20%" reads as
        ``Range.top(0.2)``.

        Examples:
            >>> len(ruvok.Range.top(0.2)), len(ruvok.Range.top(0.005))
            (264, 6)
        """
        if isinstance(fraction, bool) or not isinstance(fraction, (int, float)):
            raise TypeError(f"fraction must be a number, not {fraction!r}")
        if not 0 < fraction <= 1:
            raise ValueError(f"fraction must be above 0 and at most 1, got {fraction}")
        return cls._of_raw(top_range(float(fraction)))

    @classmethod
    def _of_raw(cls, raw: _range.Range) -> Range:
        """A range the package built itself, whose combos need no check."""
        made = cls.__new__(cls)
        made._masks, made._raw, made._notation = None, raw, None
        return made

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

    @property
    def label(self) -> str:
        """The range in messages: its text, or its size when built otherwise."""
        return repr(self._notation) if self._notation is not None else f"<{len(self)} combos>"

    def __len__(self) -> int:
        return self._raw.size()

    def __iter__(self) -> Iterator[Combo]:
        return iter(self.combos())

    def combos(self) -> tuple[Combo, ...]:
        """Every combo in stored order."""
        return tuple([Combo(*line) for line in self._raw.combo_lines()])

    def __or__(self, other: object) -> Range:
        if not isinstance(other, Range):
            return NotImplemented
        return Range._of_raw(self._raw | other._raw)

    def __and__(self, other: object) -> Range:
        if not isinstance(other, Range):
            return NotImplemented
        return Range._of_raw(self._raw & other._raw)

    def __sub__(self, other: object) -> Range:
        if not isinstance(other, Range):
            return NotImplemented
        return Range._of_raw(self._raw - other._raw)

    def __repr__(self) -> str:
        shown = "" if self._notation is None else f"{self._notation!r}, "
        return f"Range({shown}game={self.game!r}, combos={len(self)}, total_weight={self.total_weight!r})"

    def _repr_html_(self) -> str:
        return range_html(self._title(), self._lines(), self.total_weight, plo=self.game == "plo")

    def plot(self) -> Figure:
        """The 13x13 grid of starting-hand classes, each coloured by the share of
        its combos in the range, weights counted (for PLO, bars of the heaviest
        patterns), a matplotlib figure; needs the ``plot`` extra.

        Examples:
            >>> ruvok.Range("QQ+, AKs").plot().axes[0].get_title()
            "Hold'em range QQ+, AKs"
        """
        return range_figure(self._title(), self._lines(), self.total_weight, plo=self.game == "plo")

    def _title(self) -> str:
        shown = self._notation if self._notation is not None else f"of {len(self):,} combos"
        return f"{game_label(self._raw.game)} range {shown}"

    def _lines(self) -> list[tuple[str, float, float]]:
        return [(cards, weight, 0.0) for cards, _, weight in self._raw.combo_lines()]

    def to_dict(self, *, listed: bool = True) -> dict[str, object]:
        """The range as plain data: ``combos`` counts them, as ``len`` and the repr
        do, and ``list`` holds each one unless ``listed`` is False."""
        data: dict[str, object] = {
            "notation": self._notation,
            "game": self.game,
            "combos": len(self),
            "total_weight": self.total_weight,
        }
        if listed:
            data["list"] = [combo.to_dict() for combo in self.combos()]
        return data


RangeLike: TypeAlias = str | Range | _range.Range
"""A range as text in the game's notation, a ``Range`` or an extension range.

Examples:
    >>> hero = ruvok.Range("AA")
    >>> round(ruvok.range_equity(hero, "KK", board="Js8s2c").hero_equity, 4)
    0.9071
"""


def combo_masks(value: Range) -> npt.NDArray[np.uint64]:
    """The masks of the combos of ``value``, read from the extension once per
    range, so that the checks of many calls on one range (a flop report's)
    cost little."""
    if value._masks is None:
        import numpy as np

        value._masks = np.fromiter((combo.mask for combo in value._raw.combos()), dtype=np.uint64)
    return value._masks


def _check_combos(value: Range) -> None:
    """ValueError for a combo of an extension range with a card above the 52
    (bits 52 to 63), which the engine would pass over without a word; the
    extension refuses combos of the wrong size itself."""
    import numpy as np

    masks = combo_masks(value)
    beyond = np.flatnonzero(masks >> np.uint64(52))
    if beyond.size:
        number, mask = int(beyond[0]) + 1, int(masks[beyond[0]])
        raise ValueError(f"combo {number} of the range has card mask {mask}: only bits 0 to 51 may be set")


def as_range(value: RangeLike, game: Game = "holdem") -> Range:
    """``value`` as a Range; text is read in ``game``'s notation."""
    return value if isinstance(value, Range) else Range(value, game)


def range_notation(value: RangeLike) -> str:
    """``value`` as range text that reads back as the same combos and
    weights, for rows that hold text: its own text, else its combos one by
    one ("AsKs:0.5, AhKh").

    Examples:
        >>> ruvok.ranges.range_notation(ruvok.Range("AKs:0.5") | ruvok.Range("QQ")).split(", ")[:2]
        ['AcKc:0.5', 'QdQc']
    """
    if isinstance(value, str):
        return value
    built = as_range(value)
    if built.notation is not None:
        return built.notation
    return ", ".join(combo.cards if combo.weight == 1 else f"{combo.cards}:{combo.weight!r}" for combo in built)
