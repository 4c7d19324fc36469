import itertools

import pytest

import _ruvok
from _ruvok.range import Combo, Range, generate_top_percent_range, rank_starting_hands, try_parse_range
from _ruvok.simulation import GameType

PLO_RANK_MESSAGE = (
    "{}: only Hold'em starting hands are ranked in ruvok 0.1 (PLO percentile selection needs a versioned "
    "ranking table, deferred to 0.2); pass game=GameType::Holdem or build the range with "
    "Range::from_string(text, GameType::Plo)"
)


def mask_of(text):
    """Card mask of a text such as "AsKh", from the card submodule."""
    mask = 0
    for i in range(0, len(text), 2):
        mask |= 1 << _ruvok.card.Card.from_string(text[i : i + 2]).id
    return mask


def pairs(masks_and_weights):
    return [(c.mask, c.weight) for c in masks_and_weights]


def combo(mask, weight=1.0):
    c = Combo()
    c.mask = mask
    c.weight = weight
    return c


def test_submodule_docstring():
    assert _ruvok.range.__doc__ == "Range parsing"


def test_combo_is_a_plain_record():
    c = Combo()
    assert (c.mask, c.weight) == (0, 1.0)
    c.mask = 2**64 - 1
    c.weight = -3.5
    assert (c.mask, c.weight) == (2**64 - 1, -3.5)
    for bad in (-1, 2**64):
        with pytest.raises(TypeError):
            c.mask = bad


def test_empty_ranges():
    r = Range()
    assert (r.size(), r.empty(), r.game) == (0, True, GameType.Holdem)
    assert r.combos() == []
    assert r.total_weight() == 0.0
    p = Range([], GameType.Plo)
    assert (p.size(), p.empty(), p.game) == (0, True, GameType.Plo)


def test_combos_are_copies_of_the_stored_list():
    r = Range.from_string("AKs")
    first = r.combos()
    assert pairs(first) == [(mask_of(t), 1.0) for t in ("AcKc", "AdKd", "AhKh", "AsKs")]
    first[0].weight = 0.125
    first[1].mask = 3
    assert pairs(r.combos()) == pairs(Range.from_string("AKs").combos())
    assert r.combos() is not r.combos()


def test_supplied_combos_keep_order_repeats_and_weights():
    aces = mask_of("AsAh")
    r = Range([combo(aces, 0.0), combo(mask_of("2c3d"), 2.5), combo(aces, -1.0)], GameType.Holdem)
    assert r.size() == 3
    assert pairs(r.combos()) == [(aces, 0.0), (mask_of("2c3d"), 2.5), (aces, -1.0)]
    assert r.total_weight() == 1.5
    with pytest.raises(ValueError, match=r"^range_union: duplicate combo AhAs in operand$"):
        r | Range()


@pytest.mark.parametrize(
    ("masks", "game", "message"),
    [
        (["2c3c4c"], GameType.Holdem, "Range: combo 2c3c4c has 3 cards, expected 2 for this GameType"),
        (["AsKs", "2c3c"], GameType.Plo, "Range: combo KsAs has 2 cards, expected 4 for this GameType"),
    ],
)
def test_card_count_is_checked(masks, game, message):
    with pytest.raises(ValueError) as info:
        Range([combo(mask_of(m)) for m in masks], game)
    assert str(info.value) == message


def test_bits_above_the_deck_are_written_as_numbers():
    with pytest.raises(ValueError) as info:
        Range([combo(1 << 60)], GameType.Holdem)
    assert str(info.value) == "Range: combo #1152921504606846976 has 1 cards, expected 2 for this GameType"


def test_full_ranges():
    holdem = Range.all()
    assert (holdem.size(), holdem.game) == (1326, GameType.Holdem)
    first, second = holdem.combos()[:2]
    assert (first.mask, second.mask) == (0b11, 0b101)
    plo = Range.all(GameType.Plo)
    assert (plo.size(), plo.game) == (270725, GameType.Plo)
    assert plo.combos()[-1].mask == 0b1111 << 48


def test_from_string_and_try_parse():
    aces = Range.from_string("AA:0.5")
    assert aces.game == GameType.Holdem
    assert pairs(aces.combos()) == [
        (m, 0.5) for m in sorted(mask_of(a + b) for a, b in itertools.combinations(["Ac", "Ad", "Ah", "As"], 2))
    ]
    assert try_parse_range("AKx") is None
    empty = try_parse_range("")
    assert isinstance(empty, Range) and empty.empty() and empty.game == GameType.Holdem
    assert try_parse_range("QQ+").size() == 18


@pytest.mark.parametrize(
    ("text", "message"),
    [
        ("AKx", "non-pair starting hand must end with 's' or 'o': AKx"),
        ("AA:0.5:0.5", "range token contains multiple ':' separators: AA:0.5:0.5"),
        ("AA:1e999", "range weight is out of the representable range: 1e999"),
        ("AKs, AsKs", "range contains duplicate combo"),
        ("KQs-T8s", "'-' range for connectors must preserve gap: KQs-T8s"),
        ("A\x01", "invalid rank char"),
        ("AK\u00e9", "non-pair starting hand must end with 's' or 'o': AK\u00e9"),
        ("AK\x1b[0m", "non-pair starting hand must end with 's' or 'o': AK\x1b[0m"),
        ("\u00c4\u00c4", "invalid rank char"),
        (
            "AA:1" + "0" * 5000,
            "range weight is out of the representable range: 1" + "0" * 199 + "... (5,001 characters)",
        ),
        (
            "AA:0." + "0" * 5000 + "1",
            "range weight is out of the representable range: 0." + "0" * 198 + "... (5,003 characters)",
        ),
        ("AA:" + "9" * 401 + "e-400", "range weight must be in (0.0, 1.0]"),
        ("AA:0.5\t:0.5", "range token contains multiple ':' separators: AA:0.5\t:0.5"),
        (",,  ,AKs-", "invalid '-' range token: AKs-"),
    ],
)
def test_notation_errors(text, message):
    with pytest.raises(ValueError) as info:
        Range.from_string(text)
    assert str(info.value) == message


def test_text_with_a_nul_character_is_rejected():
    with pytest.raises(ValueError, match=r"^Range.from_string: text contains a NUL character$"):
        Range.from_string("AA\x00garbage")


def test_very_long_texts():
    assert Range.from_string(" ," * 500_000).empty()
    with pytest.raises(ValueError, match=r"^range contains duplicate combo$"):
        Range.from_string("AA," * 100_000)


def test_set_operations_against_a_dictionary_model():
    left = Range.from_string("AA:0.75, KK, AKs:0.5, QJo")
    right = Range.from_string("AA:0.5, AKs, 22, QJo:1")
    lw = {c.mask: c.weight for c in left.combos()}
    rw = {c.mask: c.weight for c in right.combos()}
    union = {m: max(lw.get(m, 0.0), rw.get(m, 0.0)) for m in lw.keys() | rw.keys()}
    common = {m: min(lw[m], rw[m]) for m in lw.keys() & rw.keys()}
    rest = {m: lw[m] - rw.get(m, 0.0) for m in lw}
    for got, want in ((left | right, union), (left & right, common), (left - right, rest)):
        assert got.game == GameType.Holdem
        assert pairs(got.combos()) == sorted((m, w) for m, w in want.items() if w > 0)
    assert pairs(left.union(right).combos()) == pairs((left | right).combos())
    assert pairs(left.intersection(right).combos()) == pairs((left & right).combos())
    assert pairs(left.difference(right).combos()) == pairs((left - right).combos())


def test_difference_example_and_plo_operations():
    assert pairs((Range.from_string("AA,KK") - Range.from_string("KK")).combos()) == pairs(
        Range.from_string("AA").combos()
    )
    plo = Range.all(GameType.Plo)
    same = plo | plo
    assert (same.size(), same.game) == (270725, GameType.Plo)
    assert (plo - plo).empty()


@pytest.mark.parametrize(
    ("op", "name"),
    [
        (lambda a, b: a | b, "range_union"),
        (lambda a, b: a & b, "range_intersection"),
        (lambda a, b: a - b, "range_difference"),
    ],
)
def test_game_mismatch_is_found_before_the_waist(op, name):
    holdem = Range.from_string("AA")
    plo = Range.all(GameType.Plo)
    with pytest.raises(ValueError) as info:
        op(holdem, plo)
    assert str(info.value) == f"{name}: left range is Hold'em but right range is PLO; both ranges must be the same game"
    with pytest.raises(ValueError) as info:
        op(plo, holdem)
    assert str(info.value) == f"{name}: left range is PLO but right range is Hold'em; both ranges must be the same game"


@pytest.mark.parametrize("other", [5, None, "AA", Combo()])
def test_operators_refuse_other_types(other):
    r = Range.from_string("AA")
    assert r.__or__(other) is NotImplemented
    assert r.__and__(other) is NotImplemented
    assert r.__sub__(other) is NotImplemented
    for op in (lambda: r | other, lambda: r & other, lambda: r - other):
        with pytest.raises(TypeError):
            op()
    for method in (r.union, r.intersection, r.difference):
        with pytest.raises(TypeError):
            method(other)


def test_valid_combos_and_total_weight():
    r = Range.from_string("AA:0.5, KhKs")
    assert r.total_weight() == 4.0
    assert r.total_weight(mask_of("Ks")) == 3.0
    assert r.total_weight(2**52 - 1) == 0.0
    assert pairs(r.valid_combos(0)) == pairs(r.combos())
    assert pairs(r.valid_combos(mask_of("AsKs"))) == [(mask_of(t), 0.5) for t in ("AcAd", "AcAh", "AdAh")]
    with pytest.raises(TypeError):
        r.valid_combos(-1)


def test_rank_starting_hands():
    names = rank_starting_hands()
    assert len(names) == 169 and len(set(names)) == 169
    assert names[:3] == ["AA", "KK", "QQ"] and names[-1] == "32o"
    top = rank_starting_hands(0.1)
    assert len(top) == 16 and top[-1] == "KQs"
    assert rank_starting_hands(0.005) == []
    assert rank_starting_hands(29 / 169)[-1] == "QJs"


@pytest.mark.parametrize(
    ("call", "message"),
    [
        (lambda: rank_starting_hands(2.0), "rank_starting_hands: top_percent must be in (0.0, 1.0], got 2.000000"),
        (lambda: rank_starting_hands(0.0), "rank_starting_hands: top_percent must be in (0.0, 1.0], got 0.000000"),
        (
            lambda: generate_top_percent_range(1.5),
            "generate_top_percent_range: top_percent must be in (0.0, 1.0], got 1.500000",
        ),
        (
            lambda: generate_top_percent_range(float("nan")),
            "generate_top_percent_range: top_percent must be in (0.0, 1.0], got nan",
        ),
        (lambda: rank_starting_hands(0.1, game=GameType.Plo), PLO_RANK_MESSAGE.format("rank_starting_hands")),
        (
            lambda: generate_top_percent_range(2.0, game=GameType.Plo),
            PLO_RANK_MESSAGE.format("generate_top_percent_range"),
        ),
    ],
)
def test_starting_hand_errors(call, message):
    with pytest.raises(ValueError) as info:
        call()
    assert str(info.value) == message


def test_game_is_keyword_only_and_top_percent_required_for_ranges():
    with pytest.raises(TypeError):
        rank_starting_hands(0.1, GameType.Holdem)
    with pytest.raises(TypeError):
        generate_top_percent_range()
    with pytest.raises(TypeError):
        generate_top_percent_range(0.1, GameType.Holdem)
    with pytest.raises(TypeError):
        Range.from_string("AA", 1)


def test_generate_top_percent_range():
    top = generate_top_percent_range(0.1)
    assert (top.size(), top.game) == (104, GameType.Holdem)
    masks = [c.mask for c in top.combos()]
    assert masks == sorted(masks)
    names = set(rank_starting_hands(0.1))
    expected = Range.from_string(", ".join(names))
    assert sorted(pairs(expected.combos())) == pairs(top.combos())
    empty = generate_top_percent_range(0.005)
    assert empty.empty() and empty.game == GameType.Holdem
    assert [c.mask for c in generate_top_percent_range(1.0).combos()] == sorted(c.mask for c in Range.all().combos())


def test_game_of_a_parsed_range_comes_from_the_waist():
    plo = Range.from_string("AA**ds", game=GameType.Plo)
    assert (plo.size(), plo.game) == (864, GameType.Plo)
    with pytest.raises(ValueError) as info:
        Range.from_string("AA") | plo
    assert (
        str(info.value)
        == "range_union: left range is Hold'em but right range is PLO; both ranges must be the same game"
    )
