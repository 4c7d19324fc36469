import json
from collections.abc import Callable

import pytest

from _ruvok import range as raw_range
from _ruvok import simulation
from _ruvok.simulation import GameType, RangeEquityMode, SimulationOptions
from ruvok import Combo, ComboEquity, Game, Mode, Range, RangeLike, cards_mask, cards_text, range_equity


@pytest.mark.parametrize(
    ("notation", "game", "size", "total_weight"),
    [
        ("QQ+, AKs", "holdem", 22, 22.0),
        ("AKs, T9s:0.5", "holdem", 8, 6.0),
        ("AsAdKhKc, AhAcKsKd:0.25", "plo", 2, 1.25),
        ("", "holdem", 0, 0.0),
    ],
)
def test_range_from_text(notation: str, game: Game, size: int, total_weight: float) -> None:
    parsed = Range(notation, game)
    raw = raw_range.Range.from_string(notation, GameType.Plo if game == "plo" else GameType.Holdem)
    assert (len(parsed), parsed.total_weight, parsed.game, parsed.notation) == (size, total_weight, game, notation)
    assert [(combo.mask, combo.weight) for combo in parsed.combos()] == [(c.mask, c.weight) for c in raw.combos()]


def test_combos_as_text() -> None:
    assert Range("AKs, T9s:0.5").combos()[:2] == (
        Combo("AcKc", cards_mask("AcKc"), 1.0),
        Combo("AdKd", cards_mask("AdKd"), 1.0),
    )
    assert [combo.cards for combo in Range("AA").combos()] == ["AdAc", "AhAc", "AhAd", "AsAc", "AsAd", "AsAh"]


def test_set_operations_repr_and_dict() -> None:
    both = Range("AA, KK")
    assert len(both - Range("KK")) == 6
    assert len(Range("AA") | Range("KK")) == 12
    assert len(both & Range("KK+")) == 12
    assert repr(Range("AA") | Range("KK")) == "Range(game='holdem', combos=12, total_weight=12.0)"
    assert repr(Range("AKs")) == "Range('AKs', game='holdem', combos=4, total_weight=4.0)"
    data = Range("AKs").to_dict()
    assert json.loads(json.dumps(data)) == data
    assert data == {
        "notation": "AKs",
        "game": "holdem",
        "combos": 4,
        "total_weight": 4.0,
        "list": [{"cards": f"A{s}K{s}", "mask": cards_mask(f"A{s}K{s}"), "weight": 1.0} for s in "cdhs"],
    }
    data.pop("list")
    assert Range("AKs").to_dict(listed=False) == data
    with pytest.raises(TypeError):
        Range("AA") | 5


EMPTY_HOLDEM_ITEM = (
    "Hold'em range: item {} is empty; items are separated by ',' and every item must hold a hand, class or progression"
)

WHOLE_RANGE = (
    'Hold\'em range item "{}": "random" and "N%" are whole ranges, without other items or a weight; '
    'write one alone, such as "random" or "20%"'
)


@pytest.mark.parametrize(
    ("make", "message"),
    [
        (lambda: Range("AKx"), "Hold'em range item \"AKx\": non-pair starting hand must end with 's' or 'o': AKx"),
        (
            lambda: Range("AA**,", "plo"),
            "PLO range: item 2 is empty; items are separated by ',' and every item must hold a hand, "
            "pattern or progression",
        ),
        # Hold'em names an empty item as the PLO reading does; a text of no
        # hands at all ("", ", ") is the empty range.
        (lambda: Range(",QQ+"), EMPTY_HOLDEM_ITEM.format(1)),
        (lambda: Range("QQ+,,AKs"), EMPTY_HOLDEM_ITEM.format(2)),
        (lambda: Range("QQ+,"), EMPTY_HOLDEM_ITEM.format(2)),
        (lambda: Range("AA, ,KK"), EMPTY_HOLDEM_ITEM.format(2)),
        (lambda: Range("QQ+, ,"), EMPTY_HOLDEM_ITEM.format(2)),
        (lambda: Range("0%"), 'Hold\'em range item "0%": a share of hands is above 0% and at most 100%'),
        (lambda: Range("100.5%"), 'Hold\'em range item "100.5%": a share of hands is above 0% and at most 100%'),
        (
            lambda: Range("20%", "plo"),
            'PLO range item "20%": a share of hands ranks Hold\'em starting hands; a PLO range reads "random" '
            'but not "N%"',
        ),
        (lambda: Range("QQ+, random"), WHOLE_RANGE.format("random")),
        (lambda: Range("20%, AKs"), WHOLE_RANGE.format("20%")),
        (lambda: Range("random:0.5"), WHOLE_RANGE.format("random:0.5")),
        (lambda: Range("AA**, random", "plo"), WHOLE_RANGE.replace("Hold'em", "PLO").format("random")),
        (
            lambda: Range("AA") | Range("AA**", "plo"),
            "range_union: left range is Hold'em but right range is PLO; both ranges must be the same game",
        ),
        (lambda: Range("AA", "razz"), "game must be 'holdem' or 'plo', got 'razz'"),  # type: ignore[arg-type]
    ],
)
def test_range_errors(make: Callable[[], object], message: str) -> None:
    with pytest.raises(ValueError) as info:
        make()
    assert str(info.value) == message


# Texts the extension's default reading takes in part (lenient: how many
# combos it makes of them, None when it refuses them too); the package reads
# every character, so each is an error naming the item and the fix.
@pytest.mark.parametrize(
    ("notation", "lenient", "message"),
    [
        ("QQ+ AKs", 6, 'Hold\'em range item "QQ+ AKs": items are separated by \',\'; did you mean "QQ+, AKs"?'),
        ("AA KK QQ", 6, 'Hold\'em range item "AA KK QQ": items are separated by \',\'; did you mean "AA, KK, QQ"?'),
        ("JJ-88 77", 24, 'Hold\'em range item "JJ-88 77": items are separated by \',\'; did you mean "JJ-88, 77"?'),
        ("QQ+junk", 6, 'Hold\'em range item "QQ+junk": unexpected "+junk" after "QQ"; did you mean "QQ+"?'),
        ("AKsxyz", 4, 'Hold\'em range item "AKsxyz": unexpected "xyz" after "AKs"; did you mean "AKs"?'),
        ("AAs", 6, "Hold'em range item \"AAs\": a pair takes no 's' or 'o'; did you mean \"AA\"?"),
        ("A2+", 16, "Hold'em range item \"A2+\": '+' after a non-pair needs 's' or 'o'; did you mean \"A2s+, A2o+\"?"),
        ("A9+", 16, "Hold'em range item \"A9+\": '+' after a non-pair needs 's' or 'o'; did you mean \"A9s+, A9o+\"?"),
        (
            "KQ+",
            None,
            "Hold'em range item \"KQ+\": '+' after a non-pair needs 's' or 'o'; did you mean \"KQs+, KQo+\"?",
        ),
        ("AA-KK-QQ", 12, 'Hold\'em range item "AA-KK-QQ": a \'-\' span has two ends; did you mean "AA-QQ"?'),
        ("AA**ds", 6, "Hold'em range item \"AA**ds\": this is PLO notation; did you mean game='plo'?"),
        ("KK**", 6, "Hold'em range item \"KK**\": this is PLO notation; did you mean game='plo'?"),
        ("AKs, AsKs", None, 'Hold\'em range item "AsKs": range contains duplicate combo'),
        ("Z9", None, 'Hold\'em range item "Z9": invalid rank char'),
    ],
)
def test_range_text_is_read_strictly(notation: str, lenient: int | None, message: str) -> None:
    with pytest.raises(ValueError) as info:
        Range(notation)
    assert str(info.value) == message
    with pytest.raises(ValueError) as strict:
        raw_range.Range.from_string(notation, strict=True)
    assert str(strict.value) == message
    # The extension's default reading is left as it was.
    if lenient is None:
        with pytest.raises(ValueError):
            raw_range.Range.from_string(notation)
    else:
        assert raw_range.Range.from_string(notation).size() == lenient


def test_range_needs_text() -> None:
    with pytest.raises(TypeError) as info:
        Range(123)  # type: ignore[arg-type]
    assert str(info.value) == 'a range is text such as "QQ+, AKs" or a Range, not 123'


def test_range_iterates_over_its_combos() -> None:
    aces = Range("AA:0.5")
    assert list(aces) == list(aces.combos())
    assert [combo.weight for combo in aces] == [0.5] * 6
    assert max(aces, key=lambda combo: combo.mask).cards == "AsAh"


def raw_range_equity(
    hero: str, villain: str, board: str, options: SimulationOptions, mode: RangeEquityMode, game: GameType
) -> simulation.RangeEquityResult:
    return simulation.calculate_range_equity(
        raw_range.Range.from_string(hero, game),
        raw_range.Range.from_string(villain, game),
        cards_mask(board),
        options,
        mode,
    )


@pytest.mark.parametrize(
    ("hero", "villain", "board", "mode", "trials", "seed", "game"),
    [
        ("QQ+, AKs", "TT+, AQs+", "Js8s2c", "per_combo", None, None, "holdem"),
        ("QQ+, AKs", "TT+, AQs+", "Js8s2c", "aggregate", None, None, "holdem"),
        ("QQ+, AKs", "TT+, AQs+", "", "per_combo", 300, 5, "holdem"),
        ("QQ+, AKs", "22+", "", "aggregate", 20_000, 9, "holdem"),
        ("AA**ds", "KK**", "Ts9h2s", "aggregate", 20_000, 1, "plo"),
    ],
)
def test_same_numbers_as_the_extension(
    hero: str, villain: str, board: str, mode: Mode, trials: int | None, seed: int | None, game: Game
) -> None:
    result = range_equity(hero, villain, board, mode=mode, trials=trials, seed=seed, game=game)
    options = SimulationOptions.exact() if trials is None else SimulationOptions.mc_seeded(trials, seed or 0)
    raw_mode = RangeEquityMode.PerCombo if mode == "per_combo" else RangeEquityMode.AggregateOnly
    raw = raw_range_equity(hero, villain, board, options, raw_mode, GameType.Plo if game == "plo" else GameType.Holdem)
    # Per-combo Monte Carlo runs measure no standard error: None, not the engine's 0.
    std_error = None if mode == "per_combo" and trials is not None else raw.aggregate_std_error
    assert (result.hero_equity, result.villain_equity, result.std_error) == (
        raw.hero_aggregate_equity,
        raw.villain_aggregate_equity,
        std_error,
    )
    assert (result.trials, result.exact) == (raw.trials, raw.exact)
    for lines, raw_lines in ((result.hero, raw.hero), (result.villain, raw.villain)):
        assert lines == tuple(ComboEquity(cards_text(e.combo_mask), e.equity, e.weight) for e in raw_lines)
    assert (len(result.hero) > 0) == (mode == "per_combo")


@pytest.mark.parametrize(
    ("mode", "trials", "std_error"),
    [("per_combo", 300, None), ("per_combo", None, 0.0), ("aggregate", None, 0.0)],
)
def test_std_error_is_none_where_nothing_measures_it(mode: Mode, trials: int | None, std_error: float | None) -> None:
    board, seed = ("Js8s2c", None) if trials is None else ("", 1)
    result = range_equity("QQ+", "AKs", board, mode=mode, trials=trials, seed=seed)
    assert result.std_error == std_error


def test_range_objects_and_text_mix() -> None:
    by_text = range_equity("QQ+, AKs", "TT+", "Js8s2c")
    by_object = range_equity(Range("QQ+, AKs"), raw_range.Range.from_string("TT+"), "Js8s2c")
    assert by_text == by_object
    assert by_text.hero[0] == ComboEquity("QdQc", by_text.hero[0].equity, 1.0)
    assert repr(by_text).endswith("hero=<22 combos>, villain=<27 combos>)")
    data = by_text.to_dict()
    assert json.loads(json.dumps(data)) == data


@pytest.mark.parametrize(
    ("hero", "villain", "mode", "message"),
    [
        ("AA", "KK", "all", "mode must be 'per_combo' or 'aggregate', got 'all'"),
        (
            Range("AA"),
            Range("AA**", "plo"),
            "per_combo",
            "hero range 'AA' is Hold'em but villain range 'AA**' is PLO; both ranges must be of one game",
        ),
        ("", "KK", "per_combo", "hero range '' is empty"),
        ("AA", ", ", "aggregate", "villain range ', ' is empty"),
        (
            Range("AsKs, AsQs"),
            "KK",
            "per_combo",
            "hero range 'AsKs, AsQs' has no combo without a card of the board 'AsKsQs'",
        ),
        (
            "AsKs",
            "AsAd, AsQd, KsQh",
            "per_combo",
            "no combo of hero range 'AsKs' can meet a combo of villain range 'AsAd, AsQd, KsQh': every pair shares a card",
        ),
        (
            Range(raw_range.Range.from_string("AsKs")),
            "AsQd",
            "aggregate",
            "no combo of hero range <1 combos> can meet a combo of villain range 'AsQd': every pair shares a card",
        ),
    ],
)
def test_range_equity_errors(hero: RangeLike, villain: RangeLike, mode: Mode, message: str) -> None:
    board = "AsKsQs" if "board" in message else ""
    with pytest.raises(ValueError) as info:
        range_equity(hero, villain, board, mode=mode)
    assert str(info.value) == message
