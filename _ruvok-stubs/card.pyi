"""
Card primitives
"""
from __future__ import annotations
import typing
__all__: list[str] = ['Card']
class Card:
    """
    A playing card: rank 2 to 14 (ace) and suit 'c', 'd', 'h' or 's'.
    
    Examples:
        >>> card = Card.from_string("As")
        >>> card.rank, card.suit, str(card)
        (14, 's', 'As')
    """
    @staticmethod
    def from_id(arg0: typing.SupportsInt | typing.SupportsIndex) -> Card:
        ...
    @staticmethod
    def from_string(arg0: str) -> Card:
        ...
    def __eq__(self, arg0: Card) -> bool:
        ...
    def __hash__(self) -> int:
        ...
    @typing.overload
    def __init__(self, rank: typing.SupportsInt | typing.SupportsIndex, suit: str) -> None:
        ...
    @typing.overload
    def __init__(self, text: str) -> None:
        ...
    def __lt__(self, arg0: Card) -> bool:
        ...
    def __reduce__(self) -> tuple[type, tuple[int, str]]:
        ...
    def __repr__(self) -> str:
        ...
    def __str__(self) -> str:
        ...
    def to_string(self) -> str:
        ...
    @property
    def id(self) -> int:
        ...
    @property
    def rank(self) -> int:
        ...
    @property
    def suit(self) -> str:
        ...
