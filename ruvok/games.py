"""Game names as the package takes them: "holdem" or "plo", or a GameType."""

from __future__ import annotations

from typing import Literal, TypeAlias

from _ruvok.simulation import GameType

Game: TypeAlias = Literal["holdem", "plo"] | GameType
"""A game: "holdem" or "plo", or a ``GameType``.

Examples:
    >>> ruvok.describe("AsKsQhJh", board="Ts9s2s", game="plo")
    'Flush [14 13 10 9 2]'
"""

_BY_NAME = {"holdem": GameType.Holdem, "plo": GameType.Plo}


def game_type(game: Game) -> GameType:
    """The GameType of ``game``; ValueError for an unknown name or value."""
    if isinstance(game, GameType):
        # The enum takes any integer (``GameType(5)``); only the two games are known.
        found = game if game in _BY_NAME.values() else None
    else:
        found = _BY_NAME.get(game) if isinstance(game, str) else None
    if found is None:
        shown = f"GameType({int(game)})" if isinstance(game, GameType) else repr(game)
        raise ValueError(f"game must be 'holdem' or 'plo', got {shown}")
    return found


def game_name(game: GameType) -> Literal["holdem", "plo"]:
    """The package's name of ``game``."""
    return "plo" if game == GameType.Plo else "holdem"


def game_label(game: GameType) -> str:
    """The game's name in messages: "Hold'em" or "PLO"."""
    return "PLO" if game == GameType.Plo else "Hold'em"
