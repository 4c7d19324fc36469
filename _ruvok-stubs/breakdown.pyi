"""
Range breakdown: made hands and draws of a range on a board
"""
from __future__ import annotations
import _ruvok.range
import typing
__all__: list[str] = ['board_classes', 'range_breakdown']
def board_classes(board_size: typing.SupportsInt | typing.SupportsIndex) -> list[tuple[str, str]]:
    """
    The classes a board of board_size cards is broken into, in order, as (name, 'made' or 'draw'): every class on the flop, all but the backdoor flush draw on the turn, made hands on the river.
    """
def range_breakdown(range: _ruvok.range.Range, board_mask: typing.SupportsInt | typing.SupportsIndex, *, dead: typing.SupportsInt | typing.SupportsIndex = 0) -> tuple[int, float, list[float]]:
    """
    (combos left, their weight, the weight in each class of board_classes) of the range on the board, combos holding a board or dead card left out.
    """
