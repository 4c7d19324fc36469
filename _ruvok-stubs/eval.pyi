"""
Hand evaluation
"""
from __future__ import annotations
import _ruvok.card
import _ruvok.simulation
import collections.abc
import numpy
import numpy.typing
import typing
__all__: list[str] = ['HandCategory', 'HandValue', 'describe_hand', 'evaluate_cards', 'evaluate_hand', 'evaluate_hand_packed', 'evaluate_mask', 'evaluate_mask_packed', 'evaluate_masks', 'evaluate_text_packed', 'judge', 'judge_texts', 'unpack_hand_value']
class HandCategory:
    """
    The kind of a five-card hand, from HighCard up to StraightFlush.
    
    Examples:
        >>> HandCategory.Flush.name, int(HandCategory.Flush)
        ('Flush', 6)
    
    
    Members:
    
      HighCard
    
      OnePair
    
      TwoPair
    
      ThreeOfAKind
    
      Straight
    
      Flush
    
      FullHouse
    
      FourOfAKind
    
      StraightFlush
    """
    Flush: typing.ClassVar[HandCategory]
    FourOfAKind: typing.ClassVar[HandCategory]
    FullHouse: typing.ClassVar[HandCategory]
    HighCard: typing.ClassVar[HandCategory]
    OnePair: typing.ClassVar[HandCategory]
    Straight: typing.ClassVar[HandCategory]
    StraightFlush: typing.ClassVar[HandCategory]
    ThreeOfAKind: typing.ClassVar[HandCategory]
    TwoPair: typing.ClassVar[HandCategory]
    __members__: typing.ClassVar[dict[str, HandCategory]]
    @typing.overload
    def __eq__(self, other: HandCategory) -> bool:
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
    def __ne__(self, other: HandCategory) -> bool:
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
class HandValue:
    def __reduce__(self) -> tuple:
        """
        What pickle and copy rebuild the object from: its class and its state, where the class has __getstate__ and __setstate__; TypeError where it cannot be pickled.
        """
    def __repr__(self) -> str:
        ...
    @property
    def category(self) -> HandCategory:
        ...
    @property
    def kickers(self) -> list[int]:
        ...
def describe_hand(value: HandValue) -> str:
    ...
def evaluate_cards(cards: collections.abc.Sequence[_ruvok.card.Card]) -> HandValue:
    ...
def evaluate_hand(board_mask: typing.SupportsInt | typing.SupportsIndex, hole_mask: typing.SupportsInt | typing.SupportsIndex, game: _ruvok.simulation.GameType = _ruvok.simulation.GameType.Holdem) -> HandValue:
    ...
def evaluate_hand_packed(board_mask: typing.SupportsInt | typing.SupportsIndex, hole_mask: typing.SupportsInt | typing.SupportsIndex, game: _ruvok.simulation.GameType = _ruvok.simulation.GameType.Holdem) -> int:
    ...
def evaluate_mask(card_mask: typing.SupportsInt | typing.SupportsIndex) -> HandValue:
    ...
def evaluate_mask_packed(card_mask: typing.SupportsInt | typing.SupportsIndex) -> int:
    ...
def evaluate_masks(masks: collections.abc.Buffer, threads: typing.SupportsInt | typing.SupportsIndex = 1) -> numpy.typing.NDArray[numpy.uint32]:
    ...
def evaluate_text_packed(text: typing.Any) -> int | None:
    ...
def judge(player_hole_masks: collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex], board_mask: typing.SupportsInt | typing.SupportsIndex, game: _ruvok.simulation.GameType = _ruvok.simulation.GameType.Holdem) -> list[int]:
    ...
def judge_texts(hand_texts: list[typing.Any], board_text: typing.Any, game: _ruvok.simulation.GameType = _ruvok.simulation.GameType.Holdem) -> list[int] | None:
    ...
def unpack_hand_value(value: typing.SupportsInt | typing.SupportsIndex) -> HandValue:
    ...
