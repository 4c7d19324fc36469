"""Ruvok: poker hand evaluation, ranges and equity for Hold'em and PLO.

A typed layer over the ``_ruvok`` extension that takes cards as text
("AsKs", "As Ks", "as ks"), ``Card`` objects, lists of those or card masks,
and returns small frozen results with ``to_dict()``::

    >>> import ruvok
    >>> ruvok.evaluate("AsKsJs8s2s")
    HandValue('Flush [14 13 11 8 2]')
    >>> ruvok.equity(["AsKs", "QhQd"], board="Js8s2c").players[0].equity
    0.5444444444444444
"""

from _ruvok import __version__
from _ruvok.card import Card
from _ruvok.eval import HandCategory
from _ruvok.simulation import GameType

from .breakdown import Breakdown, ClassShare, FlopBreakdown, average_breakdown, breakdown, flop_breakdowns
from .canonical import CanonicalForm, Street, canonical, canonical_situations, hand_class
from .cards import CardsLike, cards_mask, cards_text, parse_cards, read_cards
from .distribution import EquityDistribution
from .equity import (
    ComboEquity,
    EquityResult,
    Mode,
    PlayerEquity,
    RangeEquityResult,
    equity,
    range_equity,
    simulation_options,
)
from .flops import FlopEquity, FlopReport, flop_report, write_flop_report
from .games import Game
from .hands import HandValue, Showdown, describe, evaluate, evaluate_many, showdown
from .multiway import MultiwayEquityResult, SeatEquity, SeatLike
from .progress import Progress, progress_bar
from .ranges import Combo, Range, RangeLike

__all__ = [
    "Breakdown",
    "CanonicalForm",
    "Card",
    "CardsLike",
    "ClassShare",
    "Combo",
    "ComboEquity",
    "EquityDistribution",
    "EquityResult",
    "FlopBreakdown",
    "FlopEquity",
    "FlopReport",
    "Game",
    "GameType",
    "HandCategory",
    "HandValue",
    "Mode",
    "MultiwayEquityResult",
    "PlayerEquity",
    "Progress",
    "Range",
    "RangeEquityResult",
    "RangeLike",
    "SeatEquity",
    "SeatLike",
    "Showdown",
    "Street",
    "__version__",
    "average_breakdown",
    "breakdown",
    "canonical",
    "canonical_situations",
    "cards_mask",
    "cards_text",
    "describe",
    "equity",
    "evaluate",
    "evaluate_many",
    "flop_breakdowns",
    "flop_report",
    "hand_class",
    "parse_cards",
    "progress_bar",
    "range_equity",
    "read_cards",
    "showdown",
    "simulation_options",
    "write_flop_report",
]
