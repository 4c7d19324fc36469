"""Checks of a question before it reaches the engine, so that each mistake is
one ValueError in the caller's terms (which hand, which card, how many)."""

from __future__ import annotations

from collections.abc import Iterable, Sequence

from _ruvok.card import Card
from _ruvok.simulation import GameType, hole_card_count, max_players

from .cards import CardsLike, cards_text
from .games import game_label

#: Hole cards of a hand and most players at a table, by game, as the engine sets them.
HOLE_CARDS = {kind: hole_card_count(kind) for kind in GameType.__members__.values()}
MAX_PLAYERS = {kind: max_players(kind) for kind in GameType.__members__.values()}

_BOARD_SIZES = (0, 3, 4, 5)
_DECK = 52


def hand_list(hands: Iterable[CardsLike]) -> list[CardsLike]:
    """``hands`` as a list; TypeError for a lone hand, whose text is iterable
    too but one player, not one per character."""
    if type(hands) is list:
        return hands
    if isinstance(hands, (str, int, Card)) or not isinstance(hands, Iterable):
        raise TypeError(f"hands must be a list of hands, such as ['AsKs', 'QhQd'], not {hands!r}")
    return list(hands)


def check_board(mask: int, text: str, sizes: Sequence[int] = _BOARD_SIZES) -> None:
    """ValueError unless the board holds one of ``sizes`` cards."""
    count = mask.bit_count()
    if count not in sizes:
        allowed = ", ".join(str(size) for size in sizes[:-1]) + f" or {sizes[-1]}"
        raise ValueError(f"board {text!r} has {count} cards; a board has {allowed}")


def check_hands(
    holes: Sequence[tuple[int, str]],
    board: tuple[int, str],
    kind: GameType,
    *,
    board_sizes: Sequence[int] = _BOARD_SIZES,
) -> None:
    """ValueError for a question the engine cannot answer: fewer than 2 hands or
    more than the game seats, a hand of the wrong size, a card held twice, a
    board of the wrong size or too few cards left to complete it."""
    players = len(holes)
    board_mask, board_text = board
    needed = HOLE_CARDS[kind]
    # The common, valid question is accepted without building any message.
    seen = board_mask
    for mask, _ in holes:
        if mask & seen or mask.bit_count() != needed:
            break
        seen |= mask
    else:
        if (
            2 <= players <= MAX_PLAYERS[kind]
            and board_mask.bit_count() in board_sizes
            and _DECK - seen.bit_count() >= 5 - board_mask.bit_count()
        ):
            return
    if players < 2:
        raise ValueError(f"a question needs at least 2 hands, got {players}")
    if players > MAX_PLAYERS[kind]:
        raise ValueError(f"{game_label(kind)} seats at most {MAX_PLAYERS[kind]} hands, got {players}")
    check_board(board_mask, board_text, board_sizes)
    for seat, (mask, text) in enumerate(holes, 1):
        if mask.bit_count() != needed:
            raise ValueError(
                f"hand {seat} ({text!r}) has {mask.bit_count()} cards; a {game_label(kind)} hand has {needed}"
            )
    owners: list[tuple[int, str]] = [(board_mask, f"the board ({board_text!r})")] if board_mask else []
    for seat, (mask, text) in enumerate(holes, 1):
        for owner_mask, owner in owners:
            if shared := mask & owner_mask:
                raise ValueError(f"card {_first_card(shared)} is in both {owner} and hand {seat} ({text!r})")
        owners.append((mask, f"hand {seat} ({text!r})"))
    used = board_mask.bit_count() + players * needed
    to_come = 5 - board_mask.bit_count()
    if _DECK - used < to_come:
        raise ValueError(
            f"no board left to deal: {players} hands and the board hold {used} cards, "
            f"leaving {_DECK - used} for the {to_come} board cards to come"
        )


def _first_card(mask: int) -> str:
    return cards_text(mask & -mask)
