"""A plain classifier of one combo on one board, written from the class
definitions of docs/breakdown.md, to hold the engine's breakdown against."""

from __future__ import annotations

from collections import Counter
from itertools import combinations

import ruvok

RANKS = "23456789TJQKA"
PAIRS_WITH_HOLE_CARDS = ("overpair", "top pair", "pocket pair below top", "middle pair", "bottom pair")
FLUSH_OR_BETTER: tuple[str, ...] = ("straight flush", "straight flush on board", "quads", "quads on board")
FLUSH_OR_BETTER += ("full house", "full house on board", "flush", "flush on board")
STRAIGHT_OR_BETTER = FLUSH_OR_BETTER + ("straight", "straight on board")

Card = tuple[int, str]


def cards(text: str) -> list[Card]:
    """(rank 2..14, suit letter) of each card of compact text such as "AsKd"."""
    return [(RANKS.index(text[i]) + 2, text[i + 1]) for i in range(0, len(text), 2)]


def classes(hole: str, board: str, game: str) -> set[str]:
    """The one made class and the draw classes of ``hole`` on ``board``."""
    made = made_class(hole, board, game)
    found = {made}
    if len(board) < 10:
        found |= draws(cards(hole), cards(board), game, made)
    return found


def made_class(hole: str, board: str, game: str) -> str:
    value = ruvok.evaluate(hole, board, game="plo" if game == "plo" else "holdem")
    category = value.category.name
    ranks = value.kickers
    on_board = Counter(rank for rank, _ in cards(board))
    in_hole = Counter(rank for rank, _ in cards(hole))
    plays_board = len(board) == 10 and value == ruvok.evaluate(board)
    named = {"StraightFlush": "straight flush", "Flush": "flush", "Straight": "straight"}
    if category in named:
        return named[category] + (" on board" if plays_board else "")
    if category == "FourOfAKind":
        return "quads on board" if on_board[ranks[0]] == 4 else "quads"
    if category == "FullHouse":
        return "full house on board" if on_board[ranks[0]] >= 3 and on_board[ranks[1]] >= 2 else "full house"
    if category == "ThreeOfAKind":
        return {3: "trips on board", 2: "trips"}.get(on_board[ranks[0]], "set")
    if category == "TwoPair":
        hole_cards = sum(min(in_hole[rank], 2 - min(on_board[rank], 2)) for rank in ranks[:2])
        return {2: "two pair", 1: "one-card two pair", 0: "two pair on board"}[hole_cards]
    if category == "OnePair":
        rank = ranks[0]
        board_ranks = sorted(on_board)
        if on_board[rank] >= 2:
            return "pair on board"
        if on_board[rank] == 0:
            return "overpair" if rank > board_ranks[-1] else "pocket pair below top"
        if rank == board_ranks[-1]:
            return "top pair"
        return "bottom pair" if rank == board_ranks[0] else "middle pair"
    return "high card"


def draws(hole: list[Card], board: list[Card], game: str, made: str) -> set[str]:
    found: set[str] = set()
    fewest_hole = 2 if game == "plo" else 1
    flush_suits = []
    backdoor = False
    for suit in "cdhs":
        held = [rank for rank, s in hole if s == suit]
        shown = sum(1 for _, s in board if s == suit)
        if len(held) < fewest_hole:
            continue
        if (shown == 2) if game == "plo" else (len(held) + shown == 4):
            flush_suits.append(suit)
        if len(board) == 3 and ((shown == 1) if game == "plo" else (len(held) + shown == 3)):
            backdoor = True
    flush_draw = bool(flush_suits) and made not in FLUSH_OR_BETTER
    if flush_draw:
        nut = any(_best_missing(board, suit) in [r for r, s in hole if s == suit] for suit in flush_suits)
        found.add("nut flush draw" if nut else "flush draw")
    if backdoor and not flush_suits and made not in FLUSH_OR_BETTER:
        found.add("backdoor flush draw")
    outs = [rank for rank in range(2, 15) if _gives_straight(hole, board, rank, game)]
    straight_draw = bool(outs) and made not in STRAIGHT_OR_BETTER
    if straight_draw:
        found.add("open-ended straight draw" if len(outs) >= 2 else "gutshot")
    top = max(rank for rank, _ in board)
    if made == "high card" and sum(1 for rank, _ in hole if rank > top) >= 2:
        found.add("overcards")
    if made in PAIRS_WITH_HOLE_CARDS and flush_draw:
        found.add("pair + flush draw")
    if made in PAIRS_WITH_HOLE_CARDS and straight_draw:
        found.add("pair + straight draw")
    if flush_draw and straight_draw:
        found.add("combo draw")
    return found


def _best_missing(board: list[Card], suit: str) -> int:
    return max(rank for rank in range(2, 15) if (rank, suit) not in board)


def _is_straight(ranks: list[int]) -> bool:
    distinct = set(ranks)
    if len(distinct) != 5:
        return False
    return max(distinct) - min(distinct) == 4 or distinct == {14, 2, 3, 4, 5}


def _best_straight(ranks: set[int]) -> int:
    """The top rank of the best straight among the ranks, 5 for a wheel, 0 for none."""
    tops = [top for top in range(14, 5, -1) if set(range(top - 4, top + 1)) <= ranks]
    return tops[0] if tops else (5 if {14, 2, 3, 4, 5} <= ranks else 0)


def _gives_straight(hole: list[Card], board: list[Card], rank: int, game: str) -> bool:
    """Whether a board card of ``rank`` gives the hole a straight it uses."""
    if game == "plo":
        board_ranks = [r for r, _ in board] + [rank]
        return any(
            _is_straight([a[0], b[0], *three])
            for a, b in combinations(hole, 2)
            for three in combinations(board_ranks, 3)
        )
    board_set = {r for r, _ in board} | {rank}
    return _best_straight(board_set | {r for r, _ in hole}) > _best_straight(board_set)
