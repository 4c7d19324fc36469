"""Cards as text: one parser from every accepted form to a card mask."""

from __future__ import annotations

import re
from collections.abc import Iterable, Iterator
from typing import TypeAlias

from _ruvok.card import Card
from _ruvok.utils import card_to_mask, mask_to_cards, try_cards_text_to_mask

CardsLike: TypeAlias = str | Card | int | Iterable[str | Card]
"""A card, hand or board: text such as "AsKs", "As Ks" or "as,ks", a ``Card``,
a list of texts and cards, or a card mask (bit ``id`` set for each card).

Examples:
    >>> ruvok.cards_text(["As", ruvok.Card.from_string("Ks")])
    'AsKs'
"""

_ALL_CARDS = (1 << 52) - 1
_SEPARATORS = re.compile(r"[\s,]+")
# Rank and suit letters differ, so one byte table prints every card as cards
# print: rank upper case, suit lower case.
_PRINTED_CASE = bytes.maketrans(b"tjqkaCDHS", b"TJQKAcdhs")


def parse_cards(cards: CardsLike) -> list[Card]:
    """The cards in the order given; ValueError naming the bad or repeated card.

    Examples:
        >>> ruvok.parse_cards("As kd")
        [<Card As>, <Card Kd>]
    """
    if isinstance(cards, bool):
        raise TypeError(f"cards must be text, a Card, a list of those or an int mask, not {cards!r}")
    if isinstance(cards, int):
        if not 0 <= cards <= _ALL_CARDS:
            raise ValueError(f"bad card mask {cards}: only bits 0 to 51 may be set")
        return mask_to_cards(cards)
    whole: str | Card | list[str | Card] = cards if isinstance(cards, (str, Card)) else list(cards)
    parsed: list[Card] = []
    seen = 0
    for piece in whole if isinstance(whole, list) else [whole]:
        for card, token in _cards_of_piece(piece, whole):
            bit = card_to_mask(card)
            if seen & bit:
                raise ValueError(f"duplicate card {token!r} in {_shown(whole)}")
            seen |= bit
            parsed.append(card)
    return parsed


def read_cards(cards: CardsLike) -> tuple[int, str]:
    """The mask and compact text of ``cards``, read once (iterators too): text
    and lists keep their order, masks show the highest rank first.

    Examples:
        >>> ruvok.read_cards("As Ks")
        (3377699720527872, 'AsKs')
    """
    # Plain text is read in one call; parse_cards explains what is wrong with the rest.
    if type(cards) is str and (mask := try_cards_text_to_mask(cards)) is not None:
        return mask, printed_text(cards, 2 * mask.bit_count() == len(cards))
    parsed = parse_cards(cards)
    if isinstance(cards, int):
        parsed.sort(key=lambda card: (card.rank, card.suit), reverse=True)
    mask = 0
    for card in parsed:
        mask |= card_to_mask(card)
    return mask, "".join(str(card) for card in parsed)


def printed_text(text: str, compact: bool = False) -> str:
    """Card text that the engine reads (``try_cards_text_to_mask``) as cards
    print, such as "AsKs" for "as ks"; ``compact`` when it has no separators."""
    plain = text if compact else _SEPARATORS.sub("", text)
    return plain.encode("ascii").translate(_PRINTED_CASE).decode("ascii")


def cards_mask(cards: CardsLike) -> int:
    """The card mask of ``cards``, checked as ``parse_cards`` does.

    Examples:
        >>> ruvok.cards_mask("2c") | ruvok.cards_mask("2d") == ruvok.cards_mask("2c2d")
        True
    """
    if type(cards) is str and (mask := try_cards_text_to_mask(cards)) is not None:
        return mask
    return read_cards(cards)[0]


def cards_text(cards: CardsLike) -> str:
    """Compact text of ``cards``, such as "AsKs".

    Examples:
        >>> ruvok.cards_text("as, ks")
        'AsKs'
    """
    return read_cards(cards)[1]


def _cards_of_piece(piece: str | Card, whole: str | Card | list[str | Card]) -> Iterator[tuple[Card, str]]:
    if isinstance(piece, Card):
        if piece.id > 51:
            raise ValueError(f"bad card {piece!r} in {_shown(whole)}: not one of the 52 cards")
        yield piece, str(piece)
        return
    if not isinstance(piece, str):
        raise TypeError(f"cards must be text, a Card, a list of those or an int mask, not {piece!r}")
    for word in _SEPARATORS.split(piece.strip()):
        for start in range(0, len(word), 2):
            token = word[start : start + 2]
            try:
                card = Card.from_string(token)
            except ValueError as error:
                raise ValueError(f"bad card {token!r} in {_shown(whole)}: {error}") from None
            yield card, token


def _shown(cards: str | Card | list[str | Card]) -> str:
    if isinstance(cards, str):
        return repr(cards)
    if isinstance(cards, Card):
        return str(cards)
    return "[" + ", ".join(repr(piece) if isinstance(piece, str) else str(piece) for piece in cards) + "]"
