"""_ruvok's dead cards: split parts carry them, so that parts pickled between
processes merge into the bits of the whole run; parts of different dead
cards never merge."""

import pickle

import pytest

from _ruvok.canonicalize import flop_classes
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
from ruvok import cards_mask

CHUNK = 65536


def parts_of(make, chunks):
    """Every chunk alone, pickled as between processes, in reverse order."""
    return [pickle.loads(pickle.dumps(make(c, c + 1))) for c in reversed(range(chunks))]


@pytest.mark.parametrize(
    ("hands", "game", "dead"),
    [
        (["AsKs", "QhQd"], GameType.Holdem, "Ah2c"),
        (["AsKs", "QhQd", "JhTh"], GameType.Holdem, "9h8h"),
        (["AsKsQhQd", "JhTh9c8c"], GameType.Plo, "Ac7d"),
    ],
)
def test_equity_parts_carry_the_dead_cards(hands, game, dead):
    masks, dead_mask = [cards_mask(h) for h in hands], cards_mask(dead)
    options = SimulationOptions.mc_seeded(2 * CHUNK + 7, 3)
    whole = calculate_equity(masks, 0, options, game=game, dead=dead_mask)
    assert whole.players[0].equity != calculate_equity(masks, 0, options, game=game).players[0].equity
    chunks = equity_chunks(masks, 0, options, game=game, dead=dead_mask)
    merged = merge_equity(
        parts_of(lambda a, b: equity_part(masks, 0, options, a, b, game=game, dead=dead_mask), chunks)
    )
    assert [(p.equity, p.winrate, p.std_error) for p in merged.players] == [
        (p.equity, p.winrate, p.std_error) for p in whole.players
    ]
    other = equity_part(masks, 0, options, 0, 1, game=game)
    with pytest.raises(ValueError, match="different calculation"):
        merge_equity(
            [
                other,
                *parts_of(lambda a, b: equity_part(masks, 0, options, a, b, game=game, dead=dead_mask), chunks)[:-1],
            ]
        )


def test_range_parts_carry_the_dead_cards():
    hero, villain = Range.from_string("QQ+,AKs"), Range.from_string("22+,A2s+,KTo+")
    dead = cards_mask("Ks Qd")
    options = SimulationOptions.mc_seeded(2 * CHUNK + 3, 7)
    mode = RangeEquityMode.AggregateOnly
    whole = calculate_range_equity(hero, villain, 0, options, mode, dead=dead)
    chunks = range_equity_chunks(hero, villain, 0, options, mode, dead=dead)
    merged = merge_range_equity(
        parts_of(lambda a, b: range_equity_part(hero, villain, 0, options, a, b, dead=dead), chunks)
    )
    assert (merged.hero_aggregate_equity, merged.aggregate_std_error) == (
        whole.hero_aggregate_equity,
        whole.aggregate_std_error,
    )


def test_block_parts_carry_the_dead_cards():
    # The board breaks every suit swap, which would keep the run whole.
    hero, villain = Range.from_string("QQ+,AK,T9s"), Range.from_string("99+,AQ+,KQs")
    board, dead = cards_mask("2c7d9hJs"), cards_mask("Ac Kh")
    options = SimulationOptions.exact()
    whole = calculate_range_equity(hero, villain, board, options, dead=dead)
    blocks = range_equity_blocks(hero, villain, board, options, dead=dead)
    parts = parts_of(lambda a, b: range_equity_block_part(hero, villain, board, options, a, b, dead=dead), blocks)
    merged = merge_range_equity_blocks(hero, villain, board, options, parts, dead=dead)
    assert merged.hero_aggregate_equity == whole.hero_aggregate_equity
    assert [(line.combo_mask, line.equity) for line in merged.hero] == [
        (line.combo_mask, line.equity) for line in whole.hero
    ]
    with pytest.raises(ValueError, match="the parts come from a different calculation"):
        merge_range_equity_blocks(hero, villain, board, options, parts)


def test_flop_classes_leave_out_the_dead_cards():
    dead = cards_mask("Kc")
    classes = flop_classes(Range.from_string("AA"), Range.from_string("KK"), dead=dead)
    assert sum(members for _, members in classes) == 51 * 50 * 49 // 6
    assert all(not flop & dead for flop, _ in classes)
    assert len(classes) > len(flop_classes(Range.from_string("AA"), Range.from_string("KK")))
