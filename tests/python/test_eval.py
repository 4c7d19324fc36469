import itertools
import random
import re
from collections import Counter

import numpy as np
import pytest

import _ruvok
from _ruvok.card import Card
from _ruvok.eval import (
    HandCategory,
    HandValue,
    describe_hand,
    evaluate_cards,
    evaluate_hand,
    evaluate_mask,
    evaluate_mask_packed,
    evaluate_masks,
    evaluate_text_packed,
    judge,
    judge_texts,
)
from _ruvok.simulation import GameType
from _ruvok.utils import cards_to_mask
from shared_tables import game_type, read_table


def cards(text):
    return [Card.from_string(t) for t in text.split()]


def mask(text):
    return cards_to_mask(cards(text))


def text_mask(text):
    """The mask of card text written with or without separators."""
    return cards_to_mask([Card.from_string(t) for t in re.findall(r"[^\s,]{2}", text)])


def raises_exactly(kind, message):
    return pytest.raises(kind, match="^" + re.escape(message) + "$")


CATEGORIES = [
    ("HighCard", 1),
    ("OnePair", 2),
    ("TwoPair", 3),
    ("ThreeOfAKind", 4),
    ("Straight", 5),
    ("Flush", 6),
    ("FullHouse", 7),
    ("FourOfAKind", 8),
    ("StraightFlush", 9),
]


def test_hand_category_members():
    assert [(name, member.value) for name, member in HandCategory.__members__.items()] == CATEGORIES
    assert HandCategory.FullHouse.value == 7
    assert int(HandCategory.HighCard) == 1
    assert not hasattr(_ruvok.eval, "FullHouse")
    assert not hasattr(_ruvok.eval, "GameType")


def test_hand_value_has_no_python_constructor():
    with pytest.raises(TypeError):
        HandValue()


@pytest.mark.parametrize("row", read_table("hand_values.csv"), ids=lambda row: row["cards"])
def test_evaluate_cards_and_mask_agree(row):
    text, description = row["cards"], row["description"]
    for value in (evaluate_cards(cards(text)), evaluate_mask(mask(text)), evaluate_mask(card_mask=mask(text))):
        assert isinstance(value, HandValue)
        assert value.category == HandCategory(int(row["category"]))
        assert value.kickers == [int(rank) for rank in row["kickers"].split()]
        assert repr(value) == description
        assert describe_hand(value) == description
        assert describe_hand(value=value) == description
    assert evaluate_mask_packed(mask(text)) == int(row["value"], 16)


def test_values_order_hands_as_poker_does():
    values = [evaluate_mask_packed(mask(row["cards"])) for row in read_table("hand_order.csv")]
    assert all(weaker < stronger for weaker, stronger in itertools.pairwise(values)), values


def test_evaluate_mask_ignores_bits_above_the_deck():
    assert evaluate_mask(mask("9c 9d 9h 9s 3c") | 0xFFF << 52).kickers == [9, 3]


def test_evaluate_cards_accepts_any_sequence():
    assert evaluate_cards(tuple(cards("As Ks Qs Js Ts"))).kickers == [14]


@pytest.mark.parametrize(
    ("call", "kind", "message"),
    [
        (lambda: evaluate_cards([]), RuntimeError, "evaluate_cards requires 5 to 7 cards"),
        (lambda: evaluate_cards(cards("As Ks Qs Js")), RuntimeError, "evaluate_cards requires 5 to 7 cards"),
        (
            lambda: evaluate_cards(cards("As Ks Qs Js Ts 9s 8s 7s")),
            RuntimeError,
            "evaluate_cards requires 5 to 7 cards",
        ),
        (
            lambda: evaluate_cards(cards("As Ks Qs Js") + [Card.from_id(255)]),
            ValueError,
            "cards_to_mask: invalid Card id",
        ),
        (lambda: evaluate_cards(cards("As Ks Qs Js As")), ValueError, "evaluate_cards: duplicate cards in input"),
        (lambda: evaluate_mask(mask("As Ks Qs Js")), RuntimeError, "evaluate_mask requires 5 to 7 cards"),
        (lambda: evaluate_mask(0xFFF << 52), RuntimeError, "evaluate_mask requires 5 to 7 cards"),
    ],
)
def test_evaluation_failures(call, kind, message):
    with raises_exactly(kind, message):
        call()


@pytest.mark.parametrize(
    "bad",
    [
        lambda: evaluate_mask(-1),
        lambda: evaluate_mask(2**64),
        lambda: evaluate_cards([1, 2, 3, 4, 5]),
        lambda: describe_hand("One Pair"),
    ],
)
def test_unconvertible_arguments_raise_type_error(bad):
    with pytest.raises(TypeError):
        bad()


def test_evaluate_hand_in_both_games():
    holdem = evaluate_hand(mask("Qs Js Ts 9s 8s"), mask("2c 2d"))
    assert (holdem.category, holdem.kickers) == (HandCategory.StraightFlush, [12])
    plo = evaluate_hand(mask("Qs Js Ts 9s 8s"), mask("2c 2d 3c 3d"), GameType.Plo)
    assert (plo.category, plo.kickers) == (HandCategory.OnePair, [3, 12, 11, 10])
    royal = evaluate_hand(board_mask=mask("Qs Js Ts 2c 3d"), hole_mask=mask("As Ah Ks Kh"), game=GameType.Plo)
    assert repr(royal) == "Straight Flush [14]"


@pytest.mark.parametrize(
    ("board", "hole", "game", "message"),
    [
        ("As Ks", "2c 3c 4c", GameType.Holdem, "evaluate_hand requires 3 to 5 board cards"),
        ("2c 3c 4c", "As", GameType.Holdem, "evaluate_hand: Hold'em requires exactly 2 hole cards"),
        ("2c 3c 4c", "As Ks", GameType.Plo, "evaluate_hand: PLO requires exactly 4 hole cards"),
        ("2c 3c 4c", "2c Ks", GameType.Holdem, "evaluate_hand: board and hole overlap"),
        ("2c 3c 4c", "2c Ks Qs Js", GameType.Plo, "evaluate_hand: board and hole overlap"),
    ],
)
def test_evaluate_hand_failures(board, hole, game, message):
    with raises_exactly(RuntimeError, message):
        evaluate_hand(mask(board), mask(hole), game)


@pytest.mark.parametrize("row", read_table("showdowns.csv"), ids=lambda row: f"{row['game']} {row['hands']}")
def test_judge(row):
    holes = [mask(hand) for hand in row["hands"].split("|")]
    board, game = mask(row["board"]), game_type(row["game"])
    winners = [int(seat) for seat in row["winners"].split()]
    assert judge(holes, board, game) == winners
    assert judge(tuple(holes), board, game=game) == winners
    assert judge(player_hole_masks=holes, board_mask=board, game=game) == winners
    if game == GameType.Holdem:
        assert judge(holes, board) == winners


def eleven_players():
    return [(1 << (10 + 2 * p)) | (1 << (11 + 2 * p)) for p in range(11)]


@pytest.mark.parametrize(
    ("players", "board", "game", "message"),
    [
        ([], mask("2c 3c 4c"), GameType.Holdem, "judge (Hold'em) requires at least one player"),
        ([], mask("2c 3c"), GameType.Holdem, "judge (Hold'em) requires 3 to 5 board cards"),
        ([], mask("2c 3c 4c"), GameType.Plo, "judge (PLO) requires at least one player"),
        ([mask("As")], mask("2c 3c 4c"), GameType.Holdem, "judge (Hold'em): invalid hole card count"),
        ([mask("As Ks"), mask("As Qs")], mask("2c 3c 4c"), GameType.Holdem, "judge (Hold'em): overlapping cards"),
        (
            [mask("As Ks Qs Js"), mask("Ad Kd Qd")],
            mask("2c 3c 4c"),
            GameType.Plo,
            "judge (PLO): invalid hole card count",
        ),
        (eleven_players(), mask("2c 3c 4c"), GameType.Holdem, "judge_holdem_mask: too many players"),
        ([mask("As Ks")] * 40, mask("2c 3c 4c"), GameType.Holdem, "judge (Hold'em): overlapping cards"),
    ],
)
def test_judge_failures(players, board, game, message):
    with raises_exactly(RuntimeError, message):
        judge(players, board, game)


@pytest.mark.parametrize("text", ["AsKsQsJsTs", "as ks qs js ts 2c 3d", "7c,5d,4h,3s,2c,9d"])
def test_evaluate_text_packed_reads_and_values_in_one_call(text):
    assert evaluate_text_packed(text) == evaluate_mask_packed(text_mask(text))


@pytest.mark.parametrize("text", ["AsKsQsJsTx", "AsAsQsJsTs", "As\0KsQsJsTs", "\ud800", 5, None])
def test_evaluate_text_packed_leaves_other_input_to_its_caller(text):
    assert evaluate_text_packed(text) is None


@pytest.mark.parametrize("text", ["AsKs", "AsKsQsJsTs2c3d4h", ""])
def test_evaluate_text_packed_fails_as_evaluate_mask_packed(text):
    with raises_exactly(RuntimeError, "evaluate_mask requires 5 to 7 cards"):
        evaluate_text_packed(text)


@pytest.mark.parametrize(
    ("hands", "board", "game"),
    [
        (["Ac Qd", "kh,kc"], "AhKd7c7s2h", GameType.Holdem),
        (["3c4d", "3d4c", "QsJs"], " Ah Kd 7c 7s 2h ", GameType.Holdem),
        (["QcQdJcJd", "AsKs4h5h"], "QsJsTs2c3d", GameType.Plo),
    ],
)
def test_judge_texts_reads_and_judges_in_one_call(hands, board, game):
    assert judge_texts(hands, board, game) == judge([text_mask(hand) for hand in hands], text_mask(board), game)


@pytest.mark.parametrize(
    ("hands", "board"),
    [
        (["AcQx", "KhKc"], "AhKd7c7s2h"),
        (["AcAc", "KhKc"], "AhKd7c7s2h"),
        (["AcQd", "KhKc"], "AhKd7c7s2"),
        ([mask("Ac Qd"), "KhKc"], "AhKd7c7s2h"),
        (["AcQd", "KhKc"], mask("Ah Kd 7c")),
        (["AcQd", "Kh\0Kc"], "AhKd7c7s2h"),
        (["AcQd", "KhKc"], "\ud800"),
    ],
)
def test_judge_texts_leaves_other_input_to_its_caller(hands, board):
    assert judge_texts(hands, board) is None


def test_judge_texts_fails_as_judge():
    with raises_exactly(RuntimeError, "judge (Hold'em): overlapping cards"):
        judge_texts(["AsKs", "AsQs"], "2c3c4c")


def test_judge_rejects_negative_masks():
    with pytest.raises(TypeError):
        judge([-1], mask("2c 3c 4c"))


# An independent evaluator: group the ranks of the best five-card subset.
def reference_value(ids):
    best = None
    for five in itertools.combinations(ids, 5):
        ranks = sorted((i % 13 + 2 for i in five), reverse=True)
        flush = len({i // 13 for i in five}) == 1
        distinct = sorted(set(ranks), reverse=True)
        top = 0
        if len(distinct) == 5 and distinct[0] - distinct[4] == 4:
            top = distinct[0]
        elif distinct == [14, 5, 4, 3, 2]:
            top = 5
        groups = sorted(Counter(ranks).items(), key=lambda kv: (kv[1], kv[0]), reverse=True)
        shape = [count for _, count in groups]
        order = [rank for rank, _ in groups]
        if top and flush:
            key = (9, [top])
        elif shape[0] == 4:
            key = (8, order)
        elif shape[:2] == [3, 2]:
            key = (7, order)
        elif flush:
            key = (6, ranks)
        elif top:
            key = (5, [top])
        elif shape[0] == 3:
            key = (4, order)
        elif shape[:2] == [2, 2]:
            key = (3, order)
        elif shape[0] == 2:
            key = (2, order)
        else:
            key = (1, ranks)
        best = key if best is None or key > best else best
    return best


def test_random_seven_card_hands_match_a_reference():
    rng = random.Random(1216)
    for _ in range(1500):
        ids = rng.sample(range(52), 7)
        value = evaluate_mask(sum(1 << i for i in ids))
        assert (int(value.category), value.kickers) == reference_value(ids), ids


def packed(value):
    """The packed form of a HandValue: category in bits 20-23, ranks below."""
    result = int(value.category) << 20
    for i, rank in enumerate(value.kickers):
        result |= rank << (4 * (4 - i))
    return result


def random_masks(n, seed):
    rng = random.Random(seed)
    return np.array([sum(1 << card for card in rng.sample(range(52), 5 + i % 3)) for i in range(n)], dtype=np.uint64)


@pytest.mark.parametrize("threads", [0, 1, 3])
def test_evaluate_masks_gives_each_masks_packed_value(threads):
    masks = random_masks(3000, threads)
    values = evaluate_masks(masks, threads=threads)
    assert values.dtype == np.uint32
    assert values.shape == masks.shape
    assert values.tolist() == [packed(evaluate_mask(int(m))) for m in masks]


def test_evaluate_masks_keeps_the_shape_and_takes_any_uint64_buffer():
    import array

    masks = random_masks(12, 1)
    expected = evaluate_masks(masks)
    assert evaluate_masks(masks.reshape(3, 4)).tolist() == expected.reshape(3, 4).tolist()
    assert evaluate_masks(array.array("Q", masks.tolist())).tolist() == expected.tolist()
    read_only = masks.copy()
    read_only.flags.writeable = False
    assert evaluate_masks(read_only).tolist() == expected.tolist()
    assert evaluate_masks(np.zeros(0, dtype=np.uint64)).shape == (0,)
    assert evaluate_masks(np.array([mask("As Ks Qs Js Ts")], dtype=np.uint64))[0] == 0x9E0000


@pytest.mark.parametrize(
    "masks, threads, kind, message",
    [
        (np.array([0x1F, 0x1F | 1 << 52], dtype=np.uint64), 1, ValueError, "evaluate_masks: mask 1 has bits above 51"),
        (
            np.array([0x1F, 0xF, 1 << 63], dtype=np.uint64),
            1,
            ValueError,
            "evaluate_masks: mask 1 holds 4 cards, not 5 to 7",
        ),
        (np.array([0xFF], dtype=np.uint64), 2, ValueError, "evaluate_masks: mask 0 holds 8 cards, not 5 to 7"),
        (np.array([0x1F], dtype=np.uint64), -1, ValueError, "ruvok_evaluate_masks: threads must not be negative"),
        (np.array([0x1F, 0x3F], dtype=np.int64), 1, TypeError, "evaluate_masks: masks must be a buffer of uint64"),
        (np.array([0x1F, 0x3F], dtype=np.uint32), 1, TypeError, "evaluate_masks: masks must be a buffer of uint64"),
        (np.array([0x1F, 0, 0x3F], dtype=np.uint64)[::2], 1, ValueError, "evaluate_masks: masks must be C-contiguous"),
    ],
)
def test_evaluate_masks_failures(masks, threads, kind, message):
    with raises_exactly(kind, message):
        evaluate_masks(masks, threads=threads)


@pytest.mark.parametrize("bad", [[31, 63], "masks", None])
def test_evaluate_masks_needs_a_buffer(bad):
    with pytest.raises(TypeError):
        evaluate_masks(bad)
