"""Properties of the package's public functions over generated cards, hands,
boards and range texts. Example counts stay small: these run in every test
command, beside the exact tables of the other files."""

import itertools
from collections.abc import Callable

import pytest
from hypothesis import given, settings
from hypothesis import strategies as st

import ruvok

RANKS = "23456789TJQKA"
SUITS = "cdhs"
DECK = [rank + suit for rank in RANKS for suit in SUITS]
FEW = settings(max_examples=25, deadline=None)


@st.composite
def deals(
    draw: st.DrawFn, *, players: tuple[int, int] = (2, 4), hand_size: int = 2, boards: tuple[int, ...] = (3, 4, 5)
) -> tuple[list[str], str]:
    """Hands of distinct cards and a board of one of ``boards`` sizes."""
    count = draw(st.integers(*players))
    board_size = draw(st.sampled_from(boards))
    cards = draw(st.permutations(DECK))[: count * hand_size + board_size]
    hands = ["".join(cards[i * hand_size : (i + 1) * hand_size]) for i in range(count)]
    return hands, "".join(cards[count * hand_size :])


suit_orders = st.permutations(SUITS).map("".join)


def relabel(text: str, order: str) -> str:
    return text.translate(str.maketrans(SUITS, order))


def class_names() -> list[str]:
    names = []
    for high, low in itertools.combinations_with_replacement(reversed(RANKS), 2):
        names += [high + low] if high == low else [high + low + "s", high + low + "o"]
    return names


# Distinct starting-hand classes never share a combo, so any set of them is a
# valid strict range text.
range_texts = st.lists(
    st.tuples(st.sampled_from(class_names()), st.sampled_from(["", ":0.5", ":0.25", ":1"])),
    min_size=1,
    max_size=6,
    unique_by=lambda item: item[0],
).map(lambda items: ", ".join(name + weight for name, weight in items))


@FEW
@given(deals())
def test_equities_of_a_question_sum_to_one(deal: tuple[list[str], str]) -> None:
    hands, board = deal
    result = ruvok.equity(hands, board)
    assert sum(player.equity for player in result.players) == pytest.approx(1.0, abs=1e-12)
    assert all(0.0 <= player.win_rate <= player.equity + 1e-12 for player in result.players)


@FEW
@given(deals(players=(2, 2)))
def test_swapping_seats_swaps_results(deal: tuple[list[str], str]) -> None:
    hands, board = deal
    forward = ruvok.equity(hands, board)
    backward = ruvok.equity(hands[::-1], board)
    assert [p.equity for p in forward.players] == pytest.approx([p.equity for p in backward.players[::-1]])
    assert forward.chop_rate == pytest.approx(backward.chop_rate)


@FEW
@given(deals(), suit_orders)
def test_relabelling_suits_changes_no_equity(deal: tuple[list[str], str], order: str) -> None:
    hands, board = deal
    plain = ruvok.equity(hands, board)
    moved = ruvok.equity([relabel(hand, order) for hand in hands], relabel(board, order))
    assert [p.equity for p in moved.players] == pytest.approx([p.equity for p in plain.players])


@FEW
@given(deals(players=(1, 1), boards=(0, 3, 4, 5)), suit_orders)
def test_canonical_is_a_relabelling_shared_by_every_relabelling(deal: tuple[list[str], str], order: str) -> None:
    (hand,), board = deal
    form = ruvok.canonical(hand, board)
    assert ruvok.canonical(form.hand, form.board) == form
    assert ruvok.canonical(relabel(hand, order), relabel(board, order)) == form
    relabellings = {
        (ruvok.cards_mask(relabel(hand, "".join(o))), ruvok.cards_mask(relabel(board, "".join(o))))
        for o in itertools.permutations(SUITS)
    }
    assert (ruvok.cards_mask(form.hand), ruvok.cards_mask(form.board)) in relabellings


@FEW
@given(deals(players=(1, 1), hand_size=4, boards=(3, 5)), suit_orders)
def test_plo_canonical_forms_ignore_suit_names(deal: tuple[list[str], str], order: str) -> None:
    (hand,), board = deal
    form = ruvok.canonical(hand, board, game="plo")
    assert ruvok.canonical(relabel(hand, order), relabel(board, order), game="plo") == form


@FEW
@given(range_texts)
def test_strict_range_text_round_trips_through_its_combos(text: str) -> None:
    parsed = ruvok.Range(text)
    written = ", ".join(f"{combo.cards}:{combo.weight}" for combo in parsed)
    again = ruvok.Range(written)
    assert sorted((c.mask, c.weight) for c in again) == sorted((c.mask, c.weight) for c in parsed)


anything = st.one_of(
    st.text(max_size=12),
    st.text(alphabet="AKQJT98765432cdhsx*+-:,. o", max_size=12),
    st.integers(),
    st.none(),
    st.floats(),
    st.lists(st.text(max_size=3), max_size=3),
)


@FEW
@given(anything, anything)
def test_bad_input_raises_value_or_type_errors_only(first: object, second: object) -> None:
    calls: list[Callable[[], object]] = [
        lambda: ruvok.evaluate(first),  # type: ignore[arg-type]
        lambda: ruvok.evaluate(first, second),  # type: ignore[arg-type]
        lambda: ruvok.Range(first),  # type: ignore[arg-type]
        lambda: ruvok.canonical(first, second),  # type: ignore[arg-type]
        lambda: ruvok.equity([first, second], trials=1000, seed=1),  # type: ignore[list-item]
        lambda: ruvok.range_equity(first, second, trials=1000, seed=1, mode="aggregate"),  # type: ignore[arg-type]
        lambda: ruvok.showdown([first, second], "AsKsQs"),  # type: ignore[list-item]
    ]
    for call in calls:
        try:
            call()
        except (ValueError, TypeError):
            pass
