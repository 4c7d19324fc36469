"""
Equity simulation
"""
from __future__ import annotations
import _ruvok.range
import collections.abc
import typing
__all__: list[str] = ['EquityResult', 'GameType', 'MultiwayRangeResult', 'PlayerEquity', 'RangeEquityEntry', 'RangeEquityMode', 'RangeEquityResult', 'SimulationMode', 'SimulationOptions', 'calculate_equity', 'calculate_multiway_range_equity', 'calculate_range_equity', 'equity_figures', 'hole_card_count', 'max_players']
class GameType:
    """
    The game: Texas Hold'em or Pot-Limit Omaha (four hole cards, two of them played).
    
    Examples:
        >>> GameType.Plo.name, int(GameType.Plo)
        ('Plo', 1)
    
    
    Members:
    
      Holdem
    
      Plo
    """
    Holdem: typing.ClassVar[GameType]
    Plo: typing.ClassVar[GameType]
    __members__: typing.ClassVar[dict[str, GameType]]
    @typing.overload
    def __eq__(self, other: GameType) -> bool:
        ...
    @typing.overload
    def __eq__(self, other: typing.Any) -> bool:
        ...
    def __getstate__(self) -> int:
        ...
    def __hash__(self) -> int:
        ...
    def __index__(self) -> int:
        ...
    def __init__(self, value: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    def __int__(self) -> int:
        ...
    @typing.overload
    def __ne__(self, other: GameType) -> bool:
        ...
    @typing.overload
    def __ne__(self, other: typing.Any) -> bool:
        ...
    def __reduce__(self) -> tuple:
        """
        What pickle and copy rebuild the object from: its class and its state, where the class has __getstate__ and __setstate__; TypeError where it cannot be pickled.
        """
    def __repr__(self) -> str:
        ...
    def __setstate__(self, state: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    def __str__(self) -> str:
        ...
    @property
    def name(self) -> str:
        ...
    @property
    def value(self) -> int:
        ...
class SimulationMode:
    """
    Members:
    
      Exact
    
      MonteCarloRandom
    
      MonteCarloSeeded
    """
    Exact: typing.ClassVar[SimulationMode]
    MonteCarloRandom: typing.ClassVar[SimulationMode]
    MonteCarloSeeded: typing.ClassVar[SimulationMode]
    __members__: typing.ClassVar[dict[str, SimulationMode]]
    @typing.overload
    def __eq__(self, other: SimulationMode) -> bool:
        ...
    @typing.overload
    def __eq__(self, other: typing.Any) -> bool:
        ...
    def __getstate__(self) -> int:
        ...
    def __hash__(self) -> int:
        ...
    def __index__(self) -> int:
        ...
    def __init__(self, value: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    def __int__(self) -> int:
        ...
    @typing.overload
    def __ne__(self, other: SimulationMode) -> bool:
        ...
    @typing.overload
    def __ne__(self, other: typing.Any) -> bool:
        ...
    def __reduce__(self) -> tuple:
        """
        What pickle and copy rebuild the object from: its class and its state, where the class has __getstate__ and __setstate__; TypeError where it cannot be pickled.
        """
    def __repr__(self) -> str:
        ...
    def __setstate__(self, state: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    def __str__(self) -> str:
        ...
    @property
    def name(self) -> str:
        ...
    @property
    def value(self) -> int:
        ...
class SimulationOptions:
    deterministic: bool
    @staticmethod
    def exact() -> SimulationOptions:
        ...
    @staticmethod
    def mc_random(iterations: typing.SupportsInt | typing.SupportsIndex) -> SimulationOptions:
        ...
    @staticmethod
    def mc_seeded(iterations: typing.SupportsInt | typing.SupportsIndex, seed: typing.SupportsInt | typing.SupportsIndex) -> SimulationOptions:
        ...
    def __init__(self) -> None:
        ...
    def __reduce__(self) -> tuple:
        """
        What pickle and copy rebuild the object from: its class and its state, where the class has __getstate__ and __setstate__; TypeError where it cannot be pickled.
        """
    def effective_mode(self) -> SimulationMode:
        ...
    @property
    def iterations(self) -> int:
        ...
    @iterations.setter
    def iterations(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def seed(self) -> int:
        ...
    @seed.setter
    def seed(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def threads(self) -> int:
        ...
    @threads.setter
    def threads(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class PlayerEquity:
    def __reduce__(self) -> tuple:
        """
        What pickle and copy rebuild the object from: its class and its state, where the class has __getstate__ and __setstate__; TypeError where it cannot be pickled.
        """
    @property
    def equity(self) -> float:
        ...
    @property
    def std_error(self) -> float:
        ...
    @property
    def winrate(self) -> float:
        ...
class EquityResult:
    def __reduce__(self) -> tuple:
        """
        What pickle and copy rebuild the object from: its class and its state, where the class has __getstate__ and __setstate__; TypeError where it cannot be pickled.
        """
    @property
    def chop_rate(self) -> float:
        ...
    @property
    def exact(self) -> bool:
        ...
    @property
    def players(self) -> list[PlayerEquity]:
        ...
    @property
    def trials(self) -> int:
        ...
class RangeEquityMode:
    """
    Members:
    
      PerCombo
    
      AggregateOnly
    
      PER_COMBO
    
      AGGREGATE_ONLY
    """
    AGGREGATE_ONLY: typing.ClassVar[RangeEquityMode]
    AggregateOnly: typing.ClassVar[RangeEquityMode]
    PER_COMBO: typing.ClassVar[RangeEquityMode]
    PerCombo: typing.ClassVar[RangeEquityMode]
    __members__: typing.ClassVar[dict[str, RangeEquityMode]]
    @typing.overload
    def __eq__(self, other: RangeEquityMode) -> bool:
        ...
    @typing.overload
    def __eq__(self, other: typing.Any) -> bool:
        ...
    def __getstate__(self) -> int:
        ...
    def __hash__(self) -> int:
        ...
    def __index__(self) -> int:
        ...
    def __init__(self, value: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    def __int__(self) -> int:
        ...
    @typing.overload
    def __ne__(self, other: RangeEquityMode) -> bool:
        ...
    @typing.overload
    def __ne__(self, other: typing.Any) -> bool:
        ...
    def __reduce__(self) -> tuple:
        """
        What pickle and copy rebuild the object from: its class and its state, where the class has __getstate__ and __setstate__; TypeError where it cannot be pickled.
        """
    def __repr__(self) -> str:
        ...
    def __setstate__(self, state: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    def __str__(self) -> str:
        ...
    @property
    def name(self) -> str:
        ...
    @property
    def value(self) -> int:
        ...
class RangeEquityEntry:
    def __reduce__(self) -> tuple:
        """
        What pickle and copy rebuild the object from: its class and its state, where the class has __getstate__ and __setstate__; TypeError where it cannot be pickled.
        """
    @property
    def combo_mask(self) -> int:
        ...
    @property
    def equity(self) -> float:
        ...
    @property
    def weight(self) -> float:
        ...
class RangeEquityResult:
    def __reduce__(self) -> tuple:
        """
        What pickle and copy rebuild the object from: its class and its state, where the class has __getstate__ and __setstate__; TypeError where it cannot be pickled.
        """
    def combo_lines(self) -> tuple[list[tuple[str, float, float]], list[tuple[str, float, float]]]:
        ...
    @property
    def aggregate_std_error(self) -> float:
        ...
    @property
    def exact(self) -> bool:
        ...
    @property
    def hero(self) -> list[RangeEquityEntry]:
        ...
    @property
    def hero_aggregate_equity(self) -> float:
        ...
    @property
    def trials(self) -> int:
        ...
    @property
    def villain(self) -> list[RangeEquityEntry]:
        ...
    @property
    def villain_aggregate_equity(self) -> float:
        ...
class MultiwayRangeResult:
    def __reduce__(self) -> tuple:
        """
        What pickle and copy rebuild the object from: its class and its state, where the class has __getstate__ and __setstate__; TypeError where it cannot be pickled.
        """
    @property
    def deals(self) -> int:
        ...
    @property
    def equity(self) -> list[float]:
        ...
    @property
    def exact(self) -> bool:
        ...
    @property
    def std_error(self) -> list[float]:
        ...
    @property
    def tie(self) -> list[float]:
        ...
    @property
    def win(self) -> list[float]:
        ...
def calculate_equity(hole_masks: collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex], board_mask: typing.SupportsInt | typing.SupportsIndex, options: SimulationOptions, *, game: GameType = GameType.Holdem, progress: collections.abc.Callable[[int, int], None] | None = None, target_std_error: typing.SupportsFloat | typing.SupportsIndex | None = None, dead: typing.SupportsInt | typing.SupportsIndex = 0) -> EquityResult:
    ...
def calculate_multiway_range_equity(ranges: collections.abc.Sequence[_ruvok.range.Range], board_mask: typing.SupportsInt | typing.SupportsIndex, options: SimulationOptions, *, dead: typing.SupportsInt | typing.SupportsIndex = 0, progress: collections.abc.Callable[[int, int], None] | None = None, target_std_error: typing.SupportsFloat | typing.SupportsIndex | None = None) -> MultiwayRangeResult:
    ...
def calculate_range_equity(hero_range: _ruvok.range.Range, villain_range: _ruvok.range.Range, board_mask: typing.SupportsInt | typing.SupportsIndex, options: SimulationOptions, mode: RangeEquityMode = RangeEquityMode.PerCombo, *, progress: collections.abc.Callable[[int, int], None] | None = None, target_std_error: typing.SupportsFloat | typing.SupportsIndex | None = None, any_size: bool = False, dead: typing.SupportsInt | typing.SupportsIndex = 0) -> RangeEquityResult:
    ...
def equity_figures(hole_masks: collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex], board_mask: typing.SupportsInt | typing.SupportsIndex, options: SimulationOptions, game: GameType = GameType.Holdem, *, dead: typing.SupportsInt | typing.SupportsIndex = 0) -> tuple[tuple[tuple[float, float, float], ...], float, int, bool]:
    ...
def hole_card_count(game: GameType) -> int:
    """
    The hole cards of one hand of the game: 2 for Hold'em, 4 for PLO.
    """
def max_players(game: GameType) -> int:
    """
    The most hands a question of the game seats: 10 for Hold'em, 32 for PLO.
    """
