"""Equity of fixed hands and of range against range, exact or seeded Monte Carlo."""

from __future__ import annotations

from collections.abc import Sequence
from dataclasses import dataclass
from typing import Literal, TypeAlias

from _ruvok import simulation
from _ruvok.simulation import (
    GameType,
    RangeEquityMode,
    SimulationOptions,
    calculate_equity,
    calculate_range_equity,
)

from .cards import CardsLike, cards_mask, cards_text, read_cards
from .games import Game, game_name, game_type
from .progress import Progress
from .ranges import RangeLike, as_range

Mode: TypeAlias = Literal["per_combo", "aggregate"]
"""How range against range reports: "per_combo" (a line per combo and the
aggregate) or "aggregate" (the aggregate alone, which can be sampled).

Examples:
    >>> result = ruvok.range_equity("QQ+", "AKs", board="Js8s2c", mode="aggregate")
    >>> result.hero, round(result.hero_equity, 4)
    ((), 0.7517)
"""

_MODES = {"per_combo": RangeEquityMode.PerCombo, "aggregate": RangeEquityMode.AggregateOnly}
_INT32_MAX = 2**31 - 1
_UINT64_MAX = 2**64 - 1


@dataclass(frozen=True)
class PlayerEquity:
    """One player's share: ``equity`` (average pot share, split pots shared),
    ``win_rate`` (sole wins) and the Monte Carlo ``std_error`` of equity (0 when exact).

    Examples:
        >>> ruvok.equity(["AsKs", "QhQd"], board="Js8s2c").players[1]
        PlayerEquity(hand='QhQd', equity=0.4555555555555556, win_rate=0.4555555555555556, std_error=0.0)
    """

    hand: str
    equity: float
    win_rate: float
    std_error: float

    def to_dict(self) -> dict[str, object]:
        return {"hand": self.hand, "equity": self.equity, "win_rate": self.win_rate, "std_error": self.std_error}


@dataclass(frozen=True)
class EquityResult:
    """Equity of every player in seat order, the chop rate and how many boards were counted.

    Examples:
        >>> result = ruvok.equity(["AsKs", "QhQd"], board="Js8s2c")
        >>> result.exact, result.trials, round(result.chop_rate, 4)
        (True, 990, 0.0)
    """

    players: tuple[PlayerEquity, ...]
    board: str
    game: Literal["holdem", "plo"]
    chop_rate: float
    trials: int
    exact: bool

    def to_dict(self) -> dict[str, object]:
        return {
            "players": [player.to_dict() for player in self.players],
            "board": self.board,
            "game": self.game,
            "chop_rate": self.chop_rate,
            "trials": self.trials,
            "exact": self.exact,
        }


@dataclass(frozen=True)
class ComboEquity:
    """One combo's equity against the whole opposing range.

    Examples:
        >>> ruvok.range_equity("AA", "KK", board="Js8s2c").hero[0]
        ComboEquity(cards='AdAc', equity=0.8939393939393939, weight=1.0)
    """

    cards: str
    equity: float
    weight: float

    def to_dict(self) -> dict[str, object]:
        return {"cards": self.cards, "equity": self.equity, "weight": self.weight}


@dataclass(frozen=True)
class RangeEquityResult:
    """Range against range: aggregate equities, their standard error (sampled
    aggregate runs only) and, in per-combo mode, one line per combo.

    Examples:
        >>> result = ruvok.range_equity("QQ+, AKs", "TT+, AQs+", board="Js8s2c")
        >>> round(result.hero_equity, 4), len(result.hero)
        (0.5467, 22)
    """

    hero_equity: float
    villain_equity: float
    std_error: float
    trials: int
    exact: bool
    hero: tuple[ComboEquity, ...]
    villain: tuple[ComboEquity, ...]

    def __repr__(self) -> str:
        return (
            f"RangeEquityResult(hero_equity={self.hero_equity!r}, villain_equity={self.villain_equity!r}, "
            f"std_error={self.std_error!r}, trials={self.trials}, exact={self.exact}, "
            f"hero=<{len(self.hero)} combos>, villain=<{len(self.villain)} combos>)"
        )

    def to_dict(self) -> dict[str, object]:
        return {
            "hero_equity": self.hero_equity,
            "villain_equity": self.villain_equity,
            "std_error": self.std_error,
            "trials": self.trials,
            "exact": self.exact,
            "hero": [line.to_dict() for line in self.hero],
            "villain": [line.to_dict() for line in self.villain],
        }


def simulation_options(trials: int | None = None, seed: int | None = None, threads: int = 0) -> SimulationOptions:
    """Exact enumeration when ``trials`` is None, else that many Monte Carlo
    trials, from ``seed`` when given (reproducible on any thread count).

    Examples:
        >>> options = ruvok.simulation_options(100_000, seed=42)
        >>> options.iterations, options.seed
        (100000, 42)
    """
    if trials is None:
        if seed is not None:
            raise ValueError("seed needs trials: exact enumeration draws nothing")
        options = SimulationOptions.exact()
    else:
        _check_int("trials", trials, 1, _INT32_MAX)
        if seed is None:
            options = SimulationOptions.mc_random(trials)
        else:
            _check_int("seed", seed, 0, _UINT64_MAX)
            options = SimulationOptions.mc_seeded(trials, seed)
    _check_int("threads", threads, -_INT32_MAX - 1, _INT32_MAX)
    options.threads = threads
    return options


def equity(
    hands: Sequence[CardsLike],
    board: CardsLike = "",
    *,
    trials: int | None = None,
    seed: int | None = None,
    threads: int = 0,
    game: Game = "holdem",
    progress: Progress | None = None,
    target_std_error: float | None = None,
) -> EquityResult:
    """Equity of fixed hands on a board of 0 or 3 to 5 cards: exact when
    ``trials`` is None, else Monte Carlo (``threads`` 0 picks automatically).
    ``target_std_error`` ends a Monte Carlo run at the first whole chunk of
    65536 trials at which every player's standard error is at or below it
    (``trials`` is then the most); ``progress`` as in ``ruvok.progress``.
    Ctrl-C interrupts a long call with ``KeyboardInterrupt``.

    Examples:
        >>> result = ruvok.equity(["AsKs", "QhQd"], board="Js8s2c")
        >>> [round(player.equity, 4) for player in result.players]
        [0.5444, 0.4556]
    """
    kind = game_type(game)
    options = simulation_options(trials, seed, threads)
    holes = [read_cards(hand) for hand in hands]
    board_mask, board_text = read_cards(board)
    result = calculate_equity(
        [mask for mask, _ in holes],
        board_mask,
        options,
        game=kind,
        progress=progress,
        target_std_error=_target(target_std_error),
    )
    return equity_result([text for _, text in holes], board_text, kind, result)


def equity_result(
    hands: Sequence[str], board: str, kind: GameType, result: simulation.EquityResult
) -> EquityResult:
    """The package's result of an engine result for ``hands`` (their text) on ``board``."""
    return EquityResult(
        players=tuple(
            PlayerEquity(text, player.equity, player.winrate, player.std_error)
            for text, player in zip(hands, result.players, strict=True)
        ),
        board=board,
        game=game_name(kind),
        chop_rate=result.chop_rate,
        trials=result.trials,
        exact=result.exact,
    )


def range_equity(
    hero: RangeLike,
    villain: RangeLike,
    board: CardsLike = "",
    *,
    mode: Mode = "per_combo",
    trials: int | None = None,
    seed: int | None = None,
    threads: int = 0,
    game: Game = "holdem",
    progress: Progress | None = None,
    target_std_error: float | None = None,
) -> RangeEquityResult:
    """Hero range against villain range (text in ``game``'s notation or ``Range``
    objects). "per_combo" reports every combo; "aggregate" with ``trials`` samples
    (hand, hand, board) triples by weight and scales to wide PLO ranges, and
    may stop at ``target_std_error`` as ``equity`` does. ``progress`` as in
    ``ruvok.progress``; Ctrl-C interrupts a long call with ``KeyboardInterrupt``.

    Examples:
        >>> round(ruvok.range_equity("QQ+, AKs", "TT+, AQs+", board="Js8s2c").hero_equity, 4)
        0.5467
    """
    if mode not in _MODES:
        raise ValueError(f"mode must be 'per_combo' or 'aggregate', got {mode!r}")
    options = simulation_options(trials, seed, threads)
    hero_range, villain_range = as_range(hero, game), as_range(villain, game)
    result = calculate_range_equity(
        hero_range.raw,
        villain_range.raw,
        cards_mask(board),
        options,
        _MODES[mode],
        progress=progress,
        target_std_error=_target(target_std_error),
    )
    return range_equity_result(result)


def range_equity_result(result: simulation.RangeEquityResult) -> RangeEquityResult:
    """The package's result of an engine range-equity result."""
    return RangeEquityResult(
        hero_equity=result.hero_aggregate_equity,
        villain_equity=result.villain_aggregate_equity,
        std_error=result.aggregate_std_error,
        trials=result.trials,
        exact=result.exact,
        hero=tuple(ComboEquity(cards_text(line.combo_mask), line.equity, line.weight) for line in result.hero),
        villain=tuple(ComboEquity(cards_text(line.combo_mask), line.equity, line.weight) for line in result.villain),
    )


def _target(target_std_error: float | None) -> float | None:
    if target_std_error is None:
        return None
    if isinstance(target_std_error, bool) or not isinstance(target_std_error, (int, float)):
        raise TypeError(f"target_std_error must be a number, not {target_std_error!r}")
    if not target_std_error > 0:
        raise ValueError(f"target_std_error must be > 0, got {target_std_error}")
    return float(target_std_error)


def _check_int(name: str, value: int, low: int, high: int) -> None:
    if isinstance(value, bool) or not isinstance(value, int):
        raise TypeError(f"{name} must be an int, not {value!r}")
    if not low <= value <= high:
        raise ValueError(f"{name} must be between {low} and {high}, got {value}")

