"""
Mask utilities
"""
from __future__ import annotations
import _ruvok.card
import collections.abc
import typing
__all__: list[str] = ['card_to_mask', 'cards_to_mask', 'mask_to_cards', 'mask_to_ids', 'try_cards_text_to_mask', 'try_cards_texts_to_masks']
def card_to_mask(card: _ruvok.card.Card) -> int:
    ...
def cards_to_mask(cards: collections.abc.Sequence[_ruvok.card.Card]) -> int:
    ...
def mask_to_cards(mask: typing.SupportsInt | typing.SupportsIndex) -> list[_ruvok.card.Card]:
    ...
def mask_to_ids(mask: typing.SupportsInt | typing.SupportsIndex) -> list[int]:
    ...
def try_cards_text_to_mask(text: str) -> int | None:
    ...
def try_cards_texts_to_masks(texts: list[typing.Any]) -> list[int] | None:
    ...
