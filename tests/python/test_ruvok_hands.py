import pytest

from _ruvok import eval as raw_eval
from _ruvok.simulation import GameType
from ruvok import CardsLike, Game, HandCategory, HandValue, Showdown, cards_mask, describe, evaluate, showdown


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
        raw = raw_eval.evaluate_hand(cards_mask(board), cards_mask(cards), GameType.Plo if game == "plo" else GameType.Holdem)
    assert (value.category, value.kickers) == (category, kickers)
    assert value.description == raw_eval.describe_hand(raw) == repr(raw)
    assert describe(cards, board, game=game) == describe(value) == value.description


def test_hand_value_repr_and_dict() -> None:
    value = evaluate("AsKsJs8s2s")
    assert repr(value) == "HandValue('Flush [14 13 11 8 2]')"
    assert value.to_dict() == {"category": "Flush", "kickers": [14, 13, 11, 8, 2], "description": "Flush [14 13 11 8 2]"}
    assert value == HandValue(HandCategory.Flush, (14, 13, 11, 8, 2), "Flush [14 13 11 8 2]")
    with pytest.raises(AttributeError):
        value.kickers = ()  # type: ignore[misc]


@pytest.mark.parametrize(
    ("cards", "board", "game", "exception", "message"),
    [
        ("AsKs", None, "holdem", RuntimeError, "evaluate_mask requires 5 to 7 cards"),
        ("AsKs", "Js8s", "holdem", RuntimeError, "evaluate_hand requires 3 to 5 board cards"),
        ("AsKs", "Js8s2c", "plo", RuntimeError, "evaluate_hand: PLO requires exactly 4 hole cards"),
        ("AsKsQsJs", None, "plo", ValueError, "a PLO hand is valued with its board: evaluate(hand, board, game='plo')"),
        ("AsKsQsJsTs", None, "omaha", ValueError, "game must be 'holdem' or 'plo', got 'omaha'"),
        ("AsKsQsJsTx", None, "holdem", ValueError, "bad card 'Tx' in 'AsKsQsJsTx': Invalid suit char"),
    ],
)
def test_evaluate_errors(
    cards: str, board: str | None, game: Game, exception: type[Exception], message: str
) -> None:
    with pytest.raises(exception) as info:
        evaluate(cards, board, game=game)
    assert str(info.value) == message


@pytest.mark.parametrize(
    ("hands", "board", "game", "winners"),
    [
        (["AsKs", "QhQd"], "Js8s2cTd5h", "holdem", (1,)),
        (["AsKs", "QhQd", "9c7c"], "Js8s2cTd5h", "holdem", (2,)),
        (["2c3d", "2h3s"], "AsKsQsJsTs", "holdem", (0, 1)),
        (["AhAdKhKc", "QsJsTs9s"], "AcKs2c8s3d", "plo", (0,)),
    ],
)
def test_showdown(hands: list[str], board: str, game: Game, winners: tuple[int, ...]) -> None:
    result = showdown(hands, board, game=game)
    kind = GameType.Plo if game == "plo" else GameType.Holdem
    assert result.winners == winners == tuple(raw_eval.judge([cards_mask(h) for h in hands], cards_mask(board), kind))
    assert result == Showdown(tuple(hands), board, "plo" if game == "plo" else "holdem", winners)
    assert result.to_dict() == {"hands": hands, "board": board, "game": game, "winners": list(winners)}


def test_showdown_errors_come_from_the_judge() -> None:
    with pytest.raises(RuntimeError) as info:
        showdown([], "AsKsQsJsTs")
    assert str(info.value) == "judge (Hold'em) requires at least one player"
