import json

import pytest

from _ruvok import simulation
from _ruvok.simulation import GameType, SimulationOptions
from ruvok import EquityResult, Game, PlayerEquity, cards_mask, equity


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
        (["AsKs", "AsQd"], "", "holdem", RuntimeError, "calculate_equity: overlapping cards between players or board"),
        (["AsKs", "QhQd"], "Ks8s2c", "holdem", RuntimeError, "calculate_equity: overlapping cards between players or board"),
        (["AsKs", "QhQd"], "Js8s", "holdem", RuntimeError,
         "calculate_equity: board must have 0 (preflop) or 3-5 (flop/turn/river) cards"),
        (["AsKs", "QhQd"], "", "plo", RuntimeError, "calculate_equity: invalid hole mask card count"),
        (["AsKs", "QhQx"], "", "holdem", ValueError, "bad card 'Qx' in 'QhQx': Invalid suit char"),
    ],
)
def test_bad_hands(hands: list[str], board: str, game: Game, exception: type[Exception], message: str) -> None:
    with pytest.raises(exception) as info:
        equity(hands, board, game=game)
    assert str(info.value) == message


def test_hands_and_board_may_be_iterators() -> None:
    hands = (iter(pair) for pair in (["As", "Ks"], ["Qh", "Qd"]))
    result = equity(list(hands), board=iter(["Js", "8s", "2c"]))
    assert result == equity(["AsKs", "QhQd"], board="Js8s2c")
