"""PLO range notation through the Python module."""

import itertools
import re
from collections import Counter

import pytest

from _ruvok.range import Range
from _ruvok.simulation import GameType

ITEM_HELP = (
    "a PLO item is 4 rank symbols ('2'-'9', 'T', 'J', 'Q', 'K', 'A' or '*') with an optional "
    '"ds" / "ss" / "r" suit suffix, an exact 4-card hand (e.g. "AsAdKhKc"), or a progression '
    '(e.g. "JJ**+", "JT98-8765")'
)
PROG_HELP = 'progressions are defined for pair patterns ("JJ**") and 4-card rundowns ("JT98") only'
COLON_HELP = (
    "':' here is a weight separator; boolean AND is not supported in v0.1 "
    '(write e.g. "AA**:0.5", weight in (0.0, 1.0])'
)

RANKS = "23456789TJQKA"
SHAPES = {"": None, "ds": [2, 2], "ss": [2, 1, 1], "r": [1, 1, 1, 1]}


def plo(text):
    return Range.from_string(text, GameType.Plo)


def mask_of(ids):
    return sum(1 << i for i in ids)


@pytest.fixture(scope="module")
def all_hands():
    """Every four-card hand as (mask, rank letters, sorted suit counts), in ascending mask order."""
    hands = []
    for ids in itertools.combinations(range(52), 4):
        suits = [i // 13 for i in ids]
        counts = sorted((suits.count(s) for s in set(suits)), reverse=True)
        hands.append((mask_of(ids), "".join(RANKS[i % 13] for i in ids), counts))
    hands.sort(key=lambda hand: hand[0])
    return hands


def reference_masks(all_hands, ranks, shape):
    """Masks matching a rank pattern ('*' = any) and suit shape, by the matching rule itself."""
    need = Counter(r for r in ranks if r != "*")
    wanted = SHAPES[shape]
    return [
        mask
        for mask, have, suits in all_hands
        if all(have.count(r) >= n for r, n in need.items()) and (wanted is None or suits == wanted)
    ]


@pytest.mark.parametrize(
    ("text", "ranks", "shape"),
    [
        ("****r", "****", "r"),
        ("AA**ds", "AA**", "ds"),
        ("kq*2SS", "KQ*2", "ss"),
    ],
)
def test_patterns_match_reference(all_hands, text, ranks, shape):
    r = plo(text)
    combos = r.combos()
    assert r.game == GameType.Plo
    assert [c.mask for c in combos] == reference_masks(all_hands, ranks, shape)
    assert all(c.weight == 1.0 for c in combos)


@pytest.mark.parametrize(
    ("text", "size"),
    [
        ("****", 270725),
        ("****ds", 36504),
        ("****ss", 158184),
        ("AA**", 6961),
        ("JJ**+", 27628),
        ("AKQJ", 256),
        ("AsAdKhKc", 1),
        ("AA**:0.5, AAKK:0.5", 6961),
    ],
)
def test_sizes(text, size):
    assert plo(text).size() == size


@pytest.mark.parametrize(
    ("text", "same_as"),
    [
        ("JT98-8765, 99**ds-77**ds", "JT98, T987, 9876, 8765, 99**ds, 88**ds, 77**ds"),
        ("*a*A, jj**+", "AA**, JJ**, QQ**, KK**"),
        ("ASADKHKC:.5", "AsAdKhKc:5e-1"),
    ],
)
def test_equivalent_spellings(text, same_as):
    left, right = plo(text).combos(), plo(same_as).combos()
    assert left
    assert [(c.mask, c.weight) for c in left] == [(c.mask, c.weight) for c in right]


def test_weights_and_exact_hand():
    r = plo("AsAdKhKc:0.25, 22**r:1e-3")
    combos = r.combos()
    exact = mask_of([51, 25, 37, 11])
    assert {c.mask: c.weight for c in combos}[exact] == 0.25
    assert sorted(c.weight for c in combos if c.mask != exact) == [0.001] * (len(combos) - 1)
    assert [c.mask for c in combos] == sorted(c.mask for c in combos)
    assert r.total_weight() == pytest.approx(0.25 + 0.001 * (len(combos) - 1))


def test_set_operations_on_parsed_ranges():
    aces, kings = plo("AA**"), plo("KK**")
    assert (aces | kings).size() == 2 * 6961 - 36
    assert (aces & kings).size() == plo("AAKK").size()
    assert [c.mask for c in (plo("JJ**+") - plo("QQ**+")).combos()] == [
        c.mask for c in (plo("JJ**") - plo("QQ**, KK**, AA**")).combos()
    ]


@pytest.mark.parametrize(
    ("text", "message"),
    [
        (
            "",
            "PLO range: item 1 is empty; items are separated by ',' and every item must hold a hand, "
            "pattern or progression",
        ),
        (
            "AA**,",
            "PLO range: item 2 is empty; items are separated by ',' and every item must hold a hand, "
            "pattern or progression",
        ),
        (
            "AA",
            'PLO range item "AA": "AA" has 2 rank symbol(s); a rank pattern is exactly 4 symbols; '
            'pad the unknown cards with \'*\' (e.g. "AA" -> "AA**")',
        ),
        ("AA**:KK**", f'PLO range item "AA**:KK**": "KK**" is not a number; {COLON_HELP}'),
        ("AA**:1e999", f'PLO range item "AA**:1e999": weight "1e999" is out of the representable range; {COLON_HELP}'),
        ("AA(K)", f"PLO range item \"AA(K)\": '(' is reserved for future syntax and is not part of v0.1; {ITEM_HELP}"),
        ("AKQ*+", f'PLO range item "AKQ*+": "AKQ*" cannot carry a progression marker; {PROG_HELP}'),
        (
            "99**-8765",
            'PLO range item "99**-8765": span endpoints must have the same form, but "99**" is '
            'a pair pattern ("RR**") while "8765" is a rundown ("JT98")',
        ),
        (
            "AA**:0.5, AAKK",
            'PLO range: conflicting weights for combo KcAcKdAd: item "AA**:0.5" gives weight '
            '0.5 but item "AAKK" gives weight 1 (equal weights merge silently; conflicting '
            "ones are an error)",
        ),
        ("AA**\x07", f"PLO range item \"AA**\\x07\": unexpected character '\\x07'; {ITEM_HELP}"),
        ("AA*\u00e9", f"PLO range item \"AA*\\xC3\\xA9\": unexpected character '\\xC3'; {ITEM_HELP}"),
    ],
)
def test_errors(text, message):
    with pytest.raises(ValueError) as error:
        plo(text)
    assert str(error.value) == message


def test_long_texts():
    assert plo(", ".join(["AA**ds"] * 5000)).size() == 864
    bad = "A" * 50000
    cut = re.escape("A" * 200 + "... (50,000 characters)")
    with pytest.raises(ValueError, match=f'^PLO range item "{cut}": "{cut}" has 50000 rank symbols; '):
        plo(bad)


def test_holdem_reading_of_the_same_text_differs():
    assert Range.from_string("AA").size() == 6
    with pytest.raises(ValueError, match="rank symbol"):
        plo("AA")
