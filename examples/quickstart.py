"""A first tour of ruvok: a hand's value, a showdown, exact and seeded Monte
Carlo equity, and range against range.

    .venv/bin/python examples/quickstart.py
"""

import ruvok

print(f"ruvok {ruvok.__version__}")

board = "Js8s2cTd"
print(f"AsKs on {board}: {ruvok.describe('AsKs', board)}")

showdown = ruvok.showdown(["AsKs", "QhQd", "9c7c"], board + "5h")
print(f"showdown on {board}5h: {showdown}")

flop = ruvok.equity(["AsKs", "QhQd"], board="Js8s2c")
print(
    f"AsKs vs QhQd on Js8s2c, exact over {flop.trials} boards: "
    f"{flop.players[0].equity:.4f} / {flop.players[1].equity:.4f}"
)

preflop = ruvok.equity(["AsKs", "QhQd"], trials=1_000_000, seed=42)
print(
    f"AsKs vs QhQd preflop, {preflop.trials} seeded trials: "
    f"{preflop.players[0].equity:.4f} +- {preflop.players[0].std_error:.4f}"
)

ranges = ruvok.range_equity("QQ+, AKs", "TT+, AQs+, AKo", board="Js8s2c")
print(f"QQ+, AKs vs TT+, AQs+, AKo on Js8s2c: hero {ranges.hero_equity:.4f}")
