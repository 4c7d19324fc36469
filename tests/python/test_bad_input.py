"""Hostile input fails at once with the right exception and a short message."""

import pytest

from _ruvok.card import Card
from _ruvok.range import Range, try_parse_range
from _ruvok.simulation import (
    GameType,
    RangeEquityMode,
    SimulationOptions,
    calculate_equity,
    calculate_range_equity,
)
from test_range_equity import mask_of as mask
from test_range_equity import weighted_range as weighted


@pytest.mark.parametrize(
    ("call", "name"),
    [
        (lambda: Card.from_string("As\x00junk"), "Card.from_string"),
        (lambda: Card.from_string("\x00"), "Card.from_string"),
        (lambda: Range.from_string("AA\x00KK, garbage"), "Range.from_string"),
        (lambda: Range.from_string("AA**\x00", GameType.Plo), "Range.from_string"),
        (lambda: Range.from_string(b"AA\x00"), "Range.from_string"),
        (lambda: try_parse_range("QQ+\x00xyz"), "try_parse_range"),
        (lambda: try_parse_range("\x00"), "try_parse_range"),
    ],
)
def test_text_with_a_nul_character_is_rejected(call, name):
    with pytest.raises(ValueError) as caught:
        call()
    assert str(caught.value) == f"{name}: text contains a NUL character"
    assert type(caught.value) is ValueError


HUGE = 10_000_000


@pytest.mark.parametrize(
    ("text", "game", "start", "quoted"),
    [
        ("AK" + "9" * HUGE, GameType.Holdem, "non-pair starting hand must end with 's' or 'o': AK999", HUGE + 2),
        ("AA:" + "1" * HUGE, GameType.Holdem, "range weight is out of the representable range: 111", HUGE),
        ("A" * HUGE, GameType.Plo, 'PLO range item "AAA', HUGE),
        ("AA**:" + "x" * HUGE, GameType.Plo, 'PLO range item "AA**:xxx', HUGE + 5),
    ],
)
def test_huge_texts_give_short_messages(text, game, start, quoted):
    with pytest.raises(ValueError) as caught:
        Range.from_string(text, game)
    message = str(caught.value)
    assert message.startswith(start)
    assert len(message) < 1000
    assert f"... ({quoted:,} characters)" in message


@pytest.mark.parametrize(
    "call",
    [
        lambda: Card.from_string(None),
        lambda: Card.from_string(51),
        lambda: Range.from_string(["AA"]),
        lambda: Range.from_string("AA", "Plo"),
        lambda: try_parse_range(1.5),
        lambda: Range([mask("AsAh")], GameType.Holdem),
        lambda: calculate_range_equity(Range.from_string("AA"), "KK", 0, SimulationOptions()),
        lambda: calculate_range_equity(Range.from_string("AA"), Range.from_string("KK"), 2**64, SimulationOptions()),
        lambda: setattr(SimulationOptions(), "threads", 2**31),
        lambda: setattr(SimulationOptions(), "iterations", -(2**31) - 1),
    ],
)
def test_wrong_types(call):
    with pytest.raises(TypeError):
        call()


def absurd(options, threads):
    options.threads = threads
    return options


@pytest.mark.parametrize("threads", [2000, 2**31 - 1])
def test_absurd_thread_counts_give_the_single_thread_results(threads):
    hero = Range.from_string("AA, KK:0.5, AKs, QJo:0.25")
    villain = Range.from_string("TT+, AQs+:0.75, 98s")
    board = mask("Kd9h4c")
    for mode, iterations in [(RangeEquityMode.PerCombo, 0), (RangeEquityMode.AggregateOnly, 300_000)]:

        def make():
            return SimulationOptions.mc_seeded(iterations, 5) if iterations else SimulationOptions.exact()

        single = calculate_range_equity(hero, villain, board, absurd(make(), 1), mode)
        many = calculate_range_equity(hero, villain, board, absurd(make(), threads), mode)
        assert [e.equity for e in many.hero] == [e.equity for e in single.hero]
        assert (many.hero_aggregate_equity, many.aggregate_std_error) == (
            single.hero_aggregate_equity,
            single.aggregate_std_error,
        )
    holes = [mask("AsKs"), mask("QhQd")]
    single = calculate_equity(holes, 0, absurd(SimulationOptions.mc_seeded(300_000, 5), 1))
    many = calculate_equity(holes, 0, absurd(SimulationOptions.mc_seeded(300_000, 5), threads))
    assert [p.equity for p in many.players] == [p.equity for p in single.players]


@pytest.mark.parametrize("weight", [1e155, 1e308, 1e-170])
def test_extreme_equal_weights_give_the_weight_one_figures(weight):
    villain = weighted([("AsKs", 1.0), ("QsQd", 0.5), ("JhTh", 0.25)])
    board = mask("Ts8d3c")
    plain = calculate_range_equity(weighted([("AhAd", 1.0), ("KsKc", 1.0)]), villain, board, SimulationOptions())
    heavy = calculate_range_equity(weighted([("AhAd", weight), ("KsKc", weight)]), villain, board, SimulationOptions())
    # Equal within rounding: the scale of these weights is not a power of two.
    assert heavy.hero_aggregate_equity == pytest.approx(plain.hero_aggregate_equity, rel=1e-14)
    assert [(e.equity, e.weight) for e in heavy.hero] == [(e.equity, weight) for e in plain.hero]
    assert [e.equity for e in heavy.villain] == pytest.approx([e.equity for e in plain.villain], rel=1e-14)


def test_weights_too_far_apart_raise():
    hero = weighted([("AhAd", 1e300), ("KsKc", 1e-300)])
    with pytest.raises(RuntimeError) as caught:
        calculate_range_equity(hero, weighted([("QsQd", 1.0)]), 0, SimulationOptions())
    assert str(caught.value) == (
        "calculate_range_equity: hero weights 1e+300 and 1e-300 are too far apart; "
        "their ratio is beyond the range of a double"
    )
