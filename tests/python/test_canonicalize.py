import itertools
import random

import numpy as np
import pytest

import _ruvok
from _ruvok import canonicalize

Card = _ruvok.card.Card
FULL_DECK = (1 << 52) - 1
BOARD_SIZE_MESSAGE = "generate_canonical_situations: board_size must be 3 (flop), 4 (turn), or 5 (river)"


def cards(text):
    return [Card.from_string(t) for t in text.split()]


def mask(text):
    return sum(1 << c.id for c in cards(text))


def names(card_list):
    return [str(c) for c in card_list]


def rename_suits(m, to):
    """Moves every card of suit s to suit to[s]."""
    out = 0
    for card_id in range(52):
        if m >> card_id & 1:
            out |= 1 << (to[card_id // 13] * 13 + card_id % 13)
    return out


def strict_by_search(hero, board):
    """Of all 24 suit renamings, the one whose per-suit (board ranks, hero ranks) read clubs..spades is largest."""

    def contents(pair):
        h, b = pair
        return [part for s in range(4) for part in (b >> 13 * s & 0x1FFF, h >> 13 * s & 0x1FFF)]

    renamed = [(rename_suits(hero, to), rename_suits(board, to)) for to in itertools.permutations(range(4))]
    return max(renamed, key=contents)


def test_hero_and_board_moves_whole_suits_and_lists_cards_ascending():
    hero, board = canonicalize.canonicalize_hero_and_board(cards("As Kh"), cards("Qh Jh Tc"))
    assert names(hero) == ["Kc", "Ah"]
    assert names(board) == ["Jc", "Qc", "Td"]
    assert canonicalize.canonicalize_hero_and_board_masks(mask("As Kh"), mask("Qh Jh Tc")) == (
        mask("Kc Ah"),
        mask("Jc Qc Td"),
    )


@pytest.mark.parametrize(
    ("hero", "board", "want_hero", "want_board"),
    [
        ("7s 2h", "", "7c 2d", ""),
        # Suits tying on their top board rank keep input order, so isomorphic
        # boards can come out differently.
        ("", "Ah Kh Ad 2d", "", "Ac 2c Ad Kd"),
        ("", "Ad Kd Ah 2h", "", "Ac Kc Ad 2d"),
        ("", "", "", ""),
    ],
)
def test_hero_and_board_masks(hero, board, want_hero, want_board):
    high_bits = 0xFFF << 52
    got = canonicalize.canonicalize_hero_and_board_masks(mask(hero) | high_bits, mask(board) | high_bits)
    assert got == (mask(want_hero), mask(want_board))


@pytest.mark.parametrize(
    ("board", "want"),
    [("Ah 2h Kd", "Ac 2c Kd"), ("9s 5s 2s", "9c 5c 2c"), ("Kd Kh 3h", "Kc 3c Kd"), ("", "")],
)
def test_board(board, want):
    assert names(canonicalize.canonicalize_board(cards(board))) == names(sorted(cards(want)))
    assert canonicalize.canonicalize_board_mask(mask(board) | 1 << 63) == mask(want)


def test_board_is_the_same_for_every_suit_renaming():
    rng = random.Random(5)
    for _ in range(100):
        board = sum(1 << c for c in rng.sample(range(52), rng.randint(1, 5)))
        want = strict_by_search(0, board)[1]
        for to in itertools.permutations(range(4)):
            assert canonicalize.canonicalize_board_mask(rename_suits(board, to)) == want


@pytest.mark.parametrize(
    ("hand", "want"),
    [("As Ks", "AKs"), ("Kd As", "AKo"), ("Qc Qh", "QQ"), ("As As", "AA"), ("2c 7c", "72s"), ("9h Tc", "T9o")],
)
def test_hand_class(hand, want):
    assert canonicalize.canonicalize_hand(cards(hand)) == want
    if len(set(hand.split())) == 2:
        assert canonicalize.canonicalize_hand_mask(mask(hand)) == want


@pytest.mark.parametrize(
    "call",
    [
        lambda: canonicalize.canonicalize_hand(cards("As Ks Qs")),
        lambda: canonicalize.canonicalize_hand([]),
        lambda: canonicalize.canonicalize_hand_mask(mask("As Ks Qs")),
        lambda: canonicalize.canonicalize_hand_mask(hero_mask=0),
    ],
)
def test_hand_class_needs_two_cards(call):
    with pytest.raises(ValueError, match=r"^canonicalize_hand expects exactly 2 cards$"):
        call()


def test_bad_arguments():
    with pytest.raises(ValueError, match=r"^cards_to_mask: invalid Card id$"):
        canonicalize.canonicalize_board([Card.from_id(255)])
    with pytest.raises(TypeError):
        canonicalize.canonicalize_board_mask(-1)
    with pytest.raises(TypeError):
        canonicalize.canonicalize_hero_and_board([51], [])


@pytest.mark.parametrize("board_size", [2, 6, 0, -1])
def test_situations_reject_board_sizes(board_size):
    with pytest.raises(ValueError) as error:
        canonicalize.generate_canonical_situations(board_size)
    assert str(error.value) == BOARD_SIZE_MESSAGE


def test_flop_situations():
    situations = canonicalize.generate_canonical_situations(3)
    assert len(situations) == 1286792
    assert len(set(situations)) == len(situations)
    for hero, board in situations:
        assert hero.bit_count() == 2 and board.bit_count() == 3
        assert hero & board == 0 and (hero | board) & ~FULL_DECK == 0
    # Every listed pair is already in strict form.
    for hero, board in random.Random(3).sample(situations, 500):
        assert strict_by_search(hero, board) == (hero, board)


def test_turn_situation_count():
    situations = canonicalize.generate_canonical_situations(board_size=4)
    assert len(situations) == 13960050
    assert all(board.bit_count() == 4 for _, board in situations[:1000])


@pytest.mark.parametrize("board_size", [2, 6, 0, -1])
def test_situation_array_rejects_board_sizes(board_size):
    with pytest.raises(ValueError) as error:
        canonicalize.generate_canonical_situations_array(board_size)
    assert str(error.value) == BOARD_SIZE_MESSAGE


@pytest.mark.parametrize("board_size", ["3", 3.0, None, 1 << 40])
def test_situation_array_needs_a_small_int(board_size):
    with pytest.raises(TypeError):
        canonicalize.generate_canonical_situations_array(board_size)


def board_then_hero_ascending(rows):
    """Whether each row comes strictly after the one before it, by board mask and then hero mask."""
    hero, board = rows[:, 0], rows[:, 1]
    return bool(np.all((board[1:] > board[:-1]) | ((board[1:] == board[:-1]) & (hero[1:] > hero[:-1]))))


def test_flop_situation_array_holds_the_list_in_order():
    rows = canonicalize.generate_canonical_situations_array(board_size=3)
    assert rows.dtype == np.uint64 and rows.shape == (1286792, 2)
    assert rows.flags.c_contiguous and rows.flags.writeable
    assert rows.tolist() == [list(pair) for pair in canonicalize.generate_canonical_situations(3)]
    assert board_then_hero_ascending(rows)


def test_turn_situation_array():
    rows = canonicalize.generate_canonical_situations_array(4)
    assert rows.shape == (13960050, 2)
    hero, board = rows[:, 0], rows[:, 1]
    assert np.all(np.bitwise_count(hero) == 2) and np.all(np.bitwise_count(board) == 4)
    assert not np.any(hero & board) and not np.any((hero | board) >> np.uint64(52))
    assert board_then_hero_ascending(rows)
    for hero_mask, board_mask in rows[random.Random(4).sample(range(len(rows)), 300)].tolist():
        assert strict_by_search(hero_mask, board_mask) == (hero_mask, board_mask)


def test_flop_classes_follow_the_suits_the_ranges_name():
    queen_plus = _ruvok.range.Range.from_string("QQ+")
    by_class = canonicalize.flop_classes(queen_plus, _ruvok.range.Range.from_string("AKs"))
    assert (len(by_class), by_class[:2], sum(members for _, members in by_class)) == (1755, [(7, 4), (11, 4)], 22100)
    assert [flop for flop, _ in by_class] == sorted(flop for flop, _ in by_class)
    # Spades named by the villain: only hearts, diamonds and clubs trade places.
    named = canonicalize.flop_classes(queen_plus, _ruvok.range.Range.from_string("AsKs, JJ"))
    assert (len(named), named[0], sum(members for _, members in named)) == (5252, (7, 3), 22100)
    with pytest.raises(TypeError):
        canonicalize.flop_classes("QQ+", queen_plus)
