"""Checks of a question before it reaches the engine, so that each mistake is
one ValueError in the caller's terms (which hand, which card, how many)."""

from __future__ import annotations

from collections.abc import Iterable, Sequence
from typing import TYPE_CHECKING, TypeVar

from _ruvok.card import Card
from _ruvok.simulation import GameType, hole_card_count, max_players

from .cards import cards_mask, cards_text
from .games import Game, game_label, game_type
from .ranges import Range, combo_masks

if TYPE_CHECKING:
    import numpy as np
    import numpy.typing as npt

#: Hole cards of a hand and most players at a table, by game, as the engine sets them.
HOLE_CARDS = {kind: hole_card_count(kind) for kind in GameType.__members__.values()}
MAX_PLAYERS = {kind: max_players(kind) for kind in GameType.__members__.values()}

INT32_MAX = 2**31 - 1

Seat = TypeVar("Seat")

_BOARD_SIZES = (0, 3, 4, 5)
_DECK = 52
# Heroes checked against every villain at once for a pair that can meet.
_DISJOINT_BLOCK = 256


def hand_list(hands: Iterable[Seat]) -> list[Seat]:
    """``hands`` as a list; TypeError for a lone hand or range, whose text is
    iterable too but one player, not one per character."""
    if type(hands) is list:
        return hands
    if isinstance(hands, (str, int, Card, Range)) or not isinstance(hands, Iterable):
        raise TypeError(f"hands must be a list of hands, such as ['AsKs', 'QhQd'], not {hands!r}")
    return list(hands)


def check_int(name: str, value: int, low: int, high: int) -> None:
    """TypeError unless ``value`` is an int, ValueError unless it lies in [low, high]."""
    if isinstance(value, bool) or not isinstance(value, int):
        raise TypeError(f"{name} must be an int, not {value!r}")
    if not low <= value <= high:
        raise ValueError(f"{name} must be between {low} and {high}, got {value}")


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


def check_dead(
    dead: tuple[int, str], board: tuple[int, str], holes: Sequence[tuple[int, str]] = (), named: str = "hand"
) -> None:
    """ValueError for a dead card on the board or in a hand (``named`` as the
    caller counts them), or dead cards that leave too few cards to complete the board."""
    dead_mask, _ = dead
    if not dead_mask:
        return
    board_mask, board_text = board
    if shared := dead_mask & board_mask:
        raise ValueError(f"dead card {_first_card(shared)} is on the board ({board_text!r})")
    held = board_mask
    for seat, (mask, text) in enumerate(holes, 1):
        if shared := dead_mask & mask:
            raise ValueError(f"dead card {_first_card(shared)} is in {named} {seat} ({text!r})")
        held |= mask
    out = (held | dead_mask).bit_count()
    to_come = 5 - board_mask.bit_count()
    if _DECK - out < to_come:
        raise ValueError(
            f"no board left to deal: the hands, the board and the dead cards hold {out} cards, "
            f"leaving {_DECK - out} for the {to_come} board cards to come"
        )


def check_ranges(
    hero: Range, villain: Range, board_mask: int, board_text: str, dead: tuple[int, str] = (0, "")
) -> None:
    """ValueError for an empty range, one with every combo blocked by the
    board or the dead cards, or ranges no two combos of which can meet."""
    import numpy as np

    if hero.raw.game != villain.raw.game:
        raise ValueError(
            f"hero range {hero.label} is {game_label(hero.raw.game)} but villain range {villain.label} is "
            f"{game_label(villain.raw.game)}; both ranges must be of one game"
        )
    dead_mask, dead_text = dead
    blockers = " or ".join(
        [f"the board {board_text!r}"] * (board_mask != 0 or dead_mask == 0)
        + [f"the dead cards {dead_text!r}"] * (dead_mask != 0)
    )
    masks = []
    for side, side_range in (("hero", hero), ("villain", villain)):
        every = combo_masks(side_range)
        if every.size == 0:
            raise ValueError(f"{side} range {side_range.label} is empty")
        live = every[(every & np.uint64(board_mask | dead_mask)) == 0]
        if live.size == 0:
            raise ValueError(f"{side} range {side_range.label} has no combo without a card of {blockers}")
        masks.append(live)
    if not _any_disjoint(masks[0], masks[1]):
        raise ValueError(
            f"no combo of hero range {hero.label} can meet a combo of villain range {villain.label}: "
            "every pair shares a card"
        )


def hand_mask(text: str, game: Game) -> int:
    """The mask of ``text`` when it is exactly one hand of hole cards of
    ``game`` ("AsKs"), else 0 (range text such as "QQ+")."""
    cards = HOLE_CARDS[game_type(game)]
    try:
        mask = cards_mask(text)
    except ValueError:
        return 0
    return mask if mask.bit_count() == cards else 0


def _any_disjoint(hero: npt.NDArray[np.uint64], villain: npt.NDArray[np.uint64]) -> bool:
    # A block of heroes against every villain at once; nearly always the
    # first block finds a pair.
    for start in range(0, hero.size, _DISJOINT_BLOCK):
        if ((hero[start : start + _DISJOINT_BLOCK, None] & villain[None, :]) == 0).any():
            return True
    return False


def _first_card(mask: int) -> str:
    return cards_text(mask & -mask)
