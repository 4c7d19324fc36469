"""Builds cards and masks with _ruvok and prints what it made."""

import _ruvok
from _ruvok.card import Card
from _ruvok.utils import cards_to_mask, mask_to_cards

print(f"_ruvok {_ruvok.__version__}")
hero = [Card.from_string("As"), Card(13, "h")]
board = [Card.from_string(text) for text in ("Qs", "Js", "Ts")]
print("hero:", " ".join(str(card) for card in hero))
print("board:", " ".join(str(card) for card in board))
mask = cards_to_mask(hero + board)
print(f"mask: {mask:#015x}")
print("back:", mask_to_cards(mask))
