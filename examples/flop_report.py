"""Draws a range's exact equity against another on every flop up to suit
relabelling, flops sorted from worst to best for the hero, each bar as wide as
the number of flops it stands for, and saves it as a PNG.

    .venv/bin/python examples/flop_report.py --hero "QQ+, AKs, AKo" --villain "JJ-99, AQs" --out flops.png
"""

from __future__ import annotations

import argparse

import numpy as np
from matplotlib.figure import Figure

import ruvok


def draw(rows: list[ruvok.FlopEquity], hero: str, villain: str, out: str) -> None:
    ordered = sorted(rows, key=lambda row: row.hero_equity)
    weights = np.array([row.weight for row in ordered], dtype=float)
    equity = np.array([row.hero_equity for row in ordered])
    pairs = np.array([row.pairs for row in ordered])
    # Each flop covers its share of every flop; the line weighs each by the
    # hand pairs that play on it, as the ranges' equity does.
    share = weights / weights.sum()
    left = np.concatenate(([0.0], np.cumsum(share)[:-1]))
    figure = Figure(figsize=(9, 4.5), layout="constrained")
    axes = figure.add_subplot()
    axes.bar(left, equity, width=share, align="edge", color=colours(equity), linewidth=0)
    overall = float(pairs @ equity / pairs.sum())
    axes.axhline(overall, color="black", linewidth=0.8, linestyle="--", label="hero's equity over all flops")
    axes.set_xlim(0.0, 1.0)
    axes.set_ylim(0.0, 1.0)
    axes.set_xlabel("share of flops, worst to best for the hero")
    axes.set_ylabel("hero equity (exact)")
    axes.set_title(f"{hero} against {villain} on every flop")
    axes.legend(loc="upper left")
    figure.savefig(out, dpi=110)


def colours(equity: np.ndarray[tuple[int], np.dtype[np.float64]]) -> list[tuple[float, float, float]]:
    """Red below one half, green above."""
    return [(min(1.0, 2 - 2 * e), min(1.0, 2 * e), 0.3) for e in equity]


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--hero", default="QQ+, AKs, AKo", help="the hero's hand or range")
    parser.add_argument("--villain", default="JJ-99, AQs", help="the villain's range")
    parser.add_argument("--out", default="flops.png", help="the PNG to write")
    args = parser.parse_args()
    draw(ruvok.flop_report(args.hero, args.villain), args.hero, args.villain, args.out)
    print(f"wrote {args.out}")


if __name__ == "__main__":
    main()
