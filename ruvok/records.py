"""Results whose fields are properties, so that a result can keep what the
engine gave and build text and objects only when they are read."""

from __future__ import annotations

from typing import ClassVar, Literal

from .cards import printed_text


class Record:
    """Equality, hashing and repr over the public fields ``_fields``, as a frozen
    dataclass has them; subclasses hold their values in private slots."""

    __slots__ = ()
    _fields: ClassVar[tuple[str, ...]]

    def _values(self) -> tuple[object, ...]:
        return tuple(getattr(self, name) for name in self._fields)

    def __eq__(self, other: object) -> bool:
        if not isinstance(other, Record) or type(other) is not type(self):
            return NotImplemented
        return self._values() == other._values()

    def __hash__(self) -> int:
        return hash(self._values())

    def __repr__(self) -> str:
        fields = ", ".join(f"{name}={getattr(self, name)!r}" for name in self._fields)
        return f"{type(self).__name__}({fields})"


class BoardResult(Record):
    """A result of one board in one game; the board is kept as the text the
    engine read and printed, such as "Js8s2c", when read."""

    __slots__ = ("_board", "_game")
    _board: str
    _game: Literal["holdem", "plo"]

    @property
    def board(self) -> str:
        return printed_text(self._board)

    @property
    def game(self) -> Literal["holdem", "plo"]:
        return self._game
