"""The ``ruvok`` command line: eval, equity, range, range-equity, flops, breakdown, canonical and table."""

from __future__ import annotations

import argparse
import importlib.util
import json
import os
import sys
from collections.abc import Callable, Iterator, Sequence
from contextlib import contextmanager
from importlib import metadata
from typing import NoReturn

from .breakdown import average_breakdown, breakdown, flop_breakdowns, share_table
from .canonical import BOARD_SIZES, Street, canonical, canonical_situations
from .cards import cards_text
from .equity import equity, range_equity
from .flops import flop_report, write_flop_report
from .hands import evaluate
from .multiway import MultiwayEquityResult
from .outputs import FLOP_REPORT_FORMATS, TABLE_FORMATS, MissingExtraError, output_format
from .progress import Progress, progress_bar
from .ranges import Range

Command = Callable[[argparse.Namespace], tuple[str, object]]


class _Parser(argparse.ArgumentParser):
    """Reports a usage mistake as one line on stderr and exit status 2."""

    def error(self, message: str) -> NoReturn:
        self.exit(2, f"{self.prog}: error: {message} (see '{self.prog} --help')\n")


def main(argv: Sequence[str] | None = None) -> int:
    """Runs one command; 0 on success, 2 on bad input with one line on stderr."""
    parser = _build_parser()
    args = parser.parse_args(argv)
    command: Command = args.command
    try:
        text, data = command(args)
    except (ValueError, RuntimeError, OSError, MissingExtraError) as error:
        print(f"{args.prog}: error: {error}", file=sys.stderr)
        return 2
    except KeyboardInterrupt:
        # The calculation has stopped and its threads are gone.
        print(f"{args.prog}: interrupted", file=sys.stderr)
        return 130
    try:
        print(json.dumps(data, indent=2) if args.json else text, flush=True)
    except BrokenPipeError:
        # The reader left early (as `| head` does); that is no failure, and
        # pointing stdout at /dev/null keeps the exit flush from raising again.
        os.dup2(os.open(os.devnull, os.O_WRONLY), sys.stdout.fileno())
    return 0


@contextmanager
def _progress(description: str) -> Iterator[Progress | None]:
    """A bar on stderr for calls that run over about a second, when stderr is a
    terminal and tqdm (the ``progress`` extra) is installed."""
    if not sys.stderr.isatty() or importlib.util.find_spec("tqdm") is None:
        yield None
        return
    with progress_bar(description) as progress:
        yield progress


def _eval(args: argparse.Namespace) -> tuple[str, object]:
    value = evaluate(args.hand, args.board, game=args.game)
    hand, board = cards_text(args.hand), None if args.board is None else cards_text(args.board)
    data = {"hand": hand, "board": board, "game": args.game, **value.to_dict()}
    pairs = [("hand", hand)] + ([("board", board)] if board is not None else [])
    pairs += [
        ("category", value.category.name),
        ("kickers", " ".join(str(rank) for rank in value.kickers)),
        ("description", value.description),
    ]
    return render_pairs(pairs), data


def _equity(args: argparse.Namespace) -> tuple[str, object]:
    if args.target_std_error is not None and args.trials is None:
        raise ValueError("--target-std-error needs --trials (and --seed for a reproducible run)")
    with _progress("equity") as progress:
        result = equity(
            args.hands,
            args.board,
            trials=args.trials,
            seed=args.seed,
            threads=args.threads,
            game=args.game,
            progress=progress,
            target_std_error=args.target_std_error,
            dead=args.dead,
        )
    rows = [
        [player.hand, percent(player.equity), percent(player.win_rate), _std_error(player.std_error, result.exact)]
        for player in result.players
    ]
    # With a range seat every deal of the seats' hands is counted, not only boards.
    counted = "deals" if isinstance(result, MultiwayEquityResult) else "boards"
    how = f"exact over {result.trials} {counted}" if result.exact else f"{result.trials} sampled {counted}"
    dead = cards_text(args.dead)
    footer = f"board {result.board or '(none)'}, {result.game}, {how}, chop rate {percent(result.chop_rate)}"
    named = "seat" if counted == "deals" else "hand"
    text = render_table([named, "equity", "win rate", "std error"], rows) + "\n" + footer + _dead_note(dead)
    return text, {**result.to_dict(), **_dead_data(dead)}


def _range(args: argparse.Namespace) -> tuple[str, object]:
    parsed = Range(args.notation, args.game)
    text = render_pairs(
        [
            ("notation", args.notation),
            ("game", parsed.game),
            ("combos", str(len(parsed))),
            ("total weight", f"{parsed.total_weight:g}"),
        ]
    )
    if args.list:
        combos = parsed.combos()
        text += "\n\n" + render_table(["combo", "weight"], [[combo.cards, f"{combo.weight:g}"] for combo in combos])
    return text, parsed.to_dict(listed=args.list)


def _range_equity(args: argparse.Namespace) -> tuple[str, object]:
    if args.target_std_error is not None and (args.trials is None or not args.aggregate):
        raise ValueError("--target-std-error needs --aggregate and --trials (and --seed for a reproducible run)")
    with _progress("range equity") as progress:
        result = range_equity(
            args.hero,
            args.villain,
            args.board,
            mode="aggregate" if args.aggregate else "per_combo",
            trials=args.trials,
            seed=args.seed,
            threads=args.threads,
            game=args.game,
            progress=progress,
            target_std_error=args.target_std_error,
            dead=args.dead,
        )
    rows = [
        ["hero", args.hero, percent(result.hero_equity), _std_error(result.std_error, result.exact)],
        ["villain", args.villain, percent(result.villain_equity), _std_error(result.std_error, result.exact)],
    ]
    how = f"exact over {result.trials} boards" if result.exact else f"{result.trials} sampled trials"
    text = render_table(["side", "range", "equity", "std error"], rows)
    board = cards_text(args.board)
    dead = cards_text(args.dead)
    text += f"\nboard {board or '(none)'}, {args.game}, {how}" + _dead_note(dead)
    if not args.aggregate:
        for side, lines in (("hero", result.hero), ("villain", result.villain)):
            table = [[line.cards, percent(line.equity), f"{line.weight:g}"] for line in lines]
            text += "\n\n" + render_table([f"{side} combo", "equity", "weight"], table)
    data = {"hero_range": args.hero, "villain_range": args.villain, "board": board, "game": args.game}
    return text, {**data, **_dead_data(dead), **result.to_dict()}


def _flops(args: argparse.Namespace) -> tuple[str, object]:
    with _progress("flops") as progress:
        rows = flop_report(
            args.hero, args.villain, threads=args.threads, game=args.game, progress=progress, dead=args.dead
        )
    flops = sum(row.weight for row in rows)
    # Weighted by the hand pairs each row stands for, as range equity weighs them.
    overall = sum(row.pairs * row.hero_equity for row in rows) / sum(row.pairs for row in rows)
    dead = cards_text(args.dead)
    summary = f"{len(rows)} flops standing for {flops}, hero's equity over all flops {percent(overall)}"
    summary += _dead_note(dead)
    data: dict[str, object] = {
        "hero_range": args.hero,
        "villain_range": args.villain,
        "game": args.game,
        **_dead_data(dead),
        "flops": len(rows),
        "hero_equity": overall,
    }
    if args.out is not None:
        data["out"] = str(write_flop_report(rows, args.out))
        return f"{summary}; written to {data['out']}", data
    data["rows"] = [row.to_dict() for row in rows]
    table = [[row.flop, str(row.weight), percent(row.hero_equity), percent(row.villain_equity)] for row in rows]
    return render_table(["flop", "weight", "hero", "villain"], table) + f"\n{summary}", data


def _breakdown(args: argparse.Namespace) -> tuple[str, object]:
    if args.flops:
        if args.dead:
            raise ValueError("--dead goes with --board, not with --flops")
        return _flop_breakdowns(args)
    result = breakdown(args.range, args.board, dead=args.dead, game=args.game)
    return str(result), result.to_dict()


def _flop_breakdowns(args: argparse.Namespace) -> tuple[str, object]:
    rows = flop_breakdowns(args.range, game=args.game)
    average = average_breakdown(rows)
    flops = sum(row.weight for row in rows)
    head = f"{args.range} ({args.game}) over {len(rows)} flops standing for {flops}, the average of every flop"
    data = {
        "range": args.range,
        "game": args.game,
        "flops": len(rows),
        "classes": [line.to_dict() for line in average],
        "rows": [row.to_dict() for row in rows],
    }
    return head + "\n" + share_table(average), data


def _canonical(args: argparse.Namespace) -> tuple[str, object]:
    if (args.hand is None) == (args.street is None):
        raise ValueError("give either a HAND (with --board) or --street")
    if args.street is None:
        if args.out is not None:
            raise ValueError("--out writes the situations of a --street")
        form = canonical(args.hand, args.board)
        pairs = [("hand", form.hand)] + ([("board", form.board)] if form.board else [])
        return render_pairs(pairs), form.to_dict()
    if args.board:
        raise ValueError("--board goes with a HAND, not with --street")
    street: Street = args.street
    with _progress(f"{street} situations") as progress:
        situations = canonical_situations(street, progress=progress)
    text = f"{street}: {len(situations)} canonical situations"
    if args.out is not None:
        import numpy as np

        with open(args.out, "wb") as out:
            np.save(out, situations)
        text += f" written to {args.out} as a ({len(situations)}, 2) uint64 array of (hero mask, board mask)"
    return text, {"street": street, "count": len(situations), "out": args.out}


def _table(args: argparse.Namespace) -> tuple[str, object]:
    # The cluster machinery is imported only by this command, to keep the others quick to start.
    from .distributed import read_jobs, table

    jobs = read_jobs(args.jobs)
    shown = sys.stderr.isatty() and importlib.util.find_spec("tqdm") is not None
    out = table(jobs, args.out, scheduler=args.scheduler, workers=args.workers, progress=shown)
    return f"{len(jobs)} jobs written to {out}", {"jobs": len(jobs), "out": str(out)}


def _output_name(formats: dict[str, str]) -> Callable[[str], str]:
    """An --out checked when the command line is read, before any work: a
    suffix the command writes, and the extra that kind of file needs."""

    def checked(text: str) -> str:
        try:
            output_format(text, formats)
        except (ValueError, MissingExtraError) as error:
            raise argparse.ArgumentTypeError(str(error)) from None
        return text

    return checked


def _positive_number(text: str) -> float:
    """A number above 0, such as a standard error to stop at."""
    try:
        value = float(text)
    except ValueError:
        value = 0.0
    if not value > 0:
        raise argparse.ArgumentTypeError(f"{text!r} is not a number above 0")
    return value


def percent(value: float) -> str:
    """A share as a percentage with two decimals."""
    return f"{100 * value:.2f}%"


def render_table(headers: Sequence[str], rows: Sequence[Sequence[str]]) -> str:
    """Columns padded to their widest cell, headers first."""
    widths = [max(len(row[i]) for row in [headers, *rows]) for i in range(len(headers))]
    return "\n".join(
        "  ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip() for row in [headers, *rows]
    )


def render_pairs(pairs: Sequence[tuple[str, str]]) -> str:
    """Names and values in two aligned columns."""
    width = max(len(name) for name, _ in pairs)
    return "\n".join(f"{name.ljust(width)}  {value}" for name, value in pairs)


def _dead_note(dead: str) -> str:
    return f", dead {dead}" if dead else ""


def _dead_data(dead: str) -> dict[str, object]:
    # Only questions with dead cards name them, so that other answers keep their keys.
    return {"dead": dead} if dead else {}


def _std_error(value: float | None, exact: bool) -> str:
    # Exact answers have no error, and per-combo Monte Carlo runs measure none.
    return "-" if exact or value is None else percent(value)


_SAMPLING = (
    "with --trials, a Monte Carlo run of that many trials; with --seed as well it is "
    "reproducible to the last bit on any number of threads"
)


def _build_parser() -> argparse.ArgumentParser:
    parser = _Parser(
        prog="ruvok",
        description="Poker hand evaluation, ranges and equity for Hold'em and PLO.",
        epilog="example:\n  ruvok equity AsKs QhQd --board Js8s2c",
        formatter_class=argparse.RawDescriptionHelpFormatter,
    )
    parser.add_argument("--version", action="version", version=f"%(prog)s {metadata.version('ruvok')}")
    commands = parser.add_subparsers(title="commands", required=True, metavar="COMMAND")

    def command(name: str, run: Command, summary: str, example: str) -> argparse.ArgumentParser:
        sub = commands.add_parser(
            name,
            help=summary,
            description=summary,
            epilog=f"example:\n  {example}",
            formatter_class=argparse.RawDescriptionHelpFormatter,
        )
        sub.set_defaults(command=run, prog=sub.prog)
        sub.add_argument("--json", action="store_true", help="print JSON instead of a table")
        return sub

    ev = command("eval", _eval, "value and description of a hand", "ruvok eval AsKs Js8s2cTd")
    ev.add_argument("hand", metavar="HAND", help="5 to 7 cards, or hole cards when BOARD is given")
    ev.add_argument("board", metavar="BOARD", nargs="?", help="3 to 5 board cards")
    _add_game(ev)

    eq = command(
        "equity",
        _equity,
        "equity of two or more hands or ranges, exact unless --trials is given",
        "ruvok equity AsKs QhQd 7c6c --board Js8s2c",
    )
    eq.add_argument(
        "hands",
        metavar="HAND",
        nargs="+",
        help='each player\'s hole cards (AsKs) or range text ("QQ+, AKs", "random", "20%%"); with ranges, '
        'such as: "QQ+, AKs" "A2s+" random --board 2c4c5h --dead Jc',
    )
    _add_calculation_options(eq)

    rg = command(
        "range",
        _range,
        "number of combos and total weight of a range",
        'ruvok range "QQ+, AKs, T9s:0.5" --list',
    )
    rg.add_argument("notation", metavar="RANGE", help='range text, such as "QQ+, AKs" or (PLO) "AA**ds"')
    rg.add_argument("--list", action="store_true", help="list every combo and its weight")
    _add_game(rg)

    re_ = command(
        "range-equity",
        _range_equity,
        "equity of one range against another",
        'ruvok range-equity "QQ+, AKs" "TT+, AQs+" --board Js8s2c --per-combo',
    )
    _add_sides(re_, "the hero's range text")
    modes = re_.add_mutually_exclusive_group()
    modes.add_argument("--per-combo", action="store_true", help="show every combo's equity as well (the default)")
    modes.add_argument(
        "--aggregate", action="store_true", help="the ranges' equity alone; with --trials, sampled with a std error"
    )
    _add_calculation_options(re_)

    fl = command(
        "flops",
        _flops,
        "exact equity of a hand or range against a range on every flop up to suit relabelling",
        'ruvok flops "QQ+, AKs, AKo" "JJ-99, AQs" --out flops.parquet',
    )
    _add_sides(fl, "the hero's hand or range text")
    fl.add_argument(
        "--out",
        type=_output_name(FLOP_REPORT_FORMATS),
        metavar="FILE",
        help="write one row per flop to FILE: Parquet (.parquet) or CSV",
    )
    fl.add_argument("--threads", type=int, default=0, help="flops run side by side (0: one per core)")
    _add_dead(fl)
    _add_game(fl)

    bd = command(
        "breakdown",
        _breakdown,
        "made hands and draws of a range on a board: the weighted combos and share of the range in each class",
        'ruvok breakdown "QQ+, AK, 87s" --board Js8s2c',
    )
    bd.add_argument("range", metavar="RANGE", help='range text, such as "QQ+, AK" or "random"')
    where = bd.add_mutually_exclusive_group(required=True)
    where.add_argument("--board", help="3 to 5 board cards, such as Js8s2c")
    where.add_argument(
        "--flops",
        action="store_true",
        help="every flop up to suit relabelling: each class's average over the flops, and each flop's in JSON",
    )
    bd.add_argument("--dead", default="", help="cards known to be out of the range's reach, such as AhKh")
    _add_game(bd)

    ca = command(
        "canonical",
        _canonical,
        "canonical form of a hand and board, or every canonical situation of a street",
        "ruvok canonical --street flop --out flops.npy",
    )
    ca.add_argument("hand", metavar="HAND", nargs="?", help="hole cards to put in canonical form")
    ca.add_argument("--board", default="", help="board cards that go with HAND")
    ca.add_argument("--street", choices=list(BOARD_SIZES), help="list the canonical situations of this street")
    ca.add_argument("--out", metavar="FILE", help="write them to FILE as an (n, 2) uint64 numpy array")

    tb = command(
        "table",
        _table,
        "run a file of equity jobs (here, or on a Dask cluster) and write the results as Parquet",
        "ruvok table jobs.csv --out results.parquet --workers 2",
    )
    tb.add_argument(
        "jobs",
        metavar="JOBS",
        help="CSV (with a header) or Parquet file of jobs: hero, villain and optionally board, game, mode, "
        "trials, seed, weight",
    )
    tb.add_argument(
        "--out",
        required=True,
        type=_output_name(TABLE_FORMATS),
        metavar="FILE",
        help="the file to write: Parquet (.parquet, .pq) or CSV (.csv); a stopped run resumes",
    )
    tb.add_argument("--scheduler", metavar="ADDR", help="address of a running scheduler, such as tcp://host:8786")
    tb.add_argument(
        "--workers", type=int, help="start a local Dask cluster of this many worker processes (default: run here)"
    )
    return parser


def _add_sides(sub: argparse.ArgumentParser, hero_help: str) -> None:
    sub.add_argument("hero", metavar="HERO", help=hero_help)
    sub.add_argument("villain", metavar="VILLAIN", help="the villain's range text")


def _add_calculation_options(sub: argparse.ArgumentParser) -> None:
    sub.add_argument("--board", default="", help="0 or 3 to 5 board cards, such as Js8s2c")
    sub.add_argument("--trials", type=int, help=f"number of Monte Carlo trials ({_SAMPLING})")
    sub.add_argument("--seed", type=int, help="seed of the Monte Carlo run")
    sub.add_argument("--threads", type=int, default=0, help="worker threads (0: automatic)")
    sub.add_argument(
        "--target-std-error",
        type=_positive_number,
        metavar="ERROR",
        help="with --trials, stop at the first chunk of 65536 trials whose standard error is at or below ERROR",
    )
    _add_dead(sub)
    _add_game(sub)


def _add_dead(sub: argparse.ArgumentParser) -> None:
    sub.add_argument("--dead", default="", help="cards out of the deck (folded or seen), such as JcKd")


def _add_game(sub: argparse.ArgumentParser) -> None:
    sub.add_argument("--game", choices=["holdem", "plo"], default="holdem", help="holdem (default) or plo")
