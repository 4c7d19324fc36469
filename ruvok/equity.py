"""Equity of fixed hands and of range against range, exact or seeded Monte Carlo."""

from __future__ import annotations

from collections.abc import Sequence
from dataclasses import dataclass
from typing import TYPE_CHECKING, ClassVar, Literal, NamedTuple, TypeAlias

from _ruvok import simulation
from _ruvok.simulation import (
    GameType,
    RangeEquityMode,
    SimulationOptions,
    calculate_equity,
    calculate_range_equity,
    equity_figures,
)
from _ruvok.utils import try_cards_texts_to_masks

from .cards import CardsLike, printed_text, read_cards
from .checks import INT32_MAX, check_board, check_dead, check_hands, check_int, check_ranges, hand_list
from .displays.markup import number, percent
from .displays.range_views import range_equity_figure, range_equity_html
from .displays.seats import Seat, seats_figure, seats_html
from .distribution import EquityDistribution, Side, equity_distribution
from .games import Game, game_name, game_type
from .progress import Progress, check_progress
from .ranges import RangeLike, as_range
from .records import BoardResult

if TYPE_CHECKING:
    from matplotlib.figure import Figure

Mode: TypeAlias = Literal["per_combo", "aggregate"]
"""How range against range reports: "per_combo" (a line per combo and the
aggregate) or "aggregate" (the aggregate alone, which can be sampled).

Examples:
    >>> result = ruvok.range_equity("QQ+", "AKs", board="Js8s2c", mode="aggregate")
    >>> result.hero, round(result.hero_equity, 4)
    ((), 0.7517)
"""

#: One player's (equity, win rate, std error), and a whole result as the engine gives it.
PlayerFigures: TypeAlias = tuple[float, float, float]
EquityFigures: TypeAlias = tuple[tuple[PlayerFigures, ...], float, int, bool]

_MODES = {"per_combo": RangeEquityMode.PerCombo, "aggregate": RangeEquityMode.AggregateOnly}
# Exact enumeration on automatic threads, the default question: made once, never changed.
_EXACT = SimulationOptions.exact()
_UINT64_MAX = 2**64 - 1


class PlayerEquity(NamedTuple):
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


class EquityResult(BoardResult):
    """Equity of every player in seat order, the chop rate and how many boards
    were counted. A result of ``equity`` keeps the engine's figures and builds
    the players' lines when first read.

    Examples:
        >>> result = ruvok.equity(["AsKs", "QhQd"], board="Js8s2c")
        >>> result.exact, result.trials, round(result.chop_rate, 4)
        (True, 990, 0.0)
    """

    __slots__ = ("_players", "_hands", "_figures", "_chop_rate", "_trials", "_exact")
    _fields: ClassVar[tuple[str, ...]] = ("players", "board", "game", "chop_rate", "trials", "exact")
    # What a trial counts and what names a seat, in the HTML view.
    _counted: ClassVar[str] = "boards"
    _name_heading: ClassVar[str] = "hand"

    def __init__(
        self,
        players: Sequence[PlayerEquity],
        board: str,
        game: Literal["holdem", "plo"],
        chop_rate: float,
        trials: int,
        exact: bool,
    ):
        self._players: tuple[PlayerEquity, ...] | None = tuple(players)
        self._hands: Sequence[str] = ()
        self._figures: tuple[PlayerFigures, ...] = ()
        self._board = board
        self._game = game
        self._chop_rate = chop_rate
        self._trials = trials
        self._exact = exact

    @classmethod
    def _of_figures(
        cls, hands: Sequence[str], board: str, game: Literal["holdem", "plo"], figures: EquityFigures
    ) -> EquityResult:
        """The result of ``hands`` and ``board`` (card text the engine reads) from
        the engine's plain figures, one (equity, win rate, std error) a player."""
        result = cls.__new__(cls)
        result._figures, result._chop_rate, result._trials, result._exact = figures
        result._players = None
        result._hands = tuple(hands)
        result._board = board
        result._game = game
        return result

    @property
    def players(self) -> tuple[PlayerEquity, ...]:
        if self._players is None:
            self._players = tuple(
                [
                    PlayerEquity(printed_text(hand), *figures)
                    for hand, figures in zip(self._hands, self._figures, strict=True)
                ]
            )
        return self._players

    @property
    def chop_rate(self) -> float:
        return self._chop_rate

    @property
    def trials(self) -> int:
        return self._trials

    @property
    def exact(self) -> bool:
        return self._exact

    def to_dict(self) -> dict[str, object]:
        return {
            "players": [player.to_dict() for player in self.players],
            "board": self.board,
            "game": self.game,
            "chop_rate": self.chop_rate,
            "trials": self.trials,
            "exact": self.exact,
        }

    def _repr_html_(self) -> str:
        return seats_html(self._title(), self._seats(), self._html_figures(), self._name_heading)

    def _html_figures(self) -> list[tuple[str, str]]:
        return [
            ("game", "PLO" if self.game == "plo" else "Hold'em"),
            (self._counted, f"exact over {self.trials:,}" if self.exact else f"{self.trials:,} trials (Monte Carlo)"),
            ("split pots", percent(self.chop_rate)),
        ]

    def plot(self) -> Figure:
        """A bar a seat, its wins and its share of split pots (a matplotlib
        figure; needs the ``plot`` extra).

        Examples:
            >>> figure = ruvok.equity(["AsKs", "QhQd"], board="Js8s2c").plot()
            >>> [text.get_text() for text in figure.axes[0].get_yticklabels()]
            ['1: AsKs', '2: QhQd']
        """
        return seats_figure(self._title(), self._seats())

    def _title(self) -> str:
        return f"Equity on {self.board}" if self.board else "Equity before the flop"

    def _seats(self) -> list[Seat]:
        return [Seat(player.hand, player.equity, player.win_rate, player.std_error) for player in self.players]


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
    """Range against range: aggregate equities, their standard error (0 when
    exact, None for per-combo Monte Carlo, which does not measure it) and, in
    per-combo mode, one line per combo.

    Examples:
        >>> result = ruvok.range_equity("QQ+, AKs", "TT+, AQs+", board="Js8s2c")
        >>> round(result.hero_equity, 4), len(result.hero)
        (0.5467, 22)
    """

    hero_equity: float
    villain_equity: float
    std_error: float | None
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

    def distribution(self, *, bins: int = 10, side: Side = "hero") -> EquityDistribution:
        """How the equities of one side's combos spread, weights counted: the
        sorted curve and a histogram of ``bins`` equal bins over 0 to 1.
        Needs per-combo figures: a result of mode="aggregate" is a ValueError.

        Examples:
            >>> distribution = ruvok.range_equity("QQ+, AKs", "TT+, AQs+", board="Js8s2c").distribution()
            >>> round(distribution.shares[0], 4), distribution.shares[-1], sum(distribution.counts)
            (0.0455, 1.0, 22.0)
        """
        if side not in ("hero", "villain"):
            raise ValueError(f"side must be 'hero' or 'villain', got {side!r}")
        return equity_distribution(side, self._lines(side), bins)

    def _repr_html_(self) -> str:
        figures = [
            ("hero equity", percent(self.hero_equity)),
            ("villain equity", percent(self.villain_equity)),
            ("boards", f"exact over {self.trials:,}" if self.exact else f"{self.trials:,} trials (Monte Carlo)"),
        ]
        if self.std_error:
            figures.append(("std error", percent(self.std_error, 2)))
        if self.hero:
            figures.append(
                ("hero combos", f"{len(self.hero):,} (weight {number(sum(line.weight for line in self.hero))})")
            )
            figures.append(("villain combos", f"{len(self.villain):,}"))
        return range_equity_html("Range against range", self._lines("hero"), figures)

    def plot(self) -> Figure:
        """The hero's grid of starting-hand classes coloured by equity (for PLO,
        bars of its heaviest patterns), a matplotlib figure; needs per-combo
        figures and the ``plot`` extra.

        Examples:
            >>> figure = ruvok.range_equity("QQ+, AKs", "TT+, AQs+", board="Js8s2c").plot()
            >>> figure.axes[0].get_title()
            "Hero's equity"
        """
        return range_equity_figure("Hero's equity", self._lines("hero"))

    def _lines(self, side: Side) -> list[tuple[str, float, float]]:
        return [(line.cards, line.weight, line.equity) for line in (self.hero if side == "hero" else self.villain)]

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
        check_int("trials", trials, 1, INT32_MAX)
        if seed is None:
            options = SimulationOptions.mc_random(trials)
        else:
            check_int("seed", seed, 0, _UINT64_MAX)
            options = SimulationOptions.mc_seeded(trials, seed)
    check_int("threads", threads, -INT32_MAX - 1, INT32_MAX)
    options.threads = threads
    return options


def equity(
    hands: Sequence[CardsLike | RangeLike],
    board: CardsLike = "",
    *,
    trials: int | None = None,
    seed: int | None = None,
    threads: int = 0,
    game: Game = "holdem",
    progress: Progress | None = None,
    target_std_error: float | None = None,
    dead: CardsLike = "",
) -> EquityResult:
    """Equity of fixed hands on a board of 0 or 3 to 5 cards: exact when
    ``trials`` is None, else Monte Carlo (``threads`` 0 picks automatically).
    A seat may also be a range: range text ("QQ+, AKs", "random", "20%") or a
    ``Range``; text that is exactly one hand of the game is that hand. With
    any range seat the answer is a ``MultiwayEquityResult``, each seat named
    as given.
    ``dead`` cards (as the board is written) are out of the deck: no board
    draws them, and none may be on the board or in a hand.
    ``target_std_error`` ends a Monte Carlo run at the first whole chunk of
    65536 trials at which every player's standard error is at or below it
    (``trials`` is then the most); ``progress`` as in ``ruvok.progress``.
    Ctrl-C interrupts a long call with ``KeyboardInterrupt``.

    Examples:
        >>> result = ruvok.equity(["AsKs", "QhQd"], board="Js8s2c")
        >>> [round(player.equity, 4) for player in result.players]
        [0.5444, 0.4556]
    """
    # The default question about two or more Hold'em hands as plain text is
    # read in one call and answered as plain figures; anything else, or what
    # the engine refuses, is read again below, to be explained.
    if (
        type(hands) is list
        and len(hands) >= 2
        and game == "holdem"
        and trials is None
        and seed is None
        and threads == 0
        and progress is None
        and target_std_error is None
        and type(dead) is str
        and not dead
    ):
        masks = try_cards_texts_to_masks([*hands, board])
        if masks is not None:
            board_mask = masks.pop()
            try:
                figures = equity_figures(masks, board_mask, _EXACT)
            except (RuntimeError, ValueError):
                figures = None
            if figures is not None:
                return EquityResult._of_figures(hands, board, "holdem", figures)  # type: ignore[arg-type]  # all text
    kind = game_type(game)
    options = simulation_options(trials, seed, threads)
    if target_std_error is not None and trials is None:
        raise ValueError("target_std_error needs trials: pass trials=N (and seed=S for a reproducible run)")
    check_progress(progress)
    seats = hand_list(hands)
    # The multiway module builds on this one's results, so it is imported here.
    from .multiway import holds_a_range, multiway_equity

    if holds_a_range(seats, kind):
        return multiway_equity(
            seats, board, options, kind, progress=progress, target_std_error=_target(target_std_error), dead=dead
        )
    holes = [read_cards(hand) for hand in seats]  # type: ignore[arg-type]  # no seat is a range
    board_mask, board_text = read_cards(board)
    check_hands(holes, (board_mask, board_text), kind)
    dead_mask, dead_text = read_cards(dead)
    check_dead((dead_mask, dead_text), (board_mask, board_text), holes)
    masks = [mask for mask, _ in holes]
    result = calculate_equity(
        masks,
        board_mask,
        options,
        game=kind,
        progress=progress,
        target_std_error=_target(target_std_error),
        dead=dead_mask,
    )
    return equity_result([text for _, text in holes], board_text, kind, result)


def equity_result(hands: Sequence[str], board: str, kind: GameType, result: simulation.EquityResult) -> EquityResult:
    """The package's result of an engine result for ``hands`` (their text) on ``board``."""
    figures = tuple([(player.equity, player.winrate, player.std_error) for player in result.players])
    return EquityResult._of_figures(
        hands, board, game_name(kind), (figures, result.chop_rate, result.trials, result.exact)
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
    dead: CardsLike = "",
) -> RangeEquityResult:
    """Hero range against villain range (text in ``game``'s notation or ``Range``
    objects). "per_combo" reports every combo; "aggregate" with ``trials`` samples
    (hand, hand, board) triples by weight and scales to wide PLO ranges, and
    may stop at ``target_std_error`` as ``equity`` does. ``dead`` cards are
    out of the deck: combos holding one are left out, as those the board
    blocks are, and no board draws them. ``progress`` as in
    ``ruvok.progress``; Ctrl-C interrupts a long call with ``KeyboardInterrupt``.

    Examples:
        >>> round(ruvok.range_equity("QQ+, AKs", "TT+, AQs+", board="Js8s2c").hero_equity, 4)
        0.5467
    """
    if mode not in _MODES:
        raise ValueError(f"mode must be 'per_combo' or 'aggregate', got {mode!r}")
    if target_std_error is not None and (mode != "aggregate" or trials is None):
        raise ValueError('target_std_error needs mode="aggregate" and trials=..., the sampled run that has an error')
    options = simulation_options(trials, seed, threads)
    check_progress(progress)
    hero_range, villain_range = as_range(hero, game), as_range(villain, game)
    # Exact questions of any size are answered: the engine evaluates the
    # boards a block at a time, so the old memory limit does not apply.
    board_mask, board_text = read_cards(board)
    check_board(board_mask, board_text)
    dead_cards = read_cards(dead)
    check_dead(dead_cards, (board_mask, board_text))
    check_ranges(hero_range, villain_range, board_mask, board_text, dead_cards)
    result = calculate_range_equity(
        hero_range.raw,
        villain_range.raw,
        board_mask,
        options,
        _MODES[mode],
        progress=progress,
        target_std_error=_target(target_std_error),
        any_size=True,
        dead=dead_cards[0],
    )
    return range_equity_result(result, per_combo=mode == "per_combo")


def range_equity_result(result: simulation.RangeEquityResult, *, per_combo: bool) -> RangeEquityResult:
    """The package's result of an engine range-equity result; ``per_combo`` Monte
    Carlo runs measure no standard error, so theirs is None."""
    # Every line's text comes in one call, so a long answer costs no more calls than a short one.
    hero, villain = result.combo_lines()
    return RangeEquityResult(
        hero_equity=result.hero_aggregate_equity,
        villain_equity=result.villain_aggregate_equity,
        std_error=None if per_combo and not result.exact else result.aggregate_std_error,
        trials=result.trials,
        exact=result.exact,
        hero=tuple([ComboEquity(*line) for line in hero]),
        villain=tuple([ComboEquity(*line) for line in villain]),
    )


def _target(target_std_error: float | None) -> float | None:
    if target_std_error is None:
        return None
    if isinstance(target_std_error, bool) or not isinstance(target_std_error, (int, float)):
        raise TypeError(f"target_std_error must be a number, not {target_std_error!r}")
    if not target_std_error > 0:
        raise ValueError(f"target_std_error must be > 0, got {target_std_error}")
    return float(target_std_error)
