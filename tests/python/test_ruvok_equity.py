import json
import pickle

import pytest

from _ruvok import simulation
from _ruvok.simulation import GameType, SimulationOptions
from ruvok import Card, CardsLike, EquityResult, Game, PlayerEquity, cards_mask, equity


def raw_equity(
    hands: list[str], board: str, trials: int | None, seed: int | None, game: Game
) -> simulation.EquityResult:
    if trials is None:
        options = SimulationOptions.exact()
    else:
        options = SimulationOptions.mc_seeded(trials, seed or 0)
    kind = GameType.Plo if game == "plo" else GameType.Holdem
    return simulation.calculate_equity([cards_mask(h) for h in hands], cards_mask(board), options, game=kind)


@pytest.mark.parametrize(
    ("hands", "board", "trials", "seed", "game"),
    [
        (["AsKs", "QhQd"], "Js8s2c", None, None, "holdem"),
        (["AsKs", "QhQd", "7c6c"], "Js8s2c", None, None, "holdem"),
        (["AsKs", "QhQd"], "", 20_000, 42, "holdem"),
        (["AsKs", "QhQd", "7c6c"], "", 20_000, 7, "holdem"),
        (["AsKsQhJh", "9c9d8c7d"], "Ts9h2s", None, None, "plo"),
        (["AsKsQhJh", "9c9d8c7d"], "", 5_000, 3, "plo"),
    ],
)
def test_same_numbers_as_the_extension(
    hands: list[str], board: str, trials: int | None, seed: int | None, game: Game
) -> None:
    result = equity(hands, board=board, trials=trials, seed=seed, game=game)
    raw = raw_equity(hands, board, trials, seed, game)
    assert result.players == tuple(
        PlayerEquity(hand, p.equity, p.winrate, p.std_error) for hand, p in zip(hands, raw.players)
    )
    assert (result.board, result.game) == (board, game)
    assert (result.chop_rate, result.trials, result.exact) == (raw.chop_rate, raw.trials, raw.exact)
    assert result.exact == (trials is None)


def test_seeded_runs_match_on_any_thread_count() -> None:
    runs = [equity(["AsKs", "QhQd"], trials=300_000, seed=11, threads=threads) for threads in (1, 2, 3)]
    assert runs[0] == runs[1] == runs[2]
    assert runs[0].trials == 300_000 and not runs[0].exact


def test_unseeded_runs_count_their_trials() -> None:
    result = equity(["AsKs", "QhQd"], trials=2_000)
    assert (result.trials, result.exact) == (2_000, False)
    assert all(player.std_error > 0 for player in result.players)


def test_result_dict_and_repr() -> None:
    result = equity(["AsKs", "QhQd"], board="Js 8s 2c")
    data = result.to_dict()
    assert json.loads(json.dumps(data)) == data
    assert data == {
        "players": [
            {"hand": "AsKs", "equity": 539 / 990, "win_rate": 539 / 990, "std_error": 0.0},
            {"hand": "QhQd", "equity": 1 - 539 / 990, "win_rate": 1 - 539 / 990, "std_error": 0.0},
        ],
        "board": "Js8s2c",
        "game": "holdem",
        "chop_rate": 0.0,
        "trials": 990,
        "exact": True,
    }
    assert repr(result).startswith("EquityResult(players=(PlayerEquity(hand='AsKs', equity=0.5444")
    assert isinstance(result, EquityResult)


@pytest.mark.parametrize(
    ("keywords", "exception", "message"),
    [
        ({"seed": 1}, ValueError, "seed needs trials: exact enumeration draws nothing"),
        ({"trials": 0}, ValueError, "trials must be between 1 and 2147483647, got 0"),
        ({"trials": 2**31}, ValueError, "trials must be between 1 and 2147483647, got 2147483648"),
        ({"trials": 10, "seed": -1}, ValueError, "seed must be between 0 and 18446744073709551615, got -1"),
        ({"threads": 2**31}, ValueError, "threads must be between -2147483648 and 2147483647, got 2147483648"),
        ({"trials": "100"}, TypeError, "trials must be an int, not '100'"),
        ({"trials": 10, "seed": 1.5}, TypeError, "seed must be an int, not 1.5"),
        ({"game": "stud"}, ValueError, "game must be 'holdem' or 'plo', got 'stud'"),
    ],
)
def test_bad_options(keywords: dict[str, object], exception: type[Exception], message: str) -> None:
    with pytest.raises(exception) as info:
        equity(["AsKs", "QhQd"], **keywords)  # type: ignore[arg-type]
    assert str(info.value) == message


@pytest.mark.parametrize(
    ("hands", "board", "game", "exception", "message"),
    [
        # Overlaps name the card and both holders.
        (["AsKs", "AsQd"], "", "holdem", ValueError, "card As is in both hand 1 ('AsKs') and hand 2 ('AsQd')"),
        (
            ["AsKs", "QhQd"],
            "Ks8s2c",
            "holdem",
            ValueError,
            "card Ks is in both the board ('Ks8s2c') and hand 1 ('AsKs')",
        ),
        (["AsKs", "QhQd", "QcQh"], "", "holdem", ValueError, "card Qh is in both hand 2 ('QhQd') and hand 3 ('QcQh')"),
        # Counts: which hand, how many, how many needed.
        (["AsKs", "QhQd"], "Js8s", "holdem", ValueError, "board 'Js8s' has 2 cards; a board has 0, 3, 4 or 5"),
        (["AsKs", "QhQd"], "", "plo", ValueError, "hand 1 ('AsKs') has 2 cards; a PLO hand has 4"),
        (["AsKsQh", "QhQd"], "", "plo", ValueError, "hand 1 ('AsKsQh') has 3 cards; a PLO hand has 4"),
        (["AsKs", "QdJd", "Tc"], "", "holdem", ValueError, "hand 3 ('Tc') has 1 cards; a Hold'em hand has 2"),
        # Players.
        (["AsKs"], "", "holdem", ValueError, "a question needs at least 2 hands, got 1"),
        ([], "", "holdem", ValueError, "a question needs at least 2 hands, got 0"),
        ([f"{r}c{r}d" for r in "23456789TJQ"], "", "holdem", ValueError, "Hold'em seats at most 10 hands, got 11"),
        # Twelve PLO hands hold 48 cards: no board is left.
        (
            [f"{r}c{r}d{r}h{r}s" for r in "23456789TJQK"],
            "",
            "plo",
            ValueError,
            "no board left to deal: 12 hands and the board hold 48 cards, leaving 4 for the 5 board cards to come",
        ),
        (["AsKs", "QhQx"], "", "holdem", ValueError, "bad card 'Qx' in 'QhQx': Invalid suit char"),
        ("AsKs", "", "holdem", TypeError, "hands must be a list of hands, such as ['AsKs', 'QhQd'], not 'AsKs'"),
    ],
)
def test_bad_hands(hands: list[str], board: str, game: Game, exception: type[Exception], message: str) -> None:
    with pytest.raises(exception) as info:
        equity(hands, board, game=game)
    assert str(info.value) == message


@pytest.mark.parametrize(
    ("hands", "board"),
    [
        # Plain text is read in one call; cards, masks and tuples are read one by one.
        (["as ks", "Qh,Qd"], " js 8s 2c 7d"),
        ([[Card.from_string("As"), "Ks"], cards_mask("QhQd")], ["Js", "8s2c", "7d"]),
        (("AsKs", "QhQd"), "Js8s2c7d"),
    ],
)
def test_equity_of_any_form_of_cards(hands: list[CardsLike], board: CardsLike) -> None:
    result = equity(hands, board)
    raw = raw_equity(["AsKs", "QhQd"], "Js8s2c7d", None, None, "holdem")
    players = tuple(PlayerEquity(hand, p.equity, p.winrate, 0.0) for hand, p in zip(["AsKs", "QhQd"], raw.players))
    assert players[0].equity == 15 / 44
    assert result == EquityResult(players, "Js8s2c7d", "holdem", 0.0, 44, True)
    assert result.players == players and result.board == "Js8s2c7d"
    assert pickle.loads(pickle.dumps(result)) == result
    assert hash(result) == hash(EquityResult(players, "Js8s2c7d", "holdem", 0.0, 44, True))


def test_hands_and_board_may_be_iterators() -> None:
    hands = (iter(pair) for pair in (["As", "Ks"], ["Qh", "Qd"]))
    result = equity(list(hands), board=iter(["Js", "8s", "2c"]))
    assert result == equity(["AsKs", "QhQd"], board="Js8s2c")
