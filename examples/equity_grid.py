"""Draws the 13x13 starting-hand grid coloured by each hand's equity against a
range, preflop, and saves it as a PNG.

    .venv/bin/python examples/equity_grid.py --range "QQ+, AKs, AKo" --out equity_grid.png

Pairs run down the diagonal, suited hands sit above it and offsuit hands below.
Each cell is a seeded Monte Carlo run of the hand class against the range, so
the picture is the same on every machine and thread count.
"""

from __future__ import annotations

import argparse

import numpy as np
from matplotlib.figure import Figure

import ruvok

RANKS = "AKQJT98765432"


def hand_name(row: int, column: int) -> str:
    """The class in a grid cell: a pair, suited above the diagonal, offsuit below."""
    high, low = RANKS[min(row, column)], RANKS[max(row, column)]
    if row == column:
        return high + low
    return high + low + ("s" if row < column else "o")


def equity_grid(villain: str, trials: int, seed: int) -> np.ndarray[tuple[int, int], np.dtype[np.float64]]:
    grid = np.zeros((13, 13))
    for row in range(13):
        for column in range(13):
            result = ruvok.range_equity(hand_name(row, column), villain, mode="aggregate", trials=trials, seed=seed)
            grid[row, column] = result.hero_equity
    return grid


def draw(grid: np.ndarray[tuple[int, int], np.dtype[np.float64]], villain: str, out: str) -> None:
    figure = Figure(figsize=(8, 7.2), layout="constrained")
    axes = figure.add_subplot()
    image = axes.imshow(grid, cmap="RdYlGn", vmin=0.0, vmax=1.0)
    for row in range(13):
        for column in range(13):
            axes.text(
                column,
                row,
                f"{hand_name(row, column)}\n{100 * grid[row, column]:.0f}",
                ha="center",
                va="center",
                fontsize=6.5,
            )
    axes.set_xticks(range(13), list(RANKS))
    axes.set_yticks(range(13), list(RANKS))
    axes.set_title(f"Preflop equity against {villain}")
    figure.colorbar(image, ax=axes, label="equity", shrink=0.8)
    figure.savefig(out, dpi=110)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--range", default="QQ+, AKs, AKo", help="the villain's range")
    parser.add_argument("--trials", type=int, default=20_000, help="Monte Carlo trials per cell")
    parser.add_argument("--seed", type=int, default=1, help="seed of every cell's run")
    parser.add_argument("--out", default="equity_grid.png", help="PNG file to write")
    args = parser.parse_args()
    draw(equity_grid(args.range, args.trials, args.seed), args.range, args.out)
    print(f"wrote {args.out}")


if __name__ == "__main__":
    main()
