import itertools
import threading
import time
from collections import Counter

import pytest

from _ruvok import simulation
from shared_tables import game_type, read_table

GameType = simulation.GameType
SimulationOptions = simulation.SimulationOptions
calculate_equity = simulation.calculate_equity
equity_figures = simulation.equity_figures


def card_id(text):
    return "cdhs".index(text[1]) * 13 + "23456789TJQKA".index(text[0])


def mask(text):
    value = 0
    for i in range(0, len(text), 2):
        value |= 1 << card_id(text[i : i + 2])
    return value


def ids(value):
    return [i for i in range(52) if value >> i & 1]


# A slow reference: hands compared as (category, tie-break ranks).
def five_card_key(cards):
    ranks = [c % 13 + 2 for c in cards]
    flush = len({c // 13 for c in cards}) == 1
    groups = sorted(((n, r) for r, n in Counter(ranks).items()), reverse=True)
    order = [r for _, r in groups]
    top = 0
    if len(groups) == 5:
        if order[0] - order[4] == 4:
            top = order[0]
        elif order == [14, 5, 4, 3, 2]:
            top = 5
    counts = [n for n, _ in groups]
    if top and flush:
        return (9, top)
    if counts[0] == 4:
        return (8, *order)
    if counts[:2] == [3, 2]:
        return (7, *order)
    if flush:
        return (6, *order)
    if top:
        return (5, top)
    if counts[0] == 3:
        return (4, *order)
    if counts[:2] == [2, 2]:
        return (3, *order)
    if counts[0] == 2:
        return (2, *order)
    return (1, *order)


def best_key(hole, board, plo):
    if plo:
        return max(
            five_card_key(list(pair) + list(triple))
            for pair in itertools.combinations(ids(hole), 2)
            for triple in itertools.combinations(ids(board), 3)
        )
    return max(five_card_key(list(five)) for five in itertools.combinations(ids(hole) + ids(board), 5))


def reference_equity(holes, board, plo):
    dead = board
    for hole in holes:
        dead |= hole
    live = [c for c in range(52) if not dead >> c & 1]
    wins = [0] * len(holes)
    shares = [0.0] * len(holes)
    ties = boards = 0
    for extra in itertools.combinations(live, 5 - len(ids(board))):
        full = board | sum(1 << c for c in extra)
        keys = [best_key(hole, full, plo) for hole in holes]
        best = max(keys)
        winners = [i for i, key in enumerate(keys) if key == best]
        boards += 1
        if len(winners) == 1:
            wins[winners[0]] += 1
        else:
            ties += 1
        for i in winners:
            shares[i] += 1 / len(winners)
    return wins, shares, ties, boards


@pytest.mark.parametrize("row", read_table("exact_equity_deals.csv"), ids=lambda row: row["name"])
def test_exact_equity_matches_reference(row):
    holes, board, game = row["holes"].split(), row["board"], game_type(row["game"])
    hole_masks = [mask(h) for h in holes]
    wins, shares, ties, boards = reference_equity(hole_masks, mask(board), game == GameType.Plo)
    result = calculate_equity(hole_masks, mask(board), SimulationOptions.exact(), game=game)
    assert result.exact is True
    assert result.trials == boards
    assert result.chop_rate == pytest.approx(ties / boards, abs=1e-15)
    assert len(result.players) == len(holes)
    for player, won, share in zip(result.players, wins, shares):
        assert player.winrate * boards == pytest.approx(won, abs=1e-9)
        assert player.equity == pytest.approx(share / boards, abs=1e-12)
        assert player.std_error == 0.0


@pytest.mark.parametrize("row", read_table("published_equity_counts.csv"), ids=lambda row: row["holes"])
def test_published_preflop_counts(row):
    holes = [mask(hole) for hole in row["holes"].split()]
    result = calculate_equity(holes, 0, SimulationOptions.exact(), game=game_type(row["game"]))
    boards = int(row["boards"])
    assert result.trials == boards
    assert round(result.players[0].winrate * boards) == int(row["wins"])
    assert round(result.chop_rate * boards) == int(row["ties"])


def test_heads_up_preflop_exact_and_sampled():
    holes = [mask("AhAd"), mask("KcKs")]
    exact = calculate_equity(holes, 0, SimulationOptions())
    assert exact.exact is True
    assert exact.trials == 1712304
    sampled = calculate_equity(holes, 0, SimulationOptions.mc_seeded(10000, 1))
    assert sampled.exact is False
    assert sampled.trials == 10000
    for fast, slow in zip(sampled.players, exact.players):
        assert fast.std_error > 0
        assert fast.equity == pytest.approx(slow.equity, abs=5 * fast.std_error)


def test_complete_royal_board_is_one_tied_board():
    result = calculate_equity([mask("2c3d"), mask("4h5c")], mask("AsKsQsJsTs"), SimulationOptions.mc_random(10**6))
    assert (result.exact, result.trials, result.chop_rate) == (True, 1, 1.0)
    assert [(p.winrate, p.equity, p.std_error) for p in result.players] == [(0.0, 0.5, 0.0)] * 2


def test_no_players_returns_empty_result():
    result = calculate_equity([], 0, SimulationOptions.exact())
    assert result.players == []
    assert (result.trials, result.exact, result.chop_rate) == (0, False, 0.0)
    # No other check is made without players.
    assert calculate_equity([], mask("2c"), SimulationOptions.mc_random(10)).trials == 0


def test_one_player_always_wins():
    result = calculate_equity([mask("2c7d")], mask("AsKsQs"), SimulationOptions.exact())
    assert result.trials == 1081
    assert (result.players[0].winrate, result.players[0].equity, result.chop_rate) == (1.0, 1.0, 0.0)


def test_result_properties_are_read_only():
    result = calculate_equity([mask("AsKs"), mask("QhQd")], mask("2s7sTcJd"), SimulationOptions.exact())
    with pytest.raises(AttributeError):
        result.trials = 3
    with pytest.raises(AttributeError):
        result.players[0].equity = 0.5
    assert isinstance(result.players[0], simulation.PlayerEquity)
    assert isinstance(result.trials, int)


ELEVEN = [mask("AsKs")] * 11
THIRTY_THREE = [mask("AsKsQsJs")] * 33


FAILURES = pytest.mark.parametrize(
    ("holes", "board", "options", "game", "error", "message"),
    [
        (
            [mask("AsKs")],
            0,
            SimulationOptions.mc_random(-1),
            GameType.Holdem,
            RuntimeError,
            "calculate_equity: iterations must be >= 0",
        ),
        (
            [mask("AsKs")],
            mask("2c3c"),
            SimulationOptions(),
            GameType.Holdem,
            RuntimeError,
            "calculate_equity: board must have 0 (preflop) or 3-5 (flop/turn/river) cards",
        ),
        (
            ELEVEN,
            0,
            SimulationOptions(),
            GameType.Holdem,
            ValueError,
            "calculate_equity: at most 10 players supported for Hold'em (got 11)",
        ),
        (
            THIRTY_THREE,
            0,
            SimulationOptions(),
            GameType.Plo,
            ValueError,
            "calculate_equity: at most 32 players supported for PLO (got 33)",
        ),
        (
            [mask("AsKs"), mask("QhQd")],
            0,
            SimulationOptions(),
            GameType.Plo,
            RuntimeError,
            "calculate_equity: invalid hole mask card count",
        ),
        (
            [mask("AsKs"), mask("KsQd")],
            0,
            SimulationOptions(),
            GameType.Holdem,
            RuntimeError,
            "calculate_equity: overlapping cards between players or board",
        ),
        (
            [mask("AsKs"), mask("QhQd")],
            mask("Qd2c3c"),
            SimulationOptions(),
            GameType.Holdem,
            RuntimeError,
            "calculate_equity: overlapping cards between players or board",
        ),
    ],
)


@FAILURES
def test_failures(holes, board, options, game, error, message):
    with pytest.raises(error) as caught:
        calculate_equity(holes, board, options, game=game)
    assert str(caught.value) == message
    assert type(caught.value) is error


@FAILURES
def test_equity_figures_fails_as_calculate_equity(holes, board, options, game, error, message):
    with pytest.raises(error) as caught:
        equity_figures(holes, board, options, game)
    assert str(caught.value) == message
    assert type(caught.value) is error


@pytest.mark.parametrize(
    ("holes", "board", "options", "game"),
    [
        (["AsKs", "QhQd"], "Js8s2c", SimulationOptions.exact(), GameType.Holdem),
        (["AsKs", "QhQd", "7c6c"], "Js8s2c7d3h", SimulationOptions.exact(), GameType.Holdem),
        (["AsKs", "QhQd"], "", SimulationOptions.mc_seeded(5_000, 9), GameType.Holdem),
        (["AsKsQhJh", "9c9d8c7d"], "Ts9h2s", SimulationOptions.exact(), GameType.Plo),
    ],
)
def test_equity_figures_are_the_figures_of_calculate_equity(holes, board, options, game):
    masks = [mask(hole) for hole in holes]
    result = calculate_equity(masks, mask(board), options, game=game)
    players = tuple((p.equity, p.winrate, p.std_error) for p in result.players)
    assert equity_figures(masks, mask(board), options, game) == (players, result.chop_rate, result.trials, result.exact)


@pytest.mark.parametrize(
    "call",
    [
        lambda: calculate_equity([mask("AsKs")], 0, SimulationOptions(), GameType.Plo),
        lambda: calculate_equity([mask("AsKs")], 0, SimulationOptions(), game=1),
        lambda: calculate_equity([mask("AsKs")], 0, None),
        lambda: calculate_equity([-1], 0, SimulationOptions()),
        lambda: calculate_equity(["AsKs"], 0, SimulationOptions()),
        lambda: calculate_equity([2**64], 0, SimulationOptions()),
        lambda: calculate_equity([mask("AsKs")], -1, SimulationOptions()),
        lambda: calculate_equity(mask("AsKs"), 0, SimulationOptions()),
    ],
)
def test_argument_types(call):
    with pytest.raises(TypeError):
        call()


def test_arguments_by_keyword_and_tuple_masks():
    result = calculate_equity(
        hole_masks=(mask("AsKsQsJs"), mask("2c2d3c3d")),
        board_mask=mask("Ts9s2h"),
        options=SimulationOptions(),
        game=GameType.Plo,
    )
    assert result.trials == 820
    positional = calculate_equity(
        [mask("AsKsQsJs"), mask("2c2d3c3d")], mask("Ts9s2h"), SimulationOptions(), game=GameType.Plo
    )
    assert figures(result) == figures(positional)


SEEDED_CASES = [
    ([mask("AsKs"), mask("QhQd")], 0, GameType.Holdem, 1_000_000),
    ([mask("AsKs"), mask("QhQd"), mask("7c6c"), mask("2d2h"), mask("JcTc"), mask("9h8h")], 0, GameType.Holdem, 250_000),
    ([mask("AcKcQhJh"), mask("Td9d8s7s")], 0, GameType.Plo, 70_000),
]


def figures(result):
    return (
        [(p.winrate, p.equity, p.std_error) for p in result.players],
        result.chop_rate,
        result.trials,
        result.exact,
    )


@pytest.mark.parametrize(("holes", "board", "game", "iterations"), SEEDED_CASES)
def test_seeded_results_do_not_depend_on_threads(monkeypatch, holes, board, game, iterations):
    monkeypatch.delenv("RUVOK_NUM_THREADS", raising=False)
    monkeypatch.delenv("RVK_NUM_THREADS", raising=False)
    runs = []
    for threads in (1, 2, 16, 0):
        options = SimulationOptions.mc_seeded(iterations, 42)
        options.threads = threads
        runs.append(figures(calculate_equity(holes, board, options, game=game)))
    for name, value in [("RUVOK_NUM_THREADS", "3"), ("RVK_NUM_THREADS", "5"), ("RUVOK_NUM_THREADS", "bad")]:
        monkeypatch.setenv(name, value)
        runs.append(figures(calculate_equity(holes, board, SimulationOptions.mc_seeded(iterations, 42), game=game)))
    assert all(run == runs[0] for run in runs)
    assert runs[0][2] == iterations
    assert runs[0][3] is False


def test_different_seeds_and_unseeded_runs_differ():
    holes = [mask("AsKs"), mask("QhQd")]
    a = figures(calculate_equity(holes, 0, SimulationOptions.mc_seeded(20000, 1)))
    b = figures(calculate_equity(holes, 0, SimulationOptions.mc_seeded(20000, 2)))
    c = figures(calculate_equity(holes, 0, SimulationOptions.mc_random(20000)))
    d = figures(calculate_equity(holes, 0, SimulationOptions.mc_random(20000)))
    assert a != b
    assert c != d


def test_other_python_threads_run_during_a_calculation():
    holes = [mask("AcKcQhJh"), mask("Td9d8s7s")]
    # Long enough for many ticks, yet fewer trials than the 1,086,008 boards (else exact).
    options = SimulationOptions.mc_seeded(1_000_000, 9)
    options.threads = 1
    window = {}

    def calculate():
        window["start"] = time.perf_counter()
        window["result"] = calculate_equity(holes, 0, options, game=GameType.Plo)
        window["end"] = time.perf_counter()

    worker = threading.Thread(target=calculate)
    ticks = []
    worker.start()
    while worker.is_alive():
        ticks.append(time.perf_counter())
        time.sleep(0.001)
    worker.join()
    assert window["result"].trials == 1_000_000
    inside = [t for t in ticks if window["start"] < t < window["end"]]
    # Holding the lock would let at most one switch interval of ticks through.
    assert window["end"] - window["start"] > 0.05
    assert len(inside) >= 20
