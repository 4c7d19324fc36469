"""progress= and target_std_error= on the long calls of _ruvok."""

import math
import threading

import pytest

from _ruvok.canonicalize import generate_canonical_situations, generate_canonical_situations_array
from _ruvok.range import Range
from _ruvok.simulation import (
    GameType,
    RangeEquityMode,
    SimulationOptions,
    calculate_equity,
    calculate_range_equity,
)
from ruvok import cards_mask

CHUNK_TRIALS = 65536
HEADS_UP = [cards_mask("AsKs"), cards_mask("QhQd")]


def seeded(iterations: int, threads: int = 0, seed: int = 3) -> SimulationOptions:
    options = SimulationOptions.mc_seeded(iterations, seed)
    options.threads = threads
    return options


class Recorder:
    """A progress callable that keeps every call and the thread it came on."""

    def __init__(self) -> None:
        self.calls: list[tuple[int, int]] = []
        self.threads: set[int] = set()

    def __call__(self, done: int, total: int) -> None:
        self.calls.append((done, total))
        self.threads.add(threading.get_ident())

    def check_reached(self, total: int) -> None:
        assert self.calls[-1] == (total, total)
        assert [call for call in self.calls if call[0] == call[1]] == [(total, total)]
        assert all(t == total for _, t in self.calls)
        dones = [done for done, _ in self.calls]
        assert dones == sorted(dones)
        assert self.threads == {threading.get_ident()}


def test_progress_of_a_long_call_comes_on_the_calling_thread_and_reaches_the_total_once() -> None:
    progress = Recorder()
    everything = Range.all()
    calculate_range_equity(
        everything, everything, 0, seeded(30_000_000, 2), RangeEquityMode.AggregateOnly, progress=progress
    )
    assert len(progress.calls) > 1, "a call of a second or more reports while it runs"
    progress.check_reached(30_000_000)


@pytest.mark.parametrize(
    ("call", "total"),
    [
        (lambda p: calculate_equity(HEADS_UP, cards_mask("Js8s2c"), SimulationOptions.exact(), progress=p), 91),
        (lambda p: calculate_equity(HEADS_UP, 0, seeded(100_000), progress=p), 100_000),
        (
            lambda p: calculate_equity(
                [cards_mask("AsAhKsKh"), cards_mask("JdTd9c8c")],
                0,
                SimulationOptions.exact(),
                game=GameType.Plo,
                progress=p,
            ),
            6188,
        ),
        (
            lambda p: calculate_range_equity(
                Range.from_string("QQ+"), Range.from_string("AKs, 76s"), 0, seeded(500), progress=p
            ),
            26 * 500 + 18 * 8 * 500,
        ),
        (lambda p: generate_canonical_situations_array(3, progress=p), 1286792),
    ],
    ids=["exact_flop", "sampled", "exact_plo", "per_combo", "canonical_array"],
)
def test_progress_reaches_the_total_exactly_once(call: object, total: int) -> None:
    progress = Recorder()
    call(progress)  # type: ignore[operator]
    progress.check_reached(total)


def test_progress_on_the_situation_list() -> None:
    progress = Recorder()
    situations = generate_canonical_situations(3, progress=progress)
    assert len(situations) == 1286792
    progress.check_reached(1286792)


def test_an_exception_from_progress_stops_the_call_and_propagates() -> None:
    class Enough(Exception):
        pass

    def stop(done: int, total: int) -> None:
        raise Enough(f"{done} of {total}")

    everything = Range.all()
    with pytest.raises(Enough):
        calculate_range_equity(
            everything, everything, 0, seeded(2_000_000_000, 2), RangeEquityMode.AggregateOnly, progress=stop
        )


def test_progress_must_be_callable() -> None:
    with pytest.raises(TypeError):
        calculate_equity(HEADS_UP, 0, SimulationOptions.exact(), progress=42)  # type: ignore[arg-type]


def largest_error(result: object) -> float:
    return max(player.std_error for player in result.players)  # type: ignore[attr-defined]


def test_target_precision_is_the_same_for_any_thread_count_and_stops_at_a_whole_chunk() -> None:
    hands = HEADS_UP + [cards_mask("7c6c")]
    results = [calculate_equity(hands, 0, seeded(1_300_000, threads), target_std_error=0.001) for threads in (1, 2, 8)]
    first = results[0]
    assert first.trials % CHUNK_TRIALS == 0 and first.trials < 1_300_000
    assert largest_error(first) <= 0.001
    for other in results[1:]:
        assert other.trials == first.trials
        assert [(p.equity, p.winrate, p.std_error) for p in other.players] == [
            (p.equity, p.winrate, p.std_error) for p in first.players
        ]
    # One chunk fewer would not have reached the target.
    shorter = calculate_equity(hands, 0, seeded(first.trials - CHUNK_TRIALS, 1))
    assert largest_error(shorter) > 0.001
    plain = calculate_equity(hands, 0, seeded(first.trials, 1))
    assert [p.equity for p in plain.players] == [p.equity for p in first.players]


def test_target_precision_of_the_aggregate_sampler() -> None:
    hero, villain = Range.from_string("QQ+, AKs"), Range.from_string("22+, A2s+, KTo+")
    results = [
        calculate_range_equity(
            hero, villain, 0, seeded(50_000_000, threads), RangeEquityMode.AggregateOnly, target_std_error=0.0007
        )
        for threads in (1, 2, 8)
    ]
    assert {(r.trials, r.hero_aggregate_equity, r.aggregate_std_error) for r in results} == {
        (results[0].trials, results[0].hero_aggregate_equity, results[0].aggregate_std_error)
    }
    assert results[0].trials % CHUNK_TRIALS == 0 and results[0].aggregate_std_error <= 0.0007


@pytest.mark.parametrize(
    ("call", "message"),
    [
        (
            lambda: calculate_equity(HEADS_UP, 0, seeded(1000), target_std_error=-1.0),
            "calculate_equity: target_std_error must be a number >= 0",
        ),
        (
            lambda: calculate_equity(HEADS_UP, 0, seeded(1000), target_std_error=math.nan),
            "calculate_equity: target_std_error must be a number >= 0",
        ),
        (
            lambda: calculate_equity(HEADS_UP, 0, SimulationOptions.exact(), target_std_error=0.01),
            "calculate_equity: target_std_error needs Monte Carlo iterations (iterations > 0)",
        ),
        (
            lambda: calculate_range_equity(
                Range.from_string("QQ+"), Range.from_string("AKs"), 0, seeded(1000), target_std_error=0.01
            ),
            "calculate_range_equity: target_std_error needs the aggregate-only mode, the one that reports a "
            "standard error",
        ),
    ],
    ids=["negative", "nan", "exact", "per_combo"],
)
def test_bad_targets_raise_value_error(call: object, message: str) -> None:
    with pytest.raises(ValueError) as raised:
        call()  # type: ignore[operator]
    assert str(raised.value) == message
