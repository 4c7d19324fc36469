import json
import random
import subprocess
import sys
from itertools import combinations

import pytest

import ruvok
from breakdown_reference import classes as reference_classes
from ruvok import Range, breakdown

HOLDEM_BOARDS = [
    "AsKd2c",  # rainbow, the hand-counted rows below
    "Js8s2c",  # two-tone
    "9h7h3h",  # monotone
    "8c8d4s",  # paired
    "KhKdKs",  # trips
    "7s6d5c",  # connected
    "Ah3c4d",  # wheel draws
    "JcTc9d8h",  # connected turn
    "6h5h4d3c",  # wheel and straight turn
    "9s8s7s2s",  # four to a flush
    "QsQd5s5c",  # two pair on the board
    "AhKhQh4c2d",  # river: made hands only
    "Ts9s8s7s6s",  # straight flush on the board
    "9h9d9c5s5h",  # full house on the board
    "7s7h7d7c2s",  # quads on the board
]
PLO_BOARDS = ["Js8s2c", "9h7h3h", "8c8d4s", "JcTc9d8h", "AsKs9s6s3s"]
DECK = [rank + suit for rank in "23456789TJQKA" for suit in "cdhs"]


def engine_classes(hole: str, board: str, game: str) -> set[str]:
    result = breakdown(hole, board, game="plo" if game == "plo" else "holdem")
    assert result.combos == 1
    return {line.name for line in result.classes if line.combos}


@pytest.mark.parametrize("board", HOLDEM_BOARDS)
def test_every_holdem_combo_is_classed_as_the_reference_classes_it(board: str) -> None:
    for hole in ("".join(pair) for pair in combinations(DECK, 2)):
        if set(ruvok.parse_cards(hole)) & set(ruvok.parse_cards(board)):
            continue
        assert engine_classes(hole, board, "holdem") == reference_classes(hole, board, "holdem"), hole


@pytest.mark.parametrize("board", PLO_BOARDS)
def test_sampled_plo_combos_are_classed_as_the_reference_classes_them(board: str) -> None:
    live = [card for card in DECK if card not in {board[i : i + 2] for i in range(0, len(board), 2)}]
    chooser = random.Random(board)
    for _ in range(600):
        hole = "".join(chooser.sample(live, 4))
        assert engine_classes(hole, board, "plo") == reference_classes(hole, board, "plo"), hole


@pytest.mark.parametrize(
    ("text", "board", "dead", "game"),
    [("random", board, "", "holdem") for board in HOLDEM_BOARDS]
    + [
        ("QQ+, AK:0.5, 87s:0.25, 22", "Js8s2c", "AhKh", "holdem"),
        ("AA**ds, JT98", "9h7h3h", "2c", "plo"),
        ("KK**, 8765ss", "JcTc9d8h", "", "plo"),
    ],
)
def test_made_shares_sum_to_one_and_counts_are_the_combos_not_blocked(
    text: str, board: str, dead: str, game: str
) -> None:
    result = breakdown(text, board, dead=dead, game="plo" if game == "plo" else "holdem")
    blocked = ruvok.cards_mask(board) | ruvok.cards_mask(dead)
    live = [combo for combo in Range(text, "plo" if game == "plo" else "holdem") if not combo.mask & blocked]
    assert result.combos == len(live)
    assert result.weight == pytest.approx(sum(combo.weight for combo in live))
    assert sum(line.combos for line in result.made) == pytest.approx(result.weight)
    assert sum(line.share for line in result.made) == pytest.approx(1.0)
    for line in result.classes:
        assert line.share == pytest.approx(line.combos / result.weight)


def test_any_hand_on_a_rainbow_flop_holds_the_hand_counted_classes() -> None:
    result = breakdown("random", "AsKd2c")
    # 52 - 3 cards leave C(49, 2) combos; sets are AA, KK and 22 (3 each);
    # two pair AK, A2 and K2 (9 each); three hole cards of a board suit
    # with its board card are C(12, 2) = 66 for each of the three suits.
    assert result.combos == 1176
    assert result["set"].combos == 9
    assert result["two pair"].combos == 27
    assert result["flush draw"].combos == result["nut flush draw"].combos == 0
    assert result["backdoor flush draw"].combos == 198


def test_classes_come_in_a_fixed_order_by_street() -> None:
    boards = {3: "AsKd2c", 4: "AsKd2c7h", 5: "AsKd2c7h9c"}
    names = {size: [line.name for line in breakdown("random", board).classes] for size, board in boards.items()}
    assert names[3][:3] == ["straight flush", "straight flush on board", "quads"]
    assert names[3][-9:] == [
        "flush draw",
        "nut flush draw",
        "open-ended straight draw",
        "gutshot",
        "backdoor flush draw",
        "overcards",
        "pair + flush draw",
        "pair + straight draw",
        "combo draw",
    ]
    assert names[4] == [name for name in names[3] if name != "backdoor flush draw"]
    assert names[5] == names[3][: names[3].index("high card") + 1]
    kinds = [line.kind for line in breakdown("random", "AsKd2c").classes]
    assert kinds == ["made"] * 23 + ["draw"] * 9


def test_dead_cards_and_weights_leave_shares_of_the_weight_left() -> None:
    result = breakdown("AA, KK:0.5", "Ks7d2c", dead="Ah")
    # AA: 3 combos without the ace of hearts; KK: 3 without the board's king, each a set at 0.5.
    assert (result.combos, result.weight) == (6, 4.5)
    assert (result["overpair"].combos, result["set"].combos) == (3.0, 1.5)
    assert result["set"].share == pytest.approx(1.5 / 4.5)
    assert result.dead == "Ah"


def test_a_range_object_keeps_its_game_and_label() -> None:
    plo = breakdown(Range("AAKK", "plo"), "2c3d4h")
    assert (plo.game, plo.range, plo.combos) == ("plo", "AAKK", 36)
    raw = breakdown(Range("AA") | Range("KK"), "2c3d4h")
    assert (raw.range, raw.combos) == ("<12 combos>", 12)


@pytest.mark.parametrize(
    ("call", "message"),
    [
        (lambda: breakdown("random", "AsKd"), "board 'AsKd' has 2 cards; a board has 3, 4 or 5"),
        (lambda: breakdown("random", "AsKd2c3c4c5c"), "board 'AsKd2c3c4c5c' has 6 cards; a board has 3, 4 or 5"),
        (
            lambda: breakdown("random", "AsKd2c", dead="QhKd"),
            "card Kd is in both the board ('AsKd2c') and the dead cards ('QhKd')",
        ),
        (
            lambda: breakdown("AsKs", "AsKd2c"),
            "range 'AsKs' has no combo of weight above 0 left beside the board 'AsKd2c'",
        ),
        (
            lambda: breakdown("QQ", "QsQd2c", dead="Qh"),
            "range 'QQ' has no combo of weight above 0 left beside the board 'QsQd2c' and the dead cards 'Qh'",
        ),
        (lambda: breakdown("random", "AsKd2c", game="omaha"), "game must be 'holdem' or 'plo', got 'omaha'"),  # type: ignore[arg-type]
    ],
)
def test_bad_questions_are_one_value_error_in_the_callers_terms(call: object, message: str) -> None:
    assert callable(call)
    with pytest.raises(ValueError) as raised:
        call()
    assert str(raised.value) == message


def test_flop_breakdowns_cover_every_flop_once() -> None:
    rows = ruvok.flop_breakdowns("QQ+, AK")
    assert (len(rows), sum(row.weight for row in rows)) == (1755, 22100)
    assert rows[0].flop == "4c3c2c"
    assert all(row.breakdown == breakdown("QQ+, AK", row.flop) for row in rows[::97])
    # Every combo is left on the C(50, 3) = 19600 flops without its cards.
    assert sum(row.weight * row.breakdown.weight for row in rows) == 34 * 19600
    # A pocket pair makes a set on a flop of one of its rank's two other cards
    # and two cards of other, different ranks (a pair there would make a
    # full house): 2 * (C(48, 2) - 12 * 6) = 2112 flops for each of its 18 combos.
    assert sum(row.weight * row.breakdown["set"].combos for row in rows) == 18 * 2112


def test_the_average_over_flops_counts_each_flop_alike() -> None:
    rows = ruvok.flop_breakdowns("AA")
    # Three aces on the flop leave no pair of aces: those 4 flops are left out.
    assert sum(row.weight for row in rows) == 22100 - 4
    average = ruvok.average_breakdown(rows)
    assert [line.name for line in average] == [line.name for line in rows[0].breakdown.classes]
    flops = 22100 - 4
    expected = sum(row.weight * row.breakdown["set"].share for row in rows) / flops
    assert average[10].name == "set"
    assert average[10].share == pytest.approx(expected)
    assert sum(line.share for line in average if line.kind == "made") == pytest.approx(1.0)
    with pytest.raises(ValueError, match="^range '' has no combo of weight above 0 on any flop$"):
        ruvok.flop_breakdowns("")
    with pytest.raises(ValueError, match="^no flops to average: give the rows of flop_breakdowns$"):
        ruvok.average_breakdown([])


def run(*args: str) -> subprocess.CompletedProcess[str]:
    return subprocess.run(
        [sys.executable, "-m", "ruvok", "breakdown", *args], capture_output=True, text=True, timeout=120, check=False
    )


def test_command_line_json_holds_each_class() -> None:
    done = run("QQ+, AK, 87s", "--board", "Js8s2c", "--json")
    assert (done.returncode, done.stderr) == (0, "")
    data = json.loads(done.stdout)
    assert data == breakdown("QQ+, AK, 87s", "Js8s2c").to_dict()
    assert data["classes"][16] == {"class": "overpair", "kind": "made", "combos": 18.0, "share": 18 / 37}
    assert all(set(line) == {"class", "kind", "combos", "share"} for line in data["classes"])


def test_command_line_flops_give_the_average_and_each_flop() -> None:
    data = json.loads(run("QQ+, AK", "--flops", "--json").stdout)
    rows = ruvok.flop_breakdowns("QQ+, AK")
    assert data["flops"] == len(data["rows"]) == 1755
    assert data["classes"] == [line.to_dict() for line in ruvok.average_breakdown(rows)]
    assert data["rows"][0] == rows[0].to_dict()
    text = run("QQ+, AK", "--flops").stdout.splitlines()
    assert text[0] == "QQ+, AK (holdem) over 1755 flops standing for 22100, the average of every flop"


def test_command_line_table_lists_the_classes_that_hold_combos() -> None:
    done = run("AA**ds", "--board", "Js8s2c", "--game", "plo", "--dead", "Ah")
    assert (done.returncode, done.stderr) == (0, "")
    assert done.stdout == str(breakdown("AA**ds", "Js8s2c", dead="Ah", game="plo")) + "\n"
    assert done.stdout.splitlines()[1].split() == ["class", "kind", "combos", "share"]


@pytest.mark.parametrize(
    ("args", "message"),
    [
        (["random", "--board", "Js8s"], "ruvok breakdown: error: board 'Js8s' has 2 cards; a board has 3, 4 or 5"),
        (
            ["QQ+ AK", "--board", "Js8s2c"],
            'ruvok breakdown: error: Hold\'em range item "QQ+ AK": items are separated by \',\'; did you mean "QQ+, AK"?',
        ),
        (
            ["random"],
            "ruvok breakdown: error: one of the arguments --board --flops is required (see 'ruvok breakdown --help')",
        ),
        (["random", "--flops", "--dead", "Js"], "ruvok breakdown: error: --dead goes with --board, not with --flops"),
        (
            ["random", "--board", "Js8s2c", "--dead", "Js"],
            "ruvok breakdown: error: card Js is in both the board ('Js8s2c') and the dead cards ('Js')",
        ),
    ],
)
def test_command_line_bad_input_is_exit_2_with_one_line(args: list[str], message: str) -> None:
    done = run(*args)
    assert (done.returncode, done.stdout, done.stderr) == (2, "", message + "\n")


def test_result_prints_plainly() -> None:
    result = breakdown("QQ+", "Js8s2c")
    assert repr(result) == ("Breakdown(range='QQ+', board='Js8s2c', dead='', game='holdem', combos=18, weight=18.0)")
    assert str(result).splitlines()[:3] == [
        "QQ+ on Js8s2c (holdem): 18 combos, weight 18",
        "class                kind  combos  share",
        "overpair             made  18      100.00%",
    ]
