import pickle

import numpy as np
import pytest

import ruvok
from _ruvok import eval as raw_eval
from _ruvok.simulation import GameType
from ruvok import Card, CardsLike, Game, HandCategory, HandValue, Showdown, cards_mask, describe, evaluate, showdown


@pytest.mark.parametrize(
    ("cards", "board", "game", "category", "kickers"),
    [
        ("AsKsQsJsTs", None, "holdem", HandCategory.StraightFlush, (14,)),
        ("As Ad Kh 9c 5d", None, "holdem", HandCategory.OnePair, (14, 13, 9, 5)),
        ("AsKs", "Js8s2cTd", "holdem", HandCategory.HighCard, (14, 13, 11, 10, 8)),
        ("AsKs", "Js8s2s", GameType.Holdem, HandCategory.Flush, (14, 13, 11, 8, 2)),
        # PLO plays exactly two hole cards: four spades in hand and two on board make no flush.
        ("AsKsQsJs", "9s8s2c", "plo", HandCategory.HighCard, (14, 13, 9, 8, 2)),
        ("AhAdKhKc", "AcKsKd", "plo", HandCategory.FourOfAKind, (13, 14)),
    ],
)
def test_evaluate(
    cards: CardsLike, board: CardsLike | None, game: Game, category: HandCategory, kickers: tuple[int, ...]
) -> None:
    value = evaluate(cards, board, game=game)
    if board is None:
        raw = raw_eval.evaluate_mask(cards_mask(cards))
    else:
        raw = raw_eval.evaluate_hand(
            cards_mask(board), cards_mask(cards), GameType.Plo if game == "plo" else GameType.Holdem
        )
    assert (value.category, value.kickers) == (category, kickers)
    assert value.description == raw_eval.describe_hand(raw) == repr(raw)
    assert describe(cards, board, game=game) == describe(value) == value.description


def test_hand_value_repr_and_dict() -> None:
    value = evaluate("AsKsJs8s2s")
    assert repr(value) == "HandValue('Flush [14 13 11 8 2]')"
    assert value.to_dict() == {
        "value": 0x6EDB82,
        "category": "Flush",
        "kickers": [14, 13, 11, 8, 2],
        "description": "Flush [14 13 11 8 2]",
    }
    assert value == HandValue(0x6EDB82) == 0x6EDB82
    assert value.value == int(raw_eval.evaluate_masks(np.array([cards_mask("AsKsJs8s2s")], dtype=np.uint64))[0])
    assert evaluate(cards_mask("AsKsJs8s2s"), game=GameType.Holdem) == value
    with pytest.raises(AttributeError):
        value.kickers = ()  # type: ignore[misc]


def test_hand_values_order_by_strength() -> None:
    hands = ["2c3d4h5s7c", "AsKsJs8s2s", "AcAdKhKs2c", "AsKsQsJsTs", "2c3d4h5s6c", "2c3d4h5sAc"]
    values = [evaluate(hand) for hand in hands]
    assert [value.category for value in sorted(values)] == [
        HandCategory.HighCard,
        HandCategory.TwoPair,
        HandCategory.Straight,
        HandCategory.Straight,
        HandCategory.Flush,
        HandCategory.StraightFlush,
    ]
    assert max(values) == evaluate("AsKsQsJsTs")
    # The wheel is the lowest straight; equal values tie.
    assert evaluate("2c3d4h5sAc") < evaluate("2c3d4h5s6c")
    assert evaluate("AsKsQsJs9d") == evaluate("AdKdQdJd9s")
    assert len({evaluate("AsKsQsJs9d"), evaluate("AdKdQdJd9s")}) == 1
    assert evaluate("AsKs", "Js8s2s") > evaluate("QhQd", "Js8s2s")


@pytest.mark.parametrize(
    ("cards", "board", "game", "exception", "message"),
    [
        ("AsKs", None, "holdem", ValueError, "cards 'AsKs' are 2 cards; a hand is valued from 5 to 7"),
        ("AsKs", "Js8s", "holdem", ValueError, "board 'Js8s' has 2 cards; a board has 3, 4 or 5"),
        ("AsKs", "Js8s2c", "plo", ValueError, "hand 'AsKs' has 2 cards; a PLO hand has 4"),
        ("AsKsQs", "Js8s2c", "holdem", ValueError, "hand 'AsKsQs' has 3 cards; a Hold'em hand has 2"),
        ("AsKs", "Js8s2cJs", "holdem", ValueError, "duplicate card 'Js' in 'Js8s2cJs'"),
        ("AsKs", "Js8s2cAs", "holdem", ValueError, "card As is in both the hand and the board"),
        ("AsKsQsJs", None, "plo", ValueError, "a PLO hand is valued with its board: evaluate(hand, board, game='plo')"),
        ("AsKsQsJsTs", None, "omaha", ValueError, "game must be 'holdem' or 'plo', got 'omaha'"),
        ("AsKsQsJsTx", None, "holdem", ValueError, "bad card 'Tx' in 'AsKsQsJsTx': Invalid suit char"),
        (1 << 52 | 0x1F, None, "holdem", ValueError, f"bad card mask {1 << 52 | 0x1F}: only bits 0 to 51 may be set"),
    ],
)
def test_evaluate_errors(
    cards: CardsLike, board: str | None, game: Game, exception: type[Exception], message: str
) -> None:
    with pytest.raises(exception) as info:
        evaluate(cards, board, game=game)
    assert str(info.value) == message


@pytest.mark.parametrize(
    ("hands", "board", "game", "winners", "printed"),
    [
        (["AsKs", "QhQd"], "Js8s2cTd5h", "holdem", (1,), "QhQd wins"),
        (["AsKs", "QhQd", "9c7c"], "Js8s2cTd5h", "holdem", (2,), "9c7c wins"),
        (["2c3d", "2h3s"], "AsKsQsJsTs", "holdem", (0, 1), "2c3d and 2h3s split"),
        (["2c3d", "AhAd", "2h3s", "4c4h"], "AsKsQsJsTs", "holdem", (0, 1, 2, 3), "2c3d, AhAd, 2h3s and 4c4h split"),
        (["AhAdKhKc", "QsJsTs9s"], "AcKs2c8s3d", "plo", (0,), "AhAdKhKc wins"),
    ],
)
def test_showdown(hands: list[str], board: str, game: Game, winners: tuple[int, ...], printed: str) -> None:
    result = showdown(hands, board, game=game)
    assert str(result) == printed
    kind = GameType.Plo if game == "plo" else GameType.Holdem
    assert result.winners == winners == tuple(raw_eval.judge([cards_mask(h) for h in hands], cards_mask(board), kind))
    assert result == Showdown(tuple(hands), board, "plo" if game == "plo" else "holdem", winners)
    assert result.to_dict() == {"hands": hands, "board": board, "game": game, "winners": list(winners)}


@pytest.mark.parametrize(
    ("hands", "board"),
    [
        # Plain text is read in one call; cards, masks and tuples are read one by one.
        (["as ks", "Qh,Qd", "9c7c"], " js 8s 2c td 5h"),
        ([[Card.from_string("As"), "Ks"], cards_mask("QhQd"), "9c7c"], ["Js", "8s2c", "Td5h"]),
        (("AsKs", "QhQd", "9c7c"), "Js8s2cTd5h"),
    ],
)
def test_showdown_of_any_form_of_cards(hands: list[CardsLike], board: CardsLike) -> None:
    result = showdown(hands, board)
    assert result == Showdown(("AsKs", "QhQd", "9c7c"), "Js8s2cTd5h", "holdem", (2,))
    assert (result.hands, result.board) == (("AsKs", "QhQd", "9c7c"), "Js8s2cTd5h")
    assert pickle.loads(pickle.dumps(result)) == result
    assert hash(result) == hash(Showdown(["AsKs", "QhQd", "9c7c"], "Js8s2cTd5h", "holdem", [2]))
    assert repr(result) == "Showdown(hands=('AsKs', 'QhQd', '9c7c'), board='Js8s2cTd5h', game='holdem', winners=(2,))"
    assert str(result) == "9c7c wins"


@pytest.mark.parametrize(
    ("hands", "board", "message"),
    [
        ([], "AsKsQsJsTs", "a question needs at least 2 hands, got 0"),
        (["2c3d", "2c4h"], "AsKsQsJsTs", "card 2c is in both hand 1 ('2c3d') and hand 2 ('2c4h')"),
        (["2c3d", "4c4h"], "AsKs", "board 'AsKs' has 2 cards; a board has 3, 4 or 5"),
        (["2c3d", "4c4h"], "", "board '' has 0 cards; a board has 3, 4 or 5"),
    ],
)
def test_showdown_errors(hands: list[str], board: str, message: str) -> None:
    with pytest.raises(ValueError) as info:
        showdown(hands, board)
    assert str(info.value) == message


def test_evaluate_many_gives_the_values_of_evaluate() -> None:
    hands = ["AsKs", "QhQd", "7c2d"]
    boards = ["Js8s2sTd5h", "Js8s2sTd5h", "AcKc7h"]
    values = ruvok.evaluate_many(hands, boards)
    assert values.dtype == np.uint32
    assert values.tolist() == [evaluate(hand, board) for hand, board in zip(hands, boards, strict=True)]
    masks = np.array([[cards_mask("AsKsQsJsTs"), cards_mask("2c3d4h5s7c")]], dtype=np.uint64)
    assert ruvok.evaluate_many(masks, threads=0).tolist() == [[evaluate("AsKsQsJsTs"), evaluate("2c3d4h5s7c")]]


@pytest.mark.parametrize(
    ("hands", "boards", "exception", "message"),
    [
        (["AsKs"], ["AsQsJs"], ValueError, "hand 0 shares a card with its board"),
        (["AsKs", "QhQd"], ["Js8s2s"], ValueError, "boards has shape (1,) but hands has (2,); give one board a hand"),
        (
            np.array([1, 2], dtype=np.int64),
            None,
            TypeError,
            "hands must be an array of uint64 card masks, not of int64",
        ),
        (["AsKs"], None, ValueError, "hands[0] holds 2 cards; a hand is valued from 5 to 7"),
    ],
)
def test_evaluate_many_errors(hands: object, boards: object, exception: type[Exception], message: str) -> None:
    with pytest.raises(exception) as info:
        ruvok.evaluate_many(hands, boards)  # type: ignore[arg-type]
    assert str(info.value) == message
