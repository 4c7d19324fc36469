"""Masks with bits above the 52 cards and unknown game values, wherever the
package takes them from the caller, are one ValueError naming the item; the
extension would pass over such bits or fail with a KeyError deep inside."""

from collections.abc import Callable

import numpy as np
import numpy.typing as npt
import pytest

from _ruvok import range as raw_range
from _ruvok.simulation import GameType
from ruvok import Range, canonical, cards_mask, equity, evaluate, evaluate_many, range_equity, showdown

# Two bits above the deck: as many bits as a Hold'em hand, so the extension's
# own count of cards lets the combo through.
HIGH_PAIR = (1 << 60) | (1 << 61)
UNKNOWN_GAME = GameType(5)


def raw_of(masks: list[int], game: GameType = GameType.Holdem) -> raw_range.Range:
    combos = []
    for mask in masks:
        combo = raw_range.Combo()
        combo.mask, combo.weight = mask, 1.0
        combos.append(combo)
    return raw_range.Range(combos, game)


def hands_array(*masks: int) -> npt.NDArray[np.uint64]:
    return np.array(masks, dtype=np.uint64)


@pytest.mark.parametrize(
    ("call", "message"),
    [
        (
            lambda: Range(raw_of([cards_mask("AsKs"), HIGH_PAIR])),
            f"combo 2 of the range has card mask {HIGH_PAIR}: only bits 0 to 51 may be set",
        ),
        (
            lambda: range_equity(raw_of([HIGH_PAIR]), "QQ"),
            f"combo 1 of the range has card mask {HIGH_PAIR}: only bits 0 to 51 may be set",
        ),
        (
            lambda: range_equity("QQ", raw_of([cards_mask("AsKs"), cards_mask("AhKh"), HIGH_PAIR])),
            f"combo 3 of the range has card mask {HIGH_PAIR}: only bits 0 to 51 may be set",
        ),
        (
            lambda: range_equity(raw_of([HIGH_PAIR | 3], GameType.Plo), "AA**", game="plo"),
            f"combo 1 of the range has card mask {HIGH_PAIR | 3}: only bits 0 to 51 may be set",
        ),
        (
            lambda: evaluate_many(np.array([[0x1F, 0x1F], [0x1F, (1 << 63) | 0x1F]], dtype=np.uint64)),
            f"bad card mask {(1 << 63) | 0x1F} at hands[1, 1]: only bits 0 to 51 may be set",
        ),
        (
            lambda: evaluate_many(hands_array(cards_mask("AsKs")), hands_array(cards_mask("2c3c4c") | 1 << 52)),
            f"bad card mask {cards_mask('2c3c4c') | 1 << 52} at boards[0]: only bits 0 to 51 may be set",
        ),
        (lambda: Range("AA", UNKNOWN_GAME), "game must be 'holdem' or 'plo', got GameType(5)"),
        (lambda: evaluate("AsKs", "2c3c4c", game=UNKNOWN_GAME), "game must be 'holdem' or 'plo', got GameType(5)"),
        (
            lambda: showdown(["AsKs", "QhQd"], "2c3c4c", game=UNKNOWN_GAME),
            "game must be 'holdem' or 'plo', got GameType(5)",
        ),
        (lambda: equity(["AsKs", "QhQd"], game=UNKNOWN_GAME), "game must be 'holdem' or 'plo', got GameType(5)"),
        (lambda: canonical("AsKs", game=UNKNOWN_GAME), "game must be 'holdem' or 'plo', got GameType(5)"),
    ],
)
def test_out_of_range_values_are_refused(call: Callable[[], object], message: str) -> None:
    with pytest.raises(ValueError) as info:
        call()
    assert str(info.value) == message


def test_a_checked_extension_range_gives_its_figures() -> None:
    raw = raw_of([cards_mask("AsAh"), cards_mask("AdAc")])
    assert len(Range(raw)) == 2
    assert range_equity(raw, "KK").hero_equity == range_equity("AsAh, AdAc", "KK").hero_equity
