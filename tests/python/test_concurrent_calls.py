"""Several Python threads calculating at once get exactly the serial results."""

from concurrent.futures import ThreadPoolExecutor

from _ruvok.range import Range
from _ruvok.simulation import (
    GameType,
    RangeEquityMode,
    SimulationOptions,
    calculate_equity,
    calculate_range_equity,
)
from test_range_equity import mask_of as mask


def options(iterations, threads):
    chosen = SimulationOptions.mc_seeded(iterations, 11) if iterations else SimulationOptions.exact()
    chosen.threads = threads
    return chosen


def equity_figures(result):
    return [(p.winrate, p.equity, p.std_error) for p in result.players], result.chop_rate, result.trials


def range_figures(result):
    lines = [(e.combo_mask, e.equity, e.weight) for e in result.hero + result.villain]
    return lines, result.hero_aggregate_equity, result.aggregate_std_error, result.trials


HERO = Range.from_string("AA, KK:0.5, AKs, QJo:0.25")
VILLAIN = Range.from_string("TT+, AQs+:0.75, 98s, 76s")
PLO_HERO = Range.from_string("AsAhKsKh, QdQcJhTh:0.5", GameType.Plo)
PLO_VILLAIN = Range.from_string("7h6h5c4c, Td9d8s7s", GameType.Plo)

CALLS = [
    lambda threads: equity_figures(calculate_equity([mask("AsKs"), mask("QhQd")], 0, options(150_000, threads))),
    lambda threads: equity_figures(
        calculate_equity([mask("AsKs"), mask("QhQd"), mask("7c6c")], mask("Ts9s2h"), options(0, threads))
    ),
    lambda threads: equity_figures(
        calculate_equity([mask("AcKcQhJh"), mask("Td9d8s7s")], mask("2c3d4h"), options(0, threads), game=GameType.Plo)
    ),
    lambda threads: range_figures(calculate_range_equity(HERO, VILLAIN, mask("Kd9h4c"), options(0, threads))),
    lambda threads: range_figures(
        calculate_range_equity(HERO, VILLAIN, 0, options(70_000, threads), RangeEquityMode.AggregateOnly)
    ),
    lambda threads: range_figures(calculate_range_equity(PLO_HERO, PLO_VILLAIN, mask("2c3d4h"), options(0, threads))),
]


def test_threads_calculating_at_once_match_serial_calls():
    serial = [call(1) for call in CALLS]
    # Every call three times on eight Python threads, the engine's own workers varying too.
    jobs = [(index, threads) for index in range(len(CALLS)) for threads in (1, 2, 0)]
    with ThreadPoolExecutor(max_workers=8) as pool:
        results = list(pool.map(lambda job: (job[0], CALLS[job[0]](job[1])), jobs))
    for index, figures in results:
        assert figures == serial[index], index
