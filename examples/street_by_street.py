"""Draws the equity of two hands on every street of one deal (preflop, flop,
turn, river) and saves it as a PNG.

    .venv/bin/python examples/street_by_street.py AsKs QhQd --board Js8s2cTd5h --out streets.png

Every street is an exact enumeration of the boards still to come.
"""

from __future__ import annotations

import argparse

from matplotlib.figure import Figure

import ruvok

STREETS = [("preflop", 0), ("flop", 3), ("turn", 4), ("river", 5)]


def dealt_streets(board: str) -> list[tuple[str, int]]:
    """The streets that a board of 0, 3, 4 or 5 cards has reached: a flop is
    not shown as the turn and river too."""
    size = len(ruvok.parse_cards(board))
    if size not in (0, 3, 4, 5):
        raise ValueError(f"board {board!r} has {size} cards; a board has 0, 3, 4 or 5")
    return [(name, dealt) for name, dealt in STREETS if dealt <= size]


def street_equities(hands: list[str], board: str) -> list[ruvok.EquityResult]:
    cards = [str(card) for card in ruvok.parse_cards(board)]
    return [ruvok.equity(hands, board="".join(cards[:dealt])) for _, dealt in dealt_streets(board)]


def draw(hands: list[str], results: list[ruvok.EquityResult], out: str) -> None:
    figure = Figure(figsize=(7, 4.2), layout="constrained")
    axes = figure.add_subplot()
    x = range(len(results))
    for seat, hand in enumerate(hands):
        shares = [100 * result.players[seat].equity for result in results]
        axes.plot(x, shares, marker="o", label=hand)
        for street, share in zip(x, shares):
            axes.annotate(
                f"{share:.1f}%", (street, share), textcoords="offset points", xytext=(0, 7), ha="center", fontsize=8
            )
    chops = [100 * result.chop_rate for result in results]
    axes.bar(x, chops, width=0.3, color="0.8", label="chop")
    labels = [f"{name}\n{result.board or '-'}" for (name, _), result in zip(STREETS, results, strict=False)]
    axes.set_xticks(list(x), labels)
    axes.set_ylim(0, 105)
    axes.set_ylabel("equity (%)")
    axes.set_title(" vs ".join(hands) + ", street by street (exact)")
    axes.legend(loc="upper left")
    figure.savefig(out, dpi=110)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("hands", nargs=2, default=["AsKs", "QhQd"], metavar="HAND")
    parser.add_argument("--board", default="Js8s2cTd5h", help="0, 3, 4 or 5 board cards, in dealing order")
    parser.add_argument("--out", default="streets.png", help="PNG file to write")
    args = parser.parse_args()
    draw(args.hands, street_equities(args.hands, args.board), args.out)
    print(f"wrote {args.out}")


if __name__ == "__main__":
    main()
