"""The weight of the (hero hand, villain hand) pairs that play on a board:
the product of their weights summed over every pair that shares no card
with the other or with the board. Range equity weighs each pair so, hence
averages over boards weigh each board by it."""

from __future__ import annotations

from itertools import combinations
from typing import TYPE_CHECKING

from .ranges import Range, combo_masks

if TYPE_CHECKING:
    import numpy as np
    import numpy.typing as npt


class PairWeights:
    """Answers many boards for one hero and one villain range. A pair
    overlaps when the hands share a card; by inclusion and exclusion over
    the sets of cards a hero hand holds, the villain weight overlapping it is
    the signed sum of the villain weight holding each set, so no board
    builds a hero-by-villain table."""

    def __init__(self, hero: Range, villain: Range) -> None:
        import numpy as np

        self._hero, self._villain = combo_masks(hero), combo_masks(villain)
        self._hero_weights = np.fromiter((combo.weight for combo in hero.combos()), dtype=np.float64)
        self._villain_weights = np.fromiter((combo.weight for combo in villain.combos()), dtype=np.float64)
        villain_sets, self._signs = _card_sets(self._villain)
        self._keys, inverse = np.unique(villain_sets, return_inverse=True)
        self._villain_sets = inverse.reshape(villain_sets.shape)
        hero_sets, _ = _card_sets(self._hero)
        at = np.minimum(np.searchsorted(self._keys, hero_sets), len(self._keys) - 1)
        self._hero_sets = at
        self._hero_found = self._keys[at] == hero_sets

    def on(self, board: int) -> float:
        """The weight of the pairs that play on the board of card mask ``board``."""
        import numpy as np

        mask = np.uint64(board)
        villain_live = np.where((self._villain & mask) == 0, self._villain_weights, 0.0)
        hero_live = np.where((self._hero & mask) == 0, self._hero_weights, 0.0)
        holding = np.bincount(
            self._villain_sets.ravel(),
            weights=np.repeat(villain_live, self._signs.size),
            minlength=len(self._keys),
        )
        overlapping = (np.where(self._hero_found, holding[self._hero_sets], 0.0) * self._signs).sum(axis=1)
        return float(hero_live @ (villain_live.sum() - overlapping))


def _card_sets(masks: npt.NDArray[np.uint64]) -> tuple[npt.NDArray[np.uint64], npt.NDArray[np.float64]]:
    """Every non-empty set of the cards of each hand, as masks (one row per
    hand), and the inclusion-exclusion sign of each set's size. The hands of
    a range all hold as many cards."""
    import numpy as np

    cards = []
    left = masks.copy()
    while left.any():
        lowest = left & (~left + np.uint64(1))
        cards.append(lowest)
        left = left ^ lowest
    held = len(cards)
    sets = [indices for size in range(1, held + 1) for indices in combinations(range(held), size)]
    columns = [np.bitwise_or.reduce([cards[i] for i in indices]) for indices in sets]
    signs = np.array([1.0 if len(indices) % 2 else -1.0 for indices in sets])
    return np.stack(columns, axis=1), signs
