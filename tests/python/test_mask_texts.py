import numpy as np
import pytest

from _ruvok import range as raw_range
from _ruvok import simulation
from _ruvok.utils import masks_to_texts
from ruvok import cards_mask, cards_text

EVERY_TWO_CARDS = [(1 << a) | (1 << b) for a in range(52) for b in range(a + 1, 52)]


def test_every_two_card_mask_as_the_package_prints_it():
    assert masks_to_texts(EVERY_TWO_CARDS) == [cards_text(mask) for mask in EVERY_TWO_CARDS]


@pytest.mark.parametrize(
    "masks",
    [
        [],
        [0, 2**52 - 1, cards_mask("2c"), cards_mask("AsKdQh7c")],
        np.array([cards_mask("AhAc"), 0, cards_mask("Td9d8d")], dtype=np.uint64),
        (cards_mask("KsKh"),),
    ],
)
def test_lists_arrays_and_any_card_count(masks):
    assert masks_to_texts(masks) == [cards_text(int(mask)) for mask in masks]


def test_cards_above_51_are_refused_by_index():
    with pytest.raises(ValueError, match=r"^ruvok_masks_to_texts: mask 2 has bits above 51$"):
        masks_to_texts([1, 2, 1 << 52, 1 << 63])


@pytest.mark.parametrize("bad", [[-1], [2**64], ["As"], 3, None])
def test_only_lists_of_64_bit_masks(bad):
    with pytest.raises(TypeError):
        masks_to_texts(bad)


def test_range_combo_lines():
    raw = raw_range.Range.from_string("AA, KQs:0.5")
    assert raw.combo_lines() == [(cards_text(combo.mask), combo.mask, combo.weight) for combo in raw.combos()]
    assert raw_range.Range().combo_lines() == []


def test_range_equity_combo_lines():
    hero, villain = raw_range.Range.from_string("QQ+, AKs"), raw_range.Range.from_string("TT+")
    options = simulation.SimulationOptions.exact()
    result = simulation.calculate_range_equity(hero, villain, cards_mask("Js8s2c"), options)
    hero_lines, villain_lines = result.combo_lines()
    for lines, entries in ((hero_lines, result.hero), (villain_lines, result.villain)):
        assert lines == [(cards_text(e.combo_mask), e.equity, e.weight) for e in entries]
    assert len(hero_lines) == 22 and len(villain_lines) == 27  # three jacks are gone with the board's
    aggregate = simulation.calculate_range_equity(
        hero, villain, cards_mask("Js8s2c"), options, simulation.RangeEquityMode.AggregateOnly
    )
    assert aggregate.combo_lines() == ([], [])
