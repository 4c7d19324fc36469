"""Equity of fixed hands: exact on the flop, seeded Monte Carlo preflop."""

from _ruvok.card import Card
from _ruvok.simulation import GameType, SimulationOptions, calculate_equity
from _ruvok.utils import cards_to_mask


def mask(text):
    return cards_to_mask([Card.from_string(text[i : i + 2]) for i in range(0, len(text), 2)])


hands = ["AsKs", "QhQd", "7c6c"]
holes = [mask(hand) for hand in hands]

flop = calculate_equity(holes, mask("Js8s2c"), SimulationOptions.exact())
print(f"flop Js8s2c, {flop.trials} boards, chop {flop.chop_rate:.4f}")
for hand, player in zip(hands, flop.players):
    print(f"  {hand}: equity {player.equity:.4f}, wins alone {player.winrate:.4f}")

preflop = calculate_equity(holes, 0, SimulationOptions.mc_seeded(1_000_000, 42))
print(f"preflop, {preflop.trials} sampled boards")
for hand, player in zip(hands, preflop.players):
    print(f"  {hand}: equity {player.equity:.4f} +- {player.std_error:.4f}")

plo = calculate_equity([mask("AsKsQhJh"), mask("9c9d8c7d")], mask("Ts9h2s"), SimulationOptions(), game=GameType.Plo)
print(f"PLO flop Ts9h2s: {plo.players[0].equity:.4f} against {plo.players[1].equity:.4f}")
