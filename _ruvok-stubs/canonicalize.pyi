"""
Suit canonicalization
"""
from __future__ import annotations
import _ruvok.card
import _ruvok.range
import collections.abc
import numpy
import numpy.typing
import typing
__all__: list[str] = ['canonicalize_board', 'canonicalize_board_mask', 'canonicalize_hand', 'canonicalize_hand_mask', 'canonicalize_hero_and_board', 'canonicalize_hero_and_board_masks', 'flop_classes', 'generate_canonical_situations', 'generate_canonical_situations_array']
def canonicalize_board(board: collections.abc.Sequence[_ruvok.card.Card]) -> list[_ruvok.card.Card]:
    ...
def canonicalize_board_mask(board_mask: typing.SupportsInt | typing.SupportsIndex) -> int:
    ...
def canonicalize_hand(hand: collections.abc.Sequence[_ruvok.card.Card]) -> str:
    ...
def canonicalize_hand_mask(hero_mask: typing.SupportsInt | typing.SupportsIndex) -> str:
    ...
def canonicalize_hero_and_board(hero_hand: collections.abc.Sequence[_ruvok.card.Card], board: collections.abc.Sequence[_ruvok.card.Card]) -> tuple[list[_ruvok.card.Card], list[_ruvok.card.Card]]:
    ...
def canonicalize_hero_and_board_masks(hero_mask: typing.SupportsInt | typing.SupportsIndex, board_mask: typing.SupportsInt | typing.SupportsIndex, *, strict: bool = False) -> tuple[int, int]:
    ...
def flop_classes(hero: _ruvok.range.Range, villain: _ruvok.range.Range, *, dead: typing.SupportsInt | typing.SupportsIndex = 0) -> list[tuple[int, int]]:
    """
    Every flop up to the suit relabellings that leave both ranges as they are, made of swaps of two suits that each do so (those range equity plays by): (least flop mask, flops in the class), ascending. With dead cards (a mask), flops holding one are left out and the relabellings keep the dead cards too.
    """
def generate_canonical_situations(board_size: typing.SupportsInt | typing.SupportsIndex, *, progress: collections.abc.Callable[[int, int], None] | None = None) -> list:
    ...
def generate_canonical_situations_array(board_size: typing.SupportsInt | typing.SupportsIndex, *, progress: collections.abc.Callable[[int, int], None] | None = None) -> numpy.typing.NDArray[numpy.uint64]:
    ...
