"""ruvok.equity with range seats beside hands: the engine's figures, seats
named as given, the fixed-hand answer when a range is one hand, errors in
the caller's terms, seeded runs, displays and the command line."""

import json

import pytest

import ruvok
from ruvok import MultiwayEquityResult, Range, SeatLike, equity
from ruvok.cli import main


def equities(result: ruvok.EquityResult) -> list[float]:
    return [player.equity for player in result.players]


@pytest.mark.parametrize(
    ("seats", "board", "dead", "expected"),
    [
        (["AA", "KK", "QQ"], "", "", [0.6697932914, 0.1774573215, 0.1527493871]),
        (["AsAh", "random"], "", "Kc", [0.8510219957, 0.1489780043]),
        (["QQ+, AKs, AcQc", "A2s+", "random"], "2c4c5h", "Jc", [0.4735525164, 0.3078226605, 0.2186248231]),
    ],
)
def test_exact_figures(seats: list[SeatLike], board: str, dead: str, expected: list[float]) -> None:
    result = equity(seats, board, dead=dead)
    assert isinstance(result, MultiwayEquityResult)
    assert result.exact and result.dead == dead and result.board == board
    assert equities(result) == pytest.approx(expected, abs=1e-9)
    for seat in result.seats:
        assert seat.win_rate <= seat.equity <= seat.win_rate + seat.tie_rate
    assert result.chop_rate == pytest.approx(1 - sum(seat.win_rate for seat in result.seats), abs=1e-12)


def test_seats_are_named_as_given() -> None:
    seats: list[SeatLike] = ["As Ks", "QQ+,AKs", Range("JJ"), Range.top(0.02), "random", ruvok.cards_mask("7h6h")]
    result = equity(seats, "Jh8s2c", dead="Tc", trials=20_000, seed=4)
    names = ["As Ks", "QQ+,AKs", "JJ", "<24 combos>", "random", "7h6h"]
    assert isinstance(result, MultiwayEquityResult)
    assert [seat.name for seat in result.seats] == names
    assert [player.hand for player in result.players] == names
    assert result.trials == 20_000 and not result.exact
    assert all(seat.std_error > 0 for seat in result.seats)


@pytest.mark.parametrize(("board", "dead"), [("Js8s2c", ""), ("", "2h3h"), ("Js8s2cTd", "Qs")])
def test_a_range_of_one_hand_answers_as_the_hand(board: str, dead: str) -> None:
    fixed = equity(["AsKs", "QhQd", "7c6c"], board, dead=dead)
    ranged = equity(["AsKs", Range("QhQd"), "7c6c"], board, dead=dead)
    assert type(fixed) is ruvok.EquityResult and isinstance(ranged, MultiwayEquityResult)
    assert equities(ranged) == pytest.approx(equities(fixed), abs=1e-12)
    assert ranged.chop_rate == pytest.approx(fixed.chop_rate, abs=1e-12)


def test_seeded_runs_repeat_on_any_thread_count() -> None:
    seats: list[SeatLike] = ["AhKh", "random", "TT+, AQs+"]
    one = equity(seats, "Kd7c2s", trials=100_000, seed=9, threads=1, dead="2h")
    assert equity(seats, "Kd7c2s", trials=100_000, seed=9, threads=1, dead="2h") == one
    assert equity(seats, "Kd7c2s", trials=100_000, seed=9, threads=3, dead="2h") == one
    assert equity(seats, "Kd7c2s", trials=100_000, seed=10, threads=1, dead="2h") != one


def test_target_std_error_stops_a_sampled_run() -> None:
    result = equity(["AhKh", "random", "random"], trials=5_000_000, seed=2, target_std_error=0.004)
    assert result.trials < 5_000_000
    assert max(player.std_error for player in result.players) <= 0.004


@pytest.mark.parametrize(
    ("seats", "board", "dead", "message"),
    [
        (["QQ+"], "", "", "a question needs at least 2 seats, got 1"),
        (["random"] * 11, "", "", "Hold'em seats at most 10 players, got 11"),
        (["AA", "KK"], "2c3c", "", "board '2c3c' has 2 cards; a board has 0, 3, 4 or 5"),
        (["AA", "KK"], "2c3c4c", "Jc3c", "dead card 3c is on the board ('2c3c4c')"),
        (["QQ+", "AsKs"], "", "Ks", "dead card Ks is in seat 2 ('AsKs')"),
        (["KK", "AA"], "Ac3c4c", "AsAd", "seat 2 ('AA') is empty after the board and dead cards"),
        (["AsKs", "QQ"], "AsKd2c", "", "seat 1 ('AsKs') is empty after the board and dead cards"),
        (
            ["AKs", "AA", "AA", "AA"],
            "",
            "",
            "the seats' ranges can never be dealt together: every deal of one combo per seat shares a card",
        ),
        (["QQ+", "Tc"], "", "", "seat 2 ('Tc') has 1 cards; a Hold'em hand has 2"),
        (["QQ+", "KKs"], "", "", "Hold'em range item \"KKs\": a pair takes no 's' or 'o'; did you mean \"KK\"?"),
        (
            ["AA", Range("AAKK", "plo")],
            "",
            "",
            "seat 2 ('AAKK') is PLO but seat 1 ('AA') is Hold'em; every seat must be the same game",
        ),
    ],
)
def test_mistakes_are_one_value_error_in_the_callers_terms(
    seats: list[SeatLike], board: str, dead: str, message: str, capsys: pytest.CaptureFixture[str]
) -> None:
    with pytest.raises(ValueError) as raised:
        equity(seats, board, dead=dead)
    assert str(raised.value) == message
    if all(isinstance(seat, str) for seat in seats):
        assert main(["equity", *[str(seat) for seat in seats], "--board", board, "--dead", dead]) == 2
        assert capsys.readouterr() == ("", f"ruvok equity: error: {message}\n")


def test_command_line_table_and_json(capsys: pytest.CaptureFixture[str]) -> None:
    question = ["equity", "QQ+,AKs", "A2s+", "random", "--board", "2c4c5h", "--dead", "Jc"]
    assert main(question) == 0
    assert capsys.readouterr().out == (
        "seat     equity  win rate  std error\n"
        "QQ+,AKs  47.13%  44.70%    -\n"
        "A2s+     31.15%  28.01%    -\n"
        "random   21.72%  20.29%    -\n"
        "board 2c4c5h, holdem, exact over 625540608 deals, chop rate 7.00%, dead Jc\n"
    )
    assert main([*question, "--trials", "50000", "--seed", "3", "--json"]) == 0
    data = json.loads(capsys.readouterr().out)
    assert data == equity(["QQ+,AKs", "A2s+", "random"], "2c4c5h", dead="Jc", trials=50_000, seed=3).to_dict()
    assert list(data) == ["seats", "board", "game", "chop_rate", "trials", "exact", "dead"]
    assert [list(seat) for seat in data["seats"]] == [["name", "equity", "win_rate", "tie_rate", "std_error"]] * 3
    assert [seat["name"] for seat in data["seats"]] == ["QQ+,AKs", "A2s+", "random"]
    assert (data["trials"], data["exact"], data["dead"]) == (50_000, False, "Jc")


def test_html_and_plot_name_the_seats() -> None:
    result = equity(["AsKs", "QQ+"], "Js8s2c", dead="2h")
    html = result._repr_html_()
    assert ">hand or range</th>" in html and ">QQ+</td>" in html and "dead cards: <b>2h</b>" in html
    pytest.importorskip("matplotlib")
    figure = result.plot()
    assert [text.get_text() for text in figure.axes[0].get_yticklabels()] == ["1: AsKs", "2: QQ+"]
