"""Mistakes reached through the package are told in the caller's terms: the
argument as the ruvok call names it and the item as given, never the
engine's function names or the bindings' signatures."""

import re
from collections.abc import Callable
from pathlib import Path

import numpy as np
import pytest

import ruvok
from ruvok import Range
from ruvok.distributed import Job, range_equity, table

ENGINE_WORDS = re.compile(
    r"calculate_|canonicalize_|evaluate_mask|ruvok_|_ruvok|GameType\.|incompatible function arguments|Invoked with"
)

AKS_QQ = ["AsKs", "QhQd"]
NOT_CALLABLE = "progress must be a callable progress(done, total) or None, not 5"
MIXED_GAMES = "hero range 'AAKK' is PLO but villain range 'KK' is Hold'em; both ranges must be of one game"


CASES: list[tuple[str, Callable[[Path], object], type[Exception], str]] = [
    (
        "equity target without trials",
        lambda _: ruvok.equity(AKS_QQ, target_std_error=0.01),
        ValueError,
        "target_std_error needs trials: pass trials=N (and seed=S for a reproducible run)",
    ),
    ("equity progress", lambda _: ruvok.equity(AKS_QQ, progress=5), TypeError, NOT_CALLABLE),  # type: ignore[arg-type]
    (
        "range_equity progress",
        lambda _: ruvok.range_equity("AA", "KK", progress=5),  # type: ignore[arg-type]
        TypeError,
        NOT_CALLABLE,
    ),
    (
        "canonical_situations progress",
        lambda _: ruvok.canonical_situations("flop", progress=5),  # type: ignore[arg-type]
        TypeError,
        NOT_CALLABLE,
    ),
    (
        "flop_report progress",
        lambda _: ruvok.flop_report("AA", "KK", progress=5),  # type: ignore[arg-type]
        TypeError,
        NOT_CALLABLE,
    ),
    (
        "flop_report threads",
        lambda _: ruvok.flop_report("AA", "KK", threads="x"),  # type: ignore[arg-type]
        TypeError,
        "threads must be an int, not 'x'",
    ),
    ("range_equity games", lambda _: ruvok.range_equity(Range("AAKK", "plo"), Range("KK")), ValueError, MIXED_GAMES),
    (
        "distributed range_equity games",
        lambda _: range_equity(Range("AAKK", "plo"), Range("KK")),
        ValueError,
        MIXED_GAMES,
    ),
    ("flop_report games", lambda _: ruvok.flop_report(Range("AAKK", "plo"), Range("KK")), ValueError, MIXED_GAMES),
    (
        "evaluate_many too few cards",
        lambda _: ruvok.evaluate_many(np.array([[31, 3]], dtype=np.uint64)),
        ValueError,
        "hands[0, 1] holds 2 cards; a hand is valued from 5 to 7",
    ),
    (
        "evaluate_many too many cards",
        lambda _: ruvok.evaluate_many(["AsKsQsJsTs", "AsKsQsJsTs9s8s7s"]),
        ValueError,
        "hands[1] holds 8 cards; a hand is valued from 5 to 7",
    ),
    (
        "evaluate_many with boards",
        lambda _: ruvok.evaluate_many(["AsKs"], ["2c3c"]),
        ValueError,
        "hands[0] and boards[0] hold 4 cards; a hand and its board are valued from 5 to 7",
    ),
    (
        "evaluate_many negative threads",
        lambda _: ruvok.evaluate_many(["AsKsQsJsTs"], threads=-5),
        ValueError,
        "threads must be between 0 and 2147483647, got -5",
    ),
    (
        "evaluate_many threads not an int",
        lambda _: ruvok.evaluate_many(["AsKsQsJsTs"], threads=None),  # type: ignore[arg-type]
        TypeError,
        "threads must be an int, not None",
    ),
    (
        "evaluate_many threads too large",
        lambda _: ruvok.evaluate_many(["AsKsQsJsTs"], threads=1 << 40),
        ValueError,
        "threads must be between 0 and 2147483647, got 1099511627776",
    ),
    (
        "evaluate_many one text",
        lambda _: ruvok.evaluate_many("AsKsQsJsTs"),
        TypeError,
        "hands must be a list of cards or a uint64 array of card masks, not 'AsKsQsJsTs'",
    ),
    (
        "hand_class three cards",
        lambda _: ruvok.hand_class("AsKsQs"),
        ValueError,
        "hand 'AsKsQs' has 3 cards; a starting-hand class is of 2 cards",
    ),
    (
        "hand_class no cards",
        lambda _: ruvok.hand_class([]),
        ValueError,
        "hand '' has 0 cards; a starting-hand class is of 2 cards",
    ),
    (
        "write_flop_report rows",
        lambda tmp: ruvok.write_flop_report([1], tmp / "flops.csv"),  # type: ignore[list-item]
        TypeError,
        "rows must be FlopEquity rows of flop_report; row 1 is 1",
    ),
    (
        "table job of a Range",
        lambda tmp: table([Job(Range("AA"), "KK")], tmp / "table.csv"),  # type: ignore[arg-type]
        ValueError,
        "job 1, column 'hero': a job's hand or range is text, such as 'AsKs' or 'QQ+, AKs', "
        "not Range('AA', game='holdem', combos=6, total_weight=6.0)",
    ),
]


@pytest.mark.parametrize(("call", "exception", "message"), [case[1:] for case in CASES], ids=[c[0] for c in CASES])
def test_messages_speak_the_callers_terms(
    call: Callable[[Path], object], exception: type[Exception], message: str, tmp_path: Path
) -> None:
    with pytest.raises(exception) as info:
        call(tmp_path)
    assert type(info.value) is exception
    assert str(info.value) == message
    assert not ENGINE_WORDS.search(message)
