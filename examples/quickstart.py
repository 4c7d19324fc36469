"""A first tour of _ruvok: cards, hand evaluation, a showdown and equity."""

import _ruvok
from _ruvok.card import Card
from _ruvok.eval import describe_hand, evaluate_cards, judge
from _ruvok.range import Range
from _ruvok.simulation import SimulationOptions, calculate_equity, calculate_range_equity
from _ruvok.utils import cards_to_mask


def cards(text):
    return [Card.from_string(text[i : i + 2]) for i in range(0, len(text), 2)]


def mask(text):
    return cards_to_mask(cards(text))


print(f"_ruvok {_ruvok.__version__}")

board = "Js8s2cTd"
value = evaluate_cards(cards("AsKs" + board))
print(f"AsKs on {board}: {describe_hand(value)}")

winners = judge([mask("AsKs"), mask("QhQd"), mask("9c7c")], mask(board + "5h"))
print(f"showdown on {board}5h: player(s) {winners} win")

flop = calculate_equity([mask("AsKs"), mask("QhQd")], mask("Js8s2c"), SimulationOptions.exact())
print(f"AsKs vs QhQd on Js8s2c, exact over {flop.trials} boards: "
      f"{flop.players[0].equity:.4f} / {flop.players[1].equity:.4f}")

preflop = calculate_equity([mask("AsKs"), mask("QhQd")], 0, SimulationOptions.mc_seeded(1_000_000, 42))
print(f"AsKs vs QhQd preflop, {preflop.trials} seeded trials: "
      f"{preflop.players[0].equity:.4f} +- {preflop.players[0].std_error:.4f}")

ranges = calculate_range_equity(Range.from_string("QQ+, AKs"), Range.from_string("TT+, AQs+, AKo"),
                                mask("Js8s2c"), SimulationOptions.exact())
print(f"QQ+, AKs vs TT+, AQs+, AKo on Js8s2c: hero {ranges.hero_aggregate_equity:.4f}")
