"""_ruvok's multiway range equity: exact and seeded figures, thread counts,
errors with their messages, a stopped call, and the split into pickled
parts merged back into the bits of the whole run."""

import pickle
import threading

import pytest

from _ruvok.range import Range
from _ruvok.simulation import (
    GameType,
    MultiwayRangeResult,
    SimulationOptions,
    calculate_multiway_range_equity,
)
from _ruvok.split import (
    MultiwayRangeEquityPart,
    merge_multiway_range_equity,
    multiway_range_equity_part,
    multiway_range_equity_pieces,
)
from shared_tables import mask_of

OP = "calculate_multiway_range_equity: "


def seats(*texts, game=GameType.Holdem):
    return [Range.all(game) if text == "random" else Range.from_string(text, game) for text in texts]


def options(iterations=0, seed=0, threads=0):
    chosen = SimulationOptions.mc_seeded(iterations, seed) if iterations else SimulationOptions.exact()
    chosen.threads = threads
    return chosen


def figures(result):
    return (result.equity, result.win, result.tie, result.std_error, result.deals, result.exact)


def test_exact_figures_of_a_flop_with_a_dead_card():
    ranges = seats("QQ+, AKs, AcQc", "A2s+", "random")
    result = calculate_multiway_range_equity(ranges, mask_of("2c4c5h"), options(), dead=mask_of("Jc"))
    assert isinstance(result, MultiwayRangeResult)
    assert result.exact
    assert result.equity == pytest.approx([0.4735525164, 0.3078226605, 0.2186248231], abs=1e-9)
    assert result.std_error == [0.0, 0.0, 0.0]
    for seat in range(3):
        assert result.win[seat] + result.tie[seat] <= 1.0
        assert result.win[seat] <= result.equity[seat] <= result.win[seat] + result.tie[seat]
    assert sum(result.equity) == pytest.approx(1.0, abs=1e-12)


@pytest.mark.parametrize("threads", [1, 2, 3, 16])
def test_every_thread_count_gives_the_same_bits(threads):
    ranges = seats("AK, QQ+", "AQs, KQs, JJ", "random")
    board = mask_of("Qh7c2d")
    for chosen in (options(), options(200000, 11)):
        chosen_one = SimulationOptions()
        chosen_one.iterations, chosen_one.seed, chosen_one.deterministic = (
            chosen.iterations,
            chosen.seed,
            chosen.deterministic,
        )
        chosen_one.threads = 1
        chosen.threads = threads
        one = calculate_multiway_range_equity(ranges, board, chosen_one)
        assert figures(calculate_multiway_range_equity(ranges, board, chosen)) == figures(one)


def test_sampled_run_is_near_the_exact_one_and_reports_trials():
    ranges = seats("AhKh", "random", "random")
    exact = calculate_multiway_range_equity(ranges, mask_of("Kd7c2s"), options())
    sampled = calculate_multiway_range_equity(ranges, mask_of("Kd7c2s"), options(300000, 5))
    assert not sampled.exact and sampled.deals == 300000
    for seat in range(3):
        assert 0.0 < sampled.std_error[seat] < 0.002
        assert abs(sampled.equity[seat] - exact.equity[seat]) < 5 * sampled.std_error[seat]


def test_target_std_error_stops_early():
    result = calculate_multiway_range_equity(
        seats("AhKh", "random", "random"), 0, options(10_000_000, 3), target_std_error=0.003
    )
    assert result.deals < 10_000_000
    assert max(result.std_error) <= 0.003


@pytest.mark.parametrize(
    ("texts", "board", "dead", "message"),
    [
        (["AA"], "", "", "at least 2 seats are needed, got 1"),
        (["random"] * 11, "", "", "11 seats, but Hold'em seats at most 10"),
        (["AA", "KK"], "2c3c", "", "board must have 0 (preflop) or 3-5 (flop/turn/river) cards"),
        (["AA", "KK"], "2c3c4c", "Jc3c", "dead card 3c is on the board"),
        (["AA", "KK"], "Ac3c4c", "AsAd", "seat 1's range is empty after the board and dead cards"),
        (
            ["AKs", "AA", "AA", "AA"],
            "",
            "",
            "the seats' ranges can never be dealt together: every deal of one combo per seat shares a card",
        ),
    ],
)
def test_bad_questions_raise_with_their_messages(texts, board, dead, message):
    with pytest.raises((ValueError, RuntimeError)) as raised:
        calculate_multiway_range_equity(seats(*texts), mask_of(board), options(), dead=mask_of(dead))
    assert str(raised.value) == OP + message
    expected_type = RuntimeError if message.startswith("board") else ValueError
    assert type(raised.value) is expected_type


def test_seats_of_different_games_and_none_are_refused():
    mixed = [*seats("AA", "KK"), Range.from_string("AAKK", GameType.Plo)]
    with pytest.raises(ValueError, match="^" + OP + "seat 3's range is PLO but seat 1's is Hold'em"):
        calculate_multiway_range_equity(mixed, 0, options())
    with pytest.raises(ValueError, match=r"ranges\[1\] is None"):
        calculate_multiway_range_equity([seats("AA")[0], None], 0, options())


def test_a_stopped_progress_callable_ends_the_call():
    class Stop(Exception):
        pass

    calls = []

    def progress(done, total):
        calls.append((done, total))
        raise Stop

    with pytest.raises(Stop):
        calculate_multiway_range_equity(seats("AA, KK", "QQ, JJ", "AK", "TT-88"), 0, options(), progress=progress)
    assert calls and calls[0][1] == 2598960


def test_a_call_on_another_thread_runs_while_this_one_waits():
    results = []
    worker = threading.Thread(
        target=lambda: results.append(calculate_multiway_range_equity(seats("AsAh", "random"), 0, options(100000, 1)))
    )
    worker.start()
    worker.join()
    assert results[0].deals == 100000


@pytest.mark.parametrize(
    ("chosen", "board", "dead"),
    [(options(3 * 65536 + 17, 9), "Qh7c2d", "As"), (options(), "Qh7c2d", ""), (options(), "Qh7c2d9s", "Kh")],
)
def test_pickled_parts_merge_into_the_whole_run(chosen, board, dead):
    ranges = seats("AK, QQ+", "AQs, KQs, JJ", "T9s, 88")
    whole = calculate_multiway_range_equity(ranges, mask_of(board), chosen, dead=mask_of(dead))
    pieces = multiway_range_equity_pieces(ranges, mask_of(board), chosen, dead=mask_of(dead))
    assert pieces >= 2
    cuts = [(0, 1), (1, pieces - 1), (pieces - 1, pieces)] if pieces > 2 else [(0, 1), (1, 2)]
    parts = [
        pickle.loads(
            pickle.dumps(multiway_range_equity_part(ranges, mask_of(board), chosen, first, last, dead=mask_of(dead)))
        )
        for first, last in cuts
    ]
    assert all(isinstance(part, MultiwayRangeEquityPart) and part.seats == 3 for part in parts)
    assert [(p.first_piece, p.last_piece, p.pieces) for p in parts] == [(a, b, pieces) for a, b in cuts]
    assert figures(merge_multiway_range_equity(list(reversed(parts)))) == figures(whole)


def test_merge_refuses_parts_that_do_not_fit():
    ranges = seats("AK, QQ+", "AQs, KQs, JJ", "random")
    chosen = options(2 * 65536, 4)
    first = multiway_range_equity_part(ranges, 0, chosen, 0, 1)
    second = multiway_range_equity_part(ranges, 0, chosen, 1, 2)
    with pytest.raises(
        ValueError,
        match=r"^merge_multiway_range_equity: the parts do not hold every piece exactly once \(piece 1 is missing\)$",
    ):
        merge_multiway_range_equity([first])
    other = multiway_range_equity_part(ranges, 0, options(2 * 65536, 5), 1, 2)
    with pytest.raises(ValueError, match="^merge_multiway_range_equity: the parts come from different calculations$"):
        merge_multiway_range_equity([first, other])
    state = list(second.__getstate__())
    state[8] = state[8][:-1]
    cut = MultiwayRangeEquityPart.__new__(MultiwayRangeEquityPart)
    cut.__setstate__(tuple(state))
    with pytest.raises(
        ValueError,
        match=r"^merge_multiway_range_equity: parts\[1\] declares 1 pieces of 3 seats but its alone hold 2 entries$",
    ):
        merge_multiway_range_equity([first, cut])
    state = list(second.__getstate__())
    state[9] = [-1.0] + state[9][1:]
    negative = MultiwayRangeEquityPart.__new__(MultiwayRangeEquityPart)
    negative.__setstate__(tuple(state))
    with pytest.raises(
        ValueError, match="^ruvok_multiway_merge_pieces: piece 1 holds a count that is negative or not a number$"
    ):
        merge_multiway_range_equity([first, negative])
    with pytest.raises(IndexError):
        multiway_range_equity_part(ranges, 0, chosen, 1, 3)
    with pytest.raises(ValueError, match="needs a fixed seed"):
        multiway_range_equity_pieces(ranges, 0, SimulationOptions.mc_random(1000))
