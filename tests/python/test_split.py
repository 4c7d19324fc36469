"""_ruvok.split: chunk ranges of one seeded run, pickled as they would be
between processes, merge into the bits of the whole run made in one call."""

import pickle

import pytest

from _ruvok.range import Range
from _ruvok.simulation import GameType, RangeEquityMode, SimulationOptions, calculate_equity, calculate_range_equity
from _ruvok.split import (
    equity_chunks,
    equity_part,
    merge_equity,
    merge_range_equity,
    merge_range_equity_blocks,
    range_equity_block_part,
    range_equity_blocks,
    range_equity_chunks,
    range_equity_part,
)
from shared_tables import mask_of

CHUNK = 65536


def cuts(chunks):
    """Ways to cut [0, chunks): whole, every chunk alone, uneven pieces."""
    ways = [[0, chunks], list(range(chunks + 1))]
    if chunks > 2:
        ways.append([0, 1, chunks - 1, chunks])
    return [list(zip(bounds, bounds[1:])) for bounds in ways]


def same_equity(a, b):
    return [(p.winrate, p.equity, p.std_error) for p in a.players] == [
        (p.winrate, p.equity, p.std_error) for p in b.players
    ] and (a.chop_rate, a.trials, a.exact) == (b.chop_rate, b.trials, b.exact)


# More trials than completions make a run exact, so runs of several chunks start preflop.
EQUITY_CASES = [
    (["AsKs", "QhQd"], "", GameType.Holdem, 3 * CHUNK + 5, 1),
    (["AsKs", "QhQd", "JhTh"], "", GameType.Holdem, 2 * CHUNK, 2**64 - 1),
    (["AsKsQhQd", "JhTh9c8c", "7d6d5s4s"], "", GameType.Plo, CHUNK + 1, 42),
    (["AsKs", "QhQd"], "2c7d9hJs", GameType.Holdem, 40, 9),  # 40 of the river's 44: still sampled
]


@pytest.mark.parametrize(("hands", "board", "game", "trials", "seed"), EQUITY_CASES)
def test_merged_equity_parts_equal_the_whole_run(hands, board, game, trials, seed):
    masks, board_mask = [mask_of(h) for h in hands], mask_of(board)
    options = SimulationOptions.mc_seeded(trials, seed)
    whole = calculate_equity(masks, board_mask, options, game=game)
    chunks = equity_chunks(masks, board_mask, options, game=game)
    assert chunks == -(-trials // CHUNK)
    for ranges in cuts(chunks):
        # Parts cross a process boundary as pickles and arrive in any order.
        parts = [
            pickle.loads(pickle.dumps(equity_part(masks, board_mask, options, a, b, game=game))) for a, b in ranges
        ]
        assert same_equity(merge_equity(parts[::-1]), whole)


def test_whole_runs_have_no_chunks_and_random_runs_cannot_be_split():
    masks = [mask_of("AsKs"), mask_of("QhQd")]
    assert equity_chunks(masks, 0, SimulationOptions.exact()) == 0
    assert equity_chunks(masks, mask_of("2c7d9hJs"), SimulationOptions.mc_seeded(1000, 1)) == 0
    with pytest.raises(ValueError, match="a split run needs a seed"):
        equity_chunks(masks, 0, SimulationOptions.mc_random(1000))


def test_merge_checks_that_parts_form_one_whole_run():
    masks = [mask_of("AsKs"), mask_of("QhQd")]
    options = SimulationOptions.mc_seeded(3 * CHUNK, 5)
    first, second, third = (equity_part(masks, 0, options, c, c + 1) for c in range(3))
    other = equity_part(masks, 0, SimulationOptions.mc_seeded(3 * CHUNK, 6), 2, 3)
    cases = [
        ([], "merge_equity: no parts to merge"),
        ([first, third], r"chunk 1 is missing"),
        ([first, second], r"chunk 2 is missing"),
        ([first, first, second, third], r"chunk 1 is repeated"),
        ([first, second, other], "the parts come from different calculations"),
    ]
    for parts, message in cases:
        with pytest.raises(ValueError, match=message):
            merge_equity(parts)
    with pytest.raises(IndexError, match="not a non-empty range within the run's 3 chunks"):
        equity_part(masks, 0, options, 2, 4)


RANGE_CASES = [
    ("QQ+,AKs", "22+,A2s+,KTo+", "", GameType.Holdem, 2 * CHUNK + 3, 7),
    ("TT+,AQs+:0.5", "99-22,ATs+", "2c7d9h", GameType.Holdem, 3 * CHUNK, 2**63),
    ("AA**", "KK**,QQJJ", "", GameType.Plo, CHUNK + 9, 11),
]


@pytest.mark.parametrize(("hero", "villain", "board", "game", "trials", "seed"), RANGE_CASES)
def test_merged_aggregate_parts_equal_the_whole_run(hero, villain, board, game, trials, seed):
    hero_range, villain_range = Range.from_string(hero, game), Range.from_string(villain, game)
    options = SimulationOptions.mc_seeded(trials, seed)
    mode = RangeEquityMode.AggregateOnly
    whole = calculate_range_equity(hero_range, villain_range, mask_of(board), options, mode)
    chunks = range_equity_chunks(hero_range, villain_range, mask_of(board), options, mode)
    assert chunks == -(-trials // CHUNK)
    for ranges in cuts(chunks):
        parts = [
            pickle.loads(pickle.dumps(range_equity_part(hero_range, villain_range, mask_of(board), options, a, b)))
            for a, b in ranges
        ]
        merged = merge_range_equity(parts)
        figures = ("hero_aggregate_equity", "villain_aggregate_equity", "aggregate_std_error", "trials", "exact")
        assert [getattr(merged, name) for name in figures] == [getattr(whole, name) for name in figures]
        assert merged.hero == [] and merged.villain == []


def test_per_combo_and_exact_range_runs_are_not_split():
    hero, villain = Range.from_string("AA"), Range.from_string("KK")
    seeded = SimulationOptions.mc_seeded(100000, 3)
    assert range_equity_chunks(hero, villain, 0, seeded, RangeEquityMode.PerCombo) == 0
    assert range_equity_chunks(hero, villain, 0, SimulationOptions.exact(), RangeEquityMode.AggregateOnly) == 0
    with pytest.raises(ValueError, match="both ranges must be the same game"):
        range_equity_chunks(hero, Range.from_string("AA**", GameType.Plo), 0, seeded, RangeEquityMode.AggregateOnly)


def lines(entries):
    return [(line.combo_mask, line.equity, line.weight) for line in entries]


def same_range_result(a, b):
    figures = ("hero_aggregate_equity", "villain_aggregate_equity", "aggregate_std_error", "trials", "exact")
    return [getattr(a, name) for name in figures] == [getattr(b, name) for name in figures] and (
        lines(a.hero),
        lines(a.villain),
    ) == (lines(b.hero), lines(b.villain))


BLOCK_CASES = [
    # Narrow ranges play pair tallies, wide ones on every completion the sweep.
    ("QQ+,AKs,T9s:0.25", "TT+,AQs+,JTs", "2c7d9h", GameType.Holdem, 0, RangeEquityMode.PerCombo),
    (
        "22+,A2s+,K2s+,Q2s+,A2o+",
        "22+,A2s+,A2o+,K2s+,K2o+,Q8s+:0.5",
        "2c7d9hJs",
        GameType.Holdem,
        0,
        RangeEquityMode.PerCombo,
    ),
    ("QQ+,AK", "99+,AQ+,KQs", "", GameType.Holdem, 200, RangeEquityMode.PerCombo),
    ("22+,A2s+,K2s+", "22+,A2s+,A2o+", "2c7d9hJs", GameType.Holdem, 0, RangeEquityMode.AggregateOnly),
    ("AAKK,QQJJ", "TT99,8877", "2c7d9hJs", GameType.Plo, 0, RangeEquityMode.PerCombo),
]


@pytest.mark.parametrize(("hero", "villain", "board", "game", "trials", "mode"), BLOCK_CASES)
def test_merged_per_combo_blocks_equal_the_whole_run(hero, villain, board, game, trials, mode):
    hero_range, villain_range = Range.from_string(hero, game), Range.from_string(villain, game)
    options = SimulationOptions.mc_seeded(trials, 17) if trials else SimulationOptions.exact()
    board_mask = mask_of(board)
    whole = calculate_range_equity(hero_range, villain_range, board_mask, options, mode)
    blocks = range_equity_blocks(hero_range, villain_range, board_mask, options, mode)
    assert blocks > 1
    for ranges in cuts(blocks):
        parts = [
            pickle.loads(pickle.dumps(range_equity_block_part(hero_range, villain_range, board_mask, options, a, b)))
            for a, b in ranges
        ]
        merged = merge_range_equity_blocks(hero_range, villain_range, board_mask, options, parts[::-1], mode)
        assert same_range_result(merged, whole)


def test_block_merge_checks_its_parts():
    # Unequal suited kings break every suit swap, which would keep the run whole.
    hero, villain = Range.from_string("QQ+, AsKs, AhKh:0.5, AdKd:0.25"), Range.from_string("TT+")
    options = SimulationOptions.exact()
    blocks = range_equity_blocks(hero, villain, 0, options)
    part = range_equity_block_part(hero, villain, 0, options, 0, blocks - 1)
    with pytest.raises(ValueError, match=f"block {blocks - 1} is missing"):
        merge_range_equity_blocks(hero, villain, 0, options, [part])
    whole = range_equity_block_part(hero, villain, 0, options, 0, blocks)
    with pytest.raises(ValueError, match="the parts come from a different calculation"):
        merge_range_equity_blocks(hero, villain, mask_of("2c7d9h"), options, [whole])
    with pytest.raises(ValueError, match="a split run needs a seed"):
        range_equity_blocks(hero, villain, 0, SimulationOptions.mc_random(100))
