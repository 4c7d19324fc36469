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

_MODES = {"per_combo": RangeEquityMode.PerCombo, "aggregate": RangeEquityMode.AggregateOnly}
_INT32_MAX = 2**31 - 1
_UINT64_MAX = 2**64 - 1


@dataclass(frozen=True)
class PlayerEquity:
    """One player's share: ``equity`` (average pot share, split pots shared),
    ``win_rate`` (sole wins) and the Monte Carlo ``std_error`` of equity (0 when exact)."""

    hand: str
    equity: float
    win_rate: float
    std_error: float

    def to_dict(self) -> dict[str, object]:
        return {"hand": self.hand, "equity": self.equity, "win_rate": self.win_rate, "std_error": self.std_error}


@dataclass(frozen=True)
class EquityResult:
    """Equity of every player in seat order, the chop rate and how many boards were counted."""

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
    """One combo's equity against the whole opposing range."""

    cards: str
    equity: float
    weight: float

    def to_dict(self) -> dict[str, object]:
        return {"cards": self.cards, "equity": self.equity, "weight": self.weight}


@dataclass(frozen=True)
class RangeEquityResult:
    """Range against range: aggregate equities, their standard error (sampled
    aggregate runs only) and, in per-combo mode, one line per combo."""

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
    trials, from ``seed`` when given (reproducible on any thread count)."""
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
    Ctrl-C interrupts a long call with ``KeyboardInterrupt``."""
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
    ``ruvok.progress``; Ctrl-C interrupts a long call with ``KeyboardInterrupt``."""
    if mode not in _MODES:
        raise ValueError(f"mode must be 'per_combo' or 'aggregate', got {mode!r}")
    if target_std_error is not None and (mode != "aggregate" or trials is None):
        raise ValueError('target_std_error needs mode="aggregate" and trials=..., the sampled run that has an error')
    options = simulation_options(trials, seed, threads)
    hero_range, villain_range = as_range(hero, game), as_range(villain, game)
    # Exact questions of any size are answered: the engine evaluates the
    # boards a block at a time, so the old memory limit does not apply.
    result = calculate_range_equity(
        hero_range.raw,
        villain_range.raw,
        cards_mask(board),
        options,
        _MODES[mode],
        progress=progress,
        target_std_error=_target(target_std_error),
        any_size=True,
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

