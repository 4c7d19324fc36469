import pickle
import threading

import pytest

import _ruvok
from _ruvok.range import Combo, Range
from _ruvok.simulation import (
    GameType,
    RangeEquityEntry,
    RangeEquityMode,
    RangeEquityResult,
    SimulationOptions,
    calculate_equity,
    calculate_range_equity,
)
from shared_tables import game_type, mask_of, read_table


def weighted_range(entries, game=GameType.Holdem):
    combos = []
    for text, weight in entries:
        combo = Combo()
        combo.mask = mask_of(text)
        combo.weight = weight
        combos.append(combo)
    return Range(combos, game)


def reference(hero, villain, board, game):
    """Lines and aggregate from exact heads-up equities of every compatible pair."""
    hero_acc = [[0.0, 0.0] for _ in hero]
    villain_acc = [[0.0, 0.0] for _ in villain]
    pair_sum = pair_weight = 0.0
    for h, (hero_text, wh) in enumerate(hero):
        for v, (villain_text, wv) in enumerate(villain):
            hm, vm = mask_of(hero_text), mask_of(villain_text)
            if hm & vm:
                continue
            m = calculate_equity([hm, vm], board, SimulationOptions.exact(), game=game).players[0].equity
            hero_acc[h][0] += m * wv
            hero_acc[h][1] += wv
            villain_acc[v][0] += (1 - m) * wh
            villain_acc[v][1] += wh
            pair_sum += m * wh * wv
            pair_weight += wh * wv
    hero_lines = [(mask_of(t), s / w, wt) for (t, wt), (s, w) in zip(hero, hero_acc) if w > 0]
    villain_lines = [(mask_of(t), s / w, wt) for (t, wt), (s, w) in zip(villain, villain_acc) if w > 0]
    return hero_lines, villain_lines, pair_sum / pair_weight


def lines(entries):
    return [(e.combo_mask, e.equity, e.weight) for e in entries]


def assert_lines_close(got, want):
    assert [(m, w) for m, _, w in got] == [(m, w) for m, _, w in want]
    for (_, e_got, _), (_, e_want, _) in zip(got, want):
        assert e_got == pytest.approx(e_want, abs=1e-12)


def shared_side(game, side):
    """One side's weighted combos from the range tables shared with the C++ tests."""
    rows = read_table("range_equity_combos.csv")
    combos = [(row["combo"], float(row["weight"])) for row in rows if (row["game"], row["side"]) == (game, side)]
    assert combos, f"no {game} {side} combos in the shared table"
    return combos


HOLDEM_HERO = shared_side("holdem", "hero")
HOLDEM_VILLAIN = shared_side("holdem", "villain")
PLO_HERO = shared_side("plo", "hero")


@pytest.mark.parametrize("row", read_table("range_equity_boards.csv"), ids=lambda row: row["board"])
def test_per_combo_matches_heads_up_equities(row):
    board_mask, game = mask_of(row["board"]), game_type(row["game"])
    hero, villain = shared_side(row["game"], "hero"), shared_side(row["game"], "villain")
    result = calculate_range_equity(
        weighted_range(hero, game), weighted_range(villain, game), board_mask, SimulationOptions.exact()
    )
    hero_lines, villain_lines, aggregate = reference(hero, villain, board_mask, game)
    assert_lines_close(lines(result.hero), hero_lines)
    assert_lines_close(lines(result.villain), villain_lines)
    assert result.hero_aggregate_equity == pytest.approx(aggregate, abs=1e-12)
    assert result.villain_aggregate_equity == pytest.approx(1 - aggregate, abs=1e-12)
    assert result.trials == int(row["boards"])
    assert result.exact is True
    assert result.aggregate_std_error == 0.0


def test_aggregate_only_modes():
    hero, villain = weighted_range(HOLDEM_HERO), weighted_range(HOLDEM_VILLAIN)
    board = mask_of("Jd7c2s")
    exact = calculate_range_equity(hero, villain, board, SimulationOptions.exact(), RangeEquityMode.PerCombo)
    exact_aggregate = calculate_range_equity(
        hero, villain, board, SimulationOptions.exact(), mode=RangeEquityMode.AggregateOnly
    )
    assert exact_aggregate.hero == [] and exact_aggregate.villain == []
    assert exact_aggregate.hero_aggregate_equity == exact.hero_aggregate_equity
    assert exact_aggregate.trials == 1176 and exact_aggregate.exact is True

    sampled = calculate_range_equity(
        hero, villain, board, SimulationOptions.mc_seeded(50000, 9), RangeEquityMode.AGGREGATE_ONLY
    )
    assert sampled.hero == [] and sampled.villain == []
    assert sampled.trials == 50000 and sampled.exact is False
    assert 0 < sampled.aggregate_std_error < 0.01
    assert abs(sampled.hero_aggregate_equity - exact.hero_aggregate_equity) < 5 * sampled.aggregate_std_error
    assert sampled.villain_aggregate_equity == 1 - sampled.hero_aggregate_equity


@pytest.mark.parametrize("mode", [RangeEquityMode.PerCombo, RangeEquityMode.AggregateOnly])
def test_seeded_results_do_not_depend_on_threads(mode):
    hero = Range.from_string("QQ+, AKs, AQo, 98s")
    villain = Range.from_string("22+, ATs+, KQo")
    board = mask_of("Kd9h4c")
    results = []
    for threads in (1, 2, 3, 0, -1):
        options = SimulationOptions.mc_seeded(300 if mode == RangeEquityMode.PerCombo else 200000, 21)
        options.threads = threads
        r = calculate_range_equity(hero, villain, board, options, mode)
        results.append((lines(r.hero), lines(r.villain), r.hero_aggregate_equity, r.aggregate_std_error, r.trials))
    assert all(r == results[0] for r in results)


def test_range_equity_mode_enumeration():
    assert RangeEquityMode.PER_COMBO == RangeEquityMode.PerCombo
    assert RangeEquityMode.AGGREGATE_ONLY == RangeEquityMode.AggregateOnly
    assert RangeEquityMode.AGGREGATE_ONLY.name == "AggregateOnly"
    assert RangeEquityMode.PER_COMBO.name == "PerCombo"
    assert [int(RangeEquityMode.PerCombo), int(RangeEquityMode.AggregateOnly)] == [0, 1]
    assert RangeEquityMode(1) == RangeEquityMode.AggregateOnly
    assert list(RangeEquityMode.__members__) == ["PerCombo", "AggregateOnly", "PER_COMBO", "AGGREGATE_ONLY"]
    assert repr(RangeEquityMode.AGGREGATE_ONLY) == "<RangeEquityMode.AggregateOnly: 1>"
    assert pickle.loads(pickle.dumps(RangeEquityMode.AGGREGATE_ONLY)) == RangeEquityMode.AggregateOnly
    assert not hasattr(_ruvok.simulation, "PerCombo")


def test_result_classes_are_read_only():
    result = calculate_range_equity(
        weighted_range(HOLDEM_HERO), weighted_range(HOLDEM_VILLAIN), mask_of("Ts8d3c4h"), SimulationOptions.exact()
    )
    entry = result.hero[0]
    assert isinstance(result, RangeEquityResult) and isinstance(entry, RangeEquityEntry)
    with pytest.raises(AttributeError):
        result.trials = 1
    with pytest.raises(AttributeError):
        entry.equity = 0.5
    with pytest.raises(TypeError):
        RangeEquityEntry()
    with pytest.raises(TypeError):
        RangeEquityResult()


HOLDEM_ADVICE = "Reduce SimulationOptions::iterations or narrow the range / fix more board cards."
PLO_ADVICE = (
    "PLO hands are 4 cards, so a range expands into far more combos than the Hold'em equivalent and the per-combo "
    "engine does not scale to wide PLO ranges. Use RangeEquityMode::AggregateOnly with "
    "SimulationOptions::mc_seeded(iterations, seed), or narrow the range / fix more board cards."
)


@pytest.mark.parametrize(
    "make_args, error, message",
    [
        (
            lambda: (
                Range.from_string("AA"),
                weighted_range(PLO_HERO, GameType.Plo),
                1,
                SimulationOptions.mc_random(-1),
            ),
            ValueError,
            "calculate_range_equity: hero range is Hold'em but villain range is PLO; both ranges must be the same game",
        ),
        (
            lambda: (Range.from_string("AA"), Range.from_string("KK"), 0, SimulationOptions.mc_random(-1)),
            RuntimeError,
            "calculate_range_equity: iterations must be >= 0",
        ),
        (
            lambda: (Range.from_string("AA"), Range.from_string("KK"), mask_of("2c3c"), SimulationOptions.exact()),
            RuntimeError,
            "calculate_range_equity: board must have 0 (preflop) or 3-5 (flop/turn/river) cards",
        ),
        (
            lambda: (Range.all(), Range.all(), 0, SimulationOptions.exact()),
            RuntimeError,
            f"calculate_range_equity: would allocate ~{1326 * 2598960 * 4 // 1048576} MB of evaluation cache "
            f"(limit 512 MB). {HOLDEM_ADVICE}",
        ),
        (
            lambda: (Range.all(GameType.Plo), Range.all(GameType.Plo), mask_of("Jd7c2s"), SimulationOptions.exact()),
            RuntimeError,
            "calculate_range_equity: this PLO range-vs-range request would allocate "
            f"~{211876 * 1176 * 4 // 1048576} MB of evaluation cache (limit 512 MB). {PLO_ADVICE}",
        ),
    ],
)
def test_failures(make_args, error, message):
    with pytest.raises(error) as caught:
        calculate_range_equity(*make_args())
    assert str(caught.value) == message


def test_ranges_that_block_each_other():
    same = Range.from_string("AsKs")
    board = mask_of("Jd7c2h")
    result = calculate_range_equity(same, same, board, SimulationOptions.exact())
    assert result.hero == [] and result.villain == []
    assert result.hero_aggregate_equity == 0.0 and result.villain_aggregate_equity == 0.0
    assert result.trials == 1176
    with pytest.raises(RuntimeError) as caught:
        calculate_range_equity(same, same, board, SimulationOptions.mc_seeded(100, 1), RangeEquityMode.AggregateOnly)
    assert str(caught.value) == (
        "calculate_range_equity: no card-compatible hero/villain combo pair found after 10000 draws; "
        "the two ranges appear to block each other"
    )


def test_argument_types():
    hero, villain = Range.from_string("AA"), Range.from_string("KK")
    with pytest.raises(TypeError):
        calculate_range_equity(hero, villain, 0, SimulationOptions.exact(), 1)
    with pytest.raises(TypeError):
        calculate_range_equity(hero, villain, 0, None)
    with pytest.raises(TypeError):
        calculate_range_equity(hero, villain, -1, SimulationOptions.exact())
    result = calculate_range_equity(
        hero_range=hero,
        villain_range=villain,
        board_mask=mask_of("2c7d9h"),
        options=SimulationOptions.exact(),
        mode=RangeEquityMode.PerCombo,
    )
    assert len(result.hero) == 6 and len(result.villain) == 6


def test_other_threads_run_during_a_calculation():
    ticks = 0
    stop = threading.Event()

    def count():
        nonlocal ticks
        while not stop.is_set():
            ticks += 1

    worker = threading.Thread(target=count)
    worker.start()
    try:
        options = SimulationOptions.mc_seeded(3000000, 5)
        options.threads = 1
        before = ticks
        calculate_range_equity(
            Range.from_string("22+, A2s+"),
            Range.from_string("KQo, JTs"),
            mask_of("Kd9h4c"),
            options,
            RangeEquityMode.AggregateOnly,
        )
        during = ticks - before
    finally:
        stop.set()
        worker.join()
    assert during > 1000
