"""Tables of many equity calculations ("jobs"), written as Parquet in parts
so that a stopped run resumes where it stopped. Every job is checked before
any runs; the jobs run in this process on the engine's threads, or as tasks
on a dask.distributed cluster when one is given or asked for (``workers=``).

Needs the ``distributed`` extra: ``pip install ruvok[distributed]``; without
it ``table`` and ``read_jobs`` of a Parquet file raise ``MissingExtraError``
(an ``ImportError``) before any work, naming the extra.
"""

from __future__ import annotations

import contextlib
import csv
import glob
import hashlib
import json
import math
import os
import re
import sys
from collections.abc import Callable, Iterable, Iterator, Sequence
from dataclasses import asdict, dataclass, fields
from pathlib import Path
from typing import TYPE_CHECKING, Any

from .cards import read_cards
from .checks import check_board, check_hands, check_ranges, hand_mask
from .dask_client import cluster_wanted, connected_client
from .equity import Mode, simulation_options
from .equity import equity as local_equity
from .equity import range_equity as local_range_equity
from .flops import flop_classes
from .games import Game, game_name, game_type
from .outputs import TABLE_FORMATS, output_format, require_modules
from .ranges import Range, RangeLike, range_notation

if TYPE_CHECKING:
    import pyarrow as pa
    from distributed import Client

__all__ = ["Job", "class_jobs", "flop_jobs", "read_jobs", "table"]

_RANKS = "AKQJT98765432"
# Jobs per output part: a part is the unit that an interrupted run keeps.
PART_ROWS = 64
# No hand, range or board text comes near this; longer fields are refused.
_LONGEST_FIELD = 131_072


@dataclass(frozen=True)
class Job:
    """One calculation of a table: ``hero`` against ``villain``, each exact
    hole cards ("AsKs": a hand) or range text ("QQ+, AKs"), on ``board``.
    Exact when ``trials`` is None, else that many Monte Carlo trials from
    ``seed``; range jobs use ``mode`` ("per_combo" or "aggregate").
    ``weight`` is carried to the output (how many boards a canonical flop
    stands for, for instance)."""

    hero: str
    villain: str
    board: str = ""
    game: str = "holdem"
    mode: str = "per_combo"
    trials: int | None = None
    seed: int | None = None
    weight: float = 1.0


def _schema() -> pa.Schema:
    import pyarrow as pa

    return pa.schema(
        [
            ("hero", pa.string()),
            ("villain", pa.string()),
            ("board", pa.string()),
            ("game", pa.string()),
            ("mode", pa.string()),
            ("trials", pa.int64()),
            ("seed", pa.uint64()),
            ("weight", pa.float64()),
            ("kind", pa.string()),
            ("hero_equity", pa.float64()),
            ("villain_equity", pa.float64()),
            ("std_error", pa.float64()),
            ("counted_trials", pa.uint64()),
            ("exact", pa.bool_()),
        ]
    )


def read_jobs(path: str | os.PathLike[str]) -> list[Job]:
    """Jobs from a CSV file or a Parquet file (by its suffix, .parquet or
    .pq): columns hero and villain, and optionally board, game, mode, trials,
    seed and weight; an empty cell takes the default. A CSV file starts with
    a header naming its columns, so that no first job is taken for one."""
    path = Path(path)
    rows: list[dict[str, Any]]
    if path.suffix.lower() in (".parquet", ".pq"):
        require_modules("a Parquet job file", ["pyarrow"])
        import pyarrow.parquet as pq

        frame = pq.read_table(path)
        _check_header(frame.column_names, path)
        rows = frame.to_pylist()
    else:
        # utf-8-sig: files saved by spreadsheet programs start with a byte-order mark.
        with path.open(newline="", encoding="utf-8-sig") as handle, _long_fields():
            reader = csv.DictReader(handle)
            _check_header(reader.fieldnames or [], path)
            rows = list(reader)
    return [_job_of(row, number) for number, row in enumerate(rows, start=1)]


@contextlib.contextmanager
def _long_fields() -> Iterator[None]:
    """Lifts the csv module's (process-wide) field limit while a job file is
    read, so that an overlong field is reported by its job and column."""
    previous = csv.field_size_limit(sys.maxsize)
    try:
        yield
    finally:
        csv.field_size_limit(previous)


def _check_header(names: Sequence[str], path: Path) -> None:
    for name in ("hero", "villain"):
        if name not in names:
            known = ", ".join(sorted(field.name for field in fields(Job)))
            raise ValueError(
                f"{path.name}: no column {name!r} in the header; "
                f"a job file's first row names its columns, from: {known}"
            )


def _job_of(row: dict[str, Any], number: int) -> Job:
    known = {field.name for field in fields(Job)}
    extra: list[str] | None = row.get(None)  # type: ignore[call-overload]
    if extra is not None:
        # csv.DictReader gathers the fields beyond the header under None.
        raise ValueError(
            f"job {number}: {len(row) - 1 + len(extra)} fields, but the header names {len(row) - 1} columns"
        )
    for name, value in row.items():
        if isinstance(value, str) and len(value) > _LONGEST_FIELD:
            raise ValueError(
                f"job {number}, column {name!r}: {len(value)} characters; a field holds at most {_LONGEST_FIELD}"
            )
    unknown = sorted(set(row) - known)
    if unknown:
        raise ValueError(f"job {number}: unknown column {unknown[0]!r} (columns: {', '.join(sorted(known))})")
    values = {name: value for name, value in row.items() if value is not None and value != ""}
    for name in ("hero", "villain"):
        if name not in values:
            raise ValueError(f"job {number}, column {name!r}: missing")

    def converted(name: str, convert: Callable[[Any], Any], what: str) -> Any:
        if name not in values:
            return None
        try:
            return convert(values[name])
        except ValueError:
            raise ValueError(f"job {number}, column {name!r}: {values[name]!r} is not {what}") from None

    weight = converted("weight", float, "a number")
    return Job(
        hero=str(values["hero"]),
        villain=str(values["villain"]),
        board=str(values.get("board", "")),
        game=str(values.get("game", "holdem")),
        mode=str(values.get("mode", "per_combo")),
        trials=converted("trials", int, "a whole number"),
        seed=converted("seed", int, "a whole number"),
        weight=1.0 if weight is None else weight,
    )


def check_job(job: Job, number: int) -> None:
    """ValueError naming job ``number`` and, where one is to blame, its column,
    for anything that would make the job fail once sent."""
    if not isinstance(job, Job):
        raise TypeError(f"job {number}: expected a Job, got {type(job).__name__}")

    def column_error(column: str, message: object) -> ValueError:
        return ValueError(f"job {number}, column {column!r}: {message}")

    if job.game not in ("holdem", "plo"):
        raise column_error("game", f"game must be 'holdem' or 'plo', got {job.game!r}")
    if job.mode not in ("per_combo", "aggregate"):
        raise column_error("mode", f"mode must be 'per_combo' or 'aggregate', got {job.mode!r}")
    if isinstance(job.weight, bool) or not isinstance(job.weight, (int, float)) or not 0 <= job.weight < math.inf:
        raise column_error("weight", f"weight must be a finite number, 0 or more, got {job.weight!r}")
    if job.trials is not None and job.seed is None:
        raise column_error(
            "seed",
            "trials without a seed; a table's Monte Carlo jobs are seeded so that a resumed run writes the same rows",
        )
    game: Game = "plo" if job.game == "plo" else "holdem"
    try:
        simulation_options(job.trials, job.seed)
    except (TypeError, ValueError) as error:
        raise ValueError(f"job {number}: {error}") from None
    try:
        board = read_cards(job.board)
        check_board(*board)
    except ValueError as error:
        raise column_error("board", error) from None
    hands: list[tuple[int, str]] = []
    ranges: list[Range] = []
    for column, text in (("hero", job.hero), ("villain", job.villain)):
        if not isinstance(text, str):
            raise column_error(column, f"a job's hand or range is text, such as 'AsKs' or 'QQ+, AKs', not {text!r}")
        try:
            mask = hand_mask(text, game)
            hands.append((mask, text))
            ranges.append(Range(text, game))
        except ValueError as error:
            raise column_error(column, error) from None
    try:
        if all(mask for mask, _ in hands):
            check_hands(hands, board, game_type(game))
        else:
            check_ranges(ranges[0], ranges[1], *board)
    except ValueError as error:
        raise ValueError(f"job {number}: {error}") from None


def class_jobs(
    villain: RangeLike, board: str = "", *, trials: int | None = None, seed: int | None = None, mode: str = "per_combo"
) -> list[Job]:
    """Every one of the 169 Hold'em starting classes ("AA", "AKs", "AKo", ...)
    against the range ``villain`` (text or a ``Range``) on ``board``."""
    classes: list[str] = []
    for i, high in enumerate(_RANKS):
        classes.append(high + high)
        for low in _RANKS[i + 1 :]:
            classes += [high + low + "s", high + low + "o"]
    villain_text = range_notation(villain)
    return [Job(hero, villain_text, board, "holdem", mode, trials, seed) for hero in classes]


def flop_jobs(
    hero: RangeLike,
    villain: RangeLike,
    *,
    trials: int | None = None,
    seed: int | None = None,
    mode: str = "per_combo",
    game: Game = "holdem",
) -> list[Job]:
    """``hero`` (a hand or a range) against ``villain`` on every flop up to the
    relabellings of suits that leave both sides as they are, each with the
    number of flops it stands for as its weight. "QQ+" against "AKs" is the
    same under every relabelling (1,755 flops); a hand such as "AsKs" only
    under those that keep its suits, so more flops stay apart. Flops on which
    either side has no hand left, or no two hands can meet, are left out: the
    flops of the flop report (``ruvok.flops.flop_classes``). A ``Range`` is
    written into the jobs as text."""
    kind = game_name(game_type(game))
    hero_text, villain_text = range_notation(hero), range_notation(villain)
    return [
        Job(hero_text, villain_text, flop, kind, mode, trials, seed, float(weight))
        for flop, weight in flop_classes(hero, villain, game)
    ]


def _run_job(job: Job, threads: int) -> dict[str, Any]:
    """One row of results of a checked job, on ``threads`` engine threads
    (-1: one, on a worker process of its own)."""
    game: Game = "plo" if job.game == "plo" else "holdem"
    row: dict[str, Any] = asdict(job)
    if hand_mask(job.hero, game) and hand_mask(job.villain, game):
        hands = local_equity(
            [job.hero, job.villain], job.board, trials=job.trials, seed=job.seed, threads=threads, game=game
        )
        hero, villain = hands.players
        row.update(kind="hands", hero_equity=hero.equity, villain_equity=villain.equity, std_error=hero.std_error)
        row.update(counted_trials=hands.trials, exact=hands.exact)
        return row
    mode: Mode = "aggregate" if job.mode == "aggregate" else "per_combo"
    ranges = local_range_equity(
        job.hero, job.villain, job.board, mode=mode, trials=job.trials, seed=job.seed, threads=threads, game=game
    )
    row.update(kind="ranges", hero_equity=ranges.hero_equity, villain_equity=ranges.villain_equity)
    row.update(std_error=ranges.std_error, counted_trials=ranges.trials, exact=ranges.exact)
    return row


def table(
    jobs: str | os.PathLike[str] | Iterable[Job],
    out: str | os.PathLike[str],
    *,
    client: Client | None = None,
    scheduler: str | None = None,
    workers: int | None = None,
    part_rows: int = PART_ROWS,
    progress: bool = False,
) -> Path:
    """Runs every job (a CSV or Parquet file of them, or ``Job`` objects) as a
    task and writes ``out`` (Parquet for a .parquet or .pq name, CSV for a
    .csv one, another name refused first), one row per job in input order: the
    job's own columns, then kind ("hands" or "ranges"), hero_equity,
    villain_equity, std_error, counted_trials and exact.

    The rows are first written in parts of ``part_rows`` jobs to the folder
    ``<out>.parts``, each to a temporary file renamed when complete. A run
    that stops part way (Ctrl-C, a killed client) and is started again with
    the same jobs skips the finished parts and writes the same file; a lost
    worker's tasks are run again by Dask. Monte Carlo jobs need a seed, so
    that a part run twice gives the same rows."""
    out = Path(out)
    kind = output_format(out, TABLE_FORMATS)
    if out.is_dir():
        raise ValueError(f"{out} is a folder; name the file to write")
    cluster = cluster_wanted(client, scheduler, workers)
    # Parts are written as Parquet whatever the output; a cluster needs Dask.
    require_modules("a table", ["pyarrow", *(["dask", "distributed"] if cluster else [])])
    job_list = read_jobs(jobs) if isinstance(jobs, (str, os.PathLike)) else list(jobs)
    if isinstance(part_rows, bool) or not isinstance(part_rows, int) or part_rows < 1:
        raise ValueError(f"part_rows must be a positive int, got {part_rows!r}")
    for number, job in enumerate(job_list, start=1):
        check_job(job, number)
    parts = _PartFolder(out, kind, job_list, part_rows)
    try:
        if cluster:
            with connected_client(client, scheduler, workers) as connected:
                _run_parts(job_list, parts, progress, connected)
        else:
            _run_parts(job_list, parts, progress, None)
    except BaseException:
        parts.discard_if_empty()
        raise
    parts.combine()
    return out


class _PartFolder:
    """The finished parts of one table run, kept beside its output."""

    def __init__(self, out: Path, kind: str, jobs: list[Job], part_rows: int) -> None:
        self.out = out
        self.kind = kind
        self.folder = out.with_name(out.name + ".parts")
        self.part_rows = part_rows
        self.jobs = len(jobs)
        self.count = -(-len(jobs) // part_rows)
        digest = hashlib.sha256(json.dumps([part_rows, [asdict(job) for job in jobs]]).encode()).hexdigest()
        self.folder.mkdir(parents=True, exist_ok=True)
        stamp = self.folder / "jobs.sha256"
        if stamp.exists():
            if stamp.read_text(encoding="utf-8") != digest:
                raise ValueError(f"{self.folder} holds parts of other jobs; remove it to start over")
        else:
            _write_atomically(stamp, lambda path: path.write_text(digest, encoding="utf-8"))
        # A run stopped while writing leaves a temporary file, never a part
        # nor a whole output.
        for leftover in self.folder.glob("*.tmp"):
            leftover.unlink()
        for leftover in out.parent.glob(f"{glob.escape(out.name)}.*.tmp"):
            if re.fullmatch(rf"{re.escape(out.name)}\.\d+\.tmp", leftover.name):
                leftover.unlink()

    def path(self, part: int) -> Path:
        return self.folder / f"part-{part:06d}.parquet"

    def rows(self, part: int) -> range:
        return range(part * self.part_rows, min((part + 1) * self.part_rows, self.jobs))

    def pending(self) -> list[int]:
        return [part for part in range(self.count) if not self._finished(part)]

    def _finished(self, part: int) -> bool:
        """Whether the part is written whole; a damaged one (a disk that
        filled up, a file cut short) is removed to be run again."""
        import pyarrow as pa
        import pyarrow.parquet as pq

        path = self.path(part)
        if not path.exists():
            return False
        try:
            if pq.read_metadata(path).num_rows == len(self.rows(part)):
                return True
        except (OSError, pa.ArrowException):
            pass
        path.unlink()
        return False

    def discard_if_empty(self) -> None:
        """Removes the folder of a run that finished no part."""
        if not any(self.path(part).exists() for part in range(self.count)):
            (self.folder / "jobs.sha256").unlink(missing_ok=True)
            self.folder.rmdir()

    def write(self, part: int, rows: list[dict[str, Any]]) -> None:
        import pyarrow as pa
        import pyarrow.parquet as pq

        frame = pa.Table.from_pylist(rows, schema=_schema())
        _write_atomically(self.path(part), lambda path: pq.write_table(frame, path))

    def combine(self) -> None:
        import pyarrow as pa
        import pyarrow.parquet as pq

        frames = [pq.read_table(self.path(part), schema=_schema()) for part in range(self.count)]
        whole = pa.concat_tables(frames).combine_chunks() if frames else _schema().empty_table()
        if self.kind == "csv":
            import pyarrow.csv

            _write_atomically(self.out, lambda path: pyarrow.csv.write_csv(whole, path))
        else:
            _write_atomically(self.out, lambda path: pq.write_table(whole, path))
        for part in range(self.count):
            self.path(part).unlink()
        (self.folder / "jobs.sha256").unlink()
        self.folder.rmdir()


def _run_parts(jobs: list[Job], parts: _PartFolder, progress: bool, client: Client | None) -> None:
    """Runs the jobs of the unfinished parts, writing each part when its last job is done."""
    pending = parts.pending()
    numbers = [number for part in pending for number in parts.rows(part)]
    left = {part: len(parts.rows(part)) for part in pending}
    rows: dict[int, dict[str, Any]] = {}
    with _progress_bar(progress, len(jobs), len(jobs) - len(numbers)) as advance:
        for number, row in _completed(jobs, numbers, client, parts):
            rows[number] = row
            part = number // parts.part_rows
            left[part] -= 1
            if left[part] == 0:
                parts.write(part, [rows.pop(index) for index in parts.rows(part)])
            advance()


def _completed(
    jobs: list[Job], numbers: list[int], client: Client | None, run: object
) -> Iterator[tuple[int, dict[str, Any]]]:
    """(job index, row) of each job in ``numbers`` as it finishes: in order in
    this process, else as the cluster's tasks complete."""
    if client is None:
        for number in numbers:
            yield number, _run_job(jobs[number], 0)
        return
    from distributed import as_completed

    futures = {
        client.submit(_run_job, jobs[number], -1, key=f"ruvok-job-{number}-{id(run)}"): number for number in numbers
    }
    for future in as_completed(list(futures)):
        yield futures[future], future.result()


@contextlib.contextmanager
def _progress_bar(shown: bool, total: int, done: int) -> Iterator[Callable[[], None]]:
    if not shown:
        yield lambda: None
        return
    from tqdm import tqdm

    with tqdm(total=total, initial=done, unit="job") as bar:

        def advance() -> None:
            bar.update(1)

        yield advance


def _write_atomically(path: Path, write: Callable[[Path], object]) -> None:
    """Writes through a temporary file renamed over ``path``: ``path`` is whole or absent."""
    temporary = path.with_name(f"{path.name}.{os.getpid()}.tmp")
    try:
        write(temporary)
        os.replace(temporary, path)
    finally:
        temporary.unlink(missing_ok=True)
