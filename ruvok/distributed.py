"""Equity beyond one machine, on dask.distributed: one large seeded
calculation split over workers, and tables of many calculations written as
Parquet. The figures are the same, to the last bit, as a local run.

Without ``client`` or ``scheduler`` (and no ``scheduler-address`` in Dask's
configuration) each call starts a ``LocalCluster`` of worker processes on this
machine, one per core, and closes it when done.

Needs the ``distributed`` extra: ``pip install ruvok[distributed]``.
"""

from __future__ import annotations

import contextlib
import csv
import hashlib
import itertools
import json
import os
import secrets
from collections.abc import Callable, Iterable, Iterator, Sequence
from dataclasses import asdict, dataclass, fields
from pathlib import Path
from typing import TYPE_CHECKING, Any

import _ruvok.range as _range
import _ruvok.split as _split
from _ruvok.simulation import GameType, RangeEquityMode

from .cards import CardsLike, cards_mask, cards_text, read_cards
from .equity import (
    EquityResult,
    Mode,
    RangeEquityResult,
    equity_result,
    range_equity_result,
    simulation_options,
)
from .equity import equity as local_equity
from .equity import range_equity as local_range_equity
from .games import Game, game_name, game_type
from .ranges import RangeLike, as_range

if TYPE_CHECKING:
    import pyarrow as pa
    from distributed import Client

__all__ = [
    "Job",
    "class_jobs",
    "equity",
    "flop_jobs",
    "range_equity",
    "read_jobs",
    "table",
]

_RANKS = "AKQJT98765432"
# Jobs per output part: a part is the unit that an interrupted run keeps.
PART_ROWS = 64
_PARTS_PER_WORKER = 4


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


# ---- one calculation split over workers ------------------------------------


def equity(
    hands: Sequence[CardsLike],
    board: CardsLike = "",
    *,
    trials: int | None = None,
    seed: int | None = None,
    game: Game = "holdem",
    client: Client | None = None,
    scheduler: str | None = None,
    workers: int | None = None,
    parts: int | None = None,
) -> EquityResult:
    """``ruvok.equity`` with the Monte Carlo run cut into ``parts`` ranges of
    whole chunks (default: four per worker), run as tasks and merged on the
    client: the same result as ``ruvok.equity`` with the same seed. Without a
    seed one is drawn here, so that every part draws from the same run."""
    kind = game_type(game)
    holes = [read_cards(hand) for hand in hands]
    board_mask, board_text = read_cards(board)
    masks = [mask for mask, _ in holes]
    if trials is not None and seed is None:
        seed = secrets.randbits(64)
    options = simulation_options(trials, seed, -1)
    chunks = _split.equity_chunks(masks, board_mask, options, game=kind)
    texts = [text for _, text in holes]
    with _connected(client, scheduler, workers) as connected:
        if chunks == 0:
            # Exact, or nothing to split: one task runs it whole.
            whole: EquityResult = connected.submit(
                local_equity, texts, board_text, trials=trials, seed=seed, game=kind
            ).result()
            return whole
        ranges = _chunk_ranges(chunks, parts, connected)
        futures = [
            connected.submit(_equity_part, masks, board_mask, trials, seed, kind, first, last)
            for first, last in ranges
        ]
        return equity_result(texts, board_text, kind, _split.merge_equity(connected.gather(futures)))


def range_equity(
    hero: RangeLike,
    villain: RangeLike,
    board: CardsLike = "",
    *,
    mode: Mode = "aggregate",
    trials: int | None = None,
    seed: int | None = None,
    game: Game = "holdem",
    client: Client | None = None,
    scheduler: str | None = None,
    workers: int | None = None,
    parts: int | None = None,
) -> RangeEquityResult:
    """``ruvok.range_equity`` split over workers and merged on the client: an
    aggregate Monte Carlo run into ``parts`` ranges of whole chunks of
    trials, a per-combo run (or an exact aggregate one) into ``parts`` ranges
    of its blocks of combos, each part playing the same board list. Any
    calculation with nothing to split runs whole as one task."""
    hero_range, villain_range = as_range(hero, game), as_range(villain, game)
    if trials is not None and seed is None:
        seed = secrets.randbits(64)
    options = simulation_options(trials, seed, -1)
    board_mask = cards_mask(board)
    mode_value = _split_mode(mode)
    chunks = _split.range_equity_chunks(hero_range.raw, villain_range.raw, board_mask, options, mode_value)
    blocks = 0 if chunks else _split.range_equity_blocks(hero_range.raw, villain_range.raw, board_mask, options, mode_value)
    hero_text, villain_text = _range_combos(hero_range.raw), _range_combos(villain_range.raw)
    kind = hero_range.raw.game
    with _connected(client, scheduler, workers) as connected:
        if chunks == 0 and blocks == 0:
            whole = connected.submit(
                _whole_range_equity, hero_text, villain_text, board_mask, mode, trials, seed, kind
            )
            result: RangeEquityResult = whole.result()
            return result
        if chunks > 0:
            futures = [
                connected.submit(_range_part, False, hero_text, villain_text, board_mask, trials, seed, kind, a, b)
                for a, b in _chunk_ranges(chunks, parts, connected)
            ]
            return range_equity_result(_split.merge_range_equity(connected.gather(futures)))
        futures = [
            connected.submit(_range_part, True, hero_text, villain_text, board_mask, trials, seed, kind, a, b)
            for a, b in _chunk_ranges(blocks, parts, connected)
        ]
        merged = _split.merge_range_equity_blocks(
            hero_range.raw, villain_range.raw, board_mask, options, connected.gather(futures), mode_value
        )
        return range_equity_result(merged)


def _split_mode(mode: Mode) -> RangeEquityMode:
    if mode not in ("per_combo", "aggregate"):
        raise ValueError(f"mode must be 'per_combo' or 'aggregate', got {mode!r}")
    return RangeEquityMode.AggregateOnly if mode == "aggregate" else RangeEquityMode.PerCombo


def _range_combos(raw: _range.Range) -> list[tuple[int, float]]:
    """A range as (mask, weight) pairs in stored order: plain values travel to workers."""
    return [(combo.mask, combo.weight) for combo in raw.combos()]


def _rebuilt_range(combos: list[tuple[int, float]], game: GameType) -> _range.Range:
    built = []
    for mask, weight in combos:
        combo = _range.Combo()
        combo.mask = mask
        combo.weight = weight
        built.append(combo)
    return _range.Range(built, game)


def _equity_part(
    masks: list[int], board_mask: int, trials: int, seed: int, kind: GameType, first: int, last: int
) -> _split.EquityPart:
    return _split.equity_part(masks, board_mask, simulation_options(trials, seed, -1), first, last, game=kind)


def _range_part(
    by_blocks: bool,
    hero: list[tuple[int, float]],
    villain: list[tuple[int, float]],
    board_mask: int,
    trials: int | None,
    seed: int | None,
    game: GameType,
    first: int,
    last: int,
) -> _split.RangeEquityPart | _split.RangeBlocksPart:
    """Chunks [first, last) of an aggregate run, or blocks of a per-combo run."""
    options = simulation_options(trials, seed, -1)
    hero_range, villain_range = _rebuilt_range(hero, game), _rebuilt_range(villain, game)
    if by_blocks:
        # As the local call, blocks of any size: the engine evaluates boards a block at a time.
        return _split.range_equity_block_part(hero_range, villain_range, board_mask, options, first, last, any_size=True)
    return _split.range_equity_part(hero_range, villain_range, board_mask, options, first, last)


def _whole_range_equity(
    hero: list[tuple[int, float]],
    villain: list[tuple[int, float]],
    board_mask: int,
    mode: Mode,
    trials: int | None,
    seed: int | None,
    game: GameType,
) -> RangeEquityResult:
    return local_range_equity(
        _rebuilt_range(hero, game),
        _rebuilt_range(villain, game),
        board_mask,
        mode=mode,
        trials=trials,
        seed=seed,
        game=game,
    )


def _chunk_ranges(chunks: int, parts: int | None, client: Client) -> list[tuple[int, int]]:
    """[first, last) ranges of nearly equal length over ``chunks`` chunks (or blocks), in order."""
    if parts is None:
        parts = _PARTS_PER_WORKER * max(1, len(client.scheduler_info().get("workers", {})))
    if isinstance(parts, bool) or not isinstance(parts, int) or parts < 1:
        raise ValueError(f"parts must be a positive int, got {parts!r}")
    parts = min(parts, chunks)
    bounds = [chunks * i // parts for i in range(parts + 1)]
    return list(itertools.pairwise(bounds))


@contextlib.contextmanager
def _connected(client: Client | None, scheduler: str | None, workers: int | None) -> Iterator[Client]:
    """The given client; else one connected to ``scheduler`` or to Dask's
    configured scheduler address; else a LocalCluster of ``workers`` worker
    processes (one per core by default). What is opened here is closed here."""
    if client is not None:
        if scheduler is not None or workers is not None:
            raise ValueError("give client, or scheduler or workers, not both")
        yield client
        return
    import dask
    from distributed import Client, LocalCluster

    address = scheduler or dask.config.get("scheduler-address", None)
    if address is not None:
        if workers is not None:
            raise ValueError("workers sizes a local cluster; an existing scheduler has its own")
        with Client(address) as connected:
            yield connected
        return
    if workers is None:
        workers = os.cpu_count() or 1
    if isinstance(workers, bool) or not isinstance(workers, int) or workers < 1:
        raise ValueError(f"workers must be a positive int, got {workers!r}")
    with (
        LocalCluster(n_workers=workers, threads_per_worker=1, processes=True, dashboard_address=":0") as cluster,
        Client(cluster) as connected,
    ):
        yield connected


# ---- tables of many calculations -------------------------------------------


def read_jobs(path: str | os.PathLike[str]) -> list[Job]:
    """Jobs from a CSV file (with a header row) or a Parquet file (by its
    suffix, .parquet or .pq): columns hero and villain, and optionally board,
    game, mode, trials, seed and weight; an empty cell takes the default."""
    path = Path(path)
    rows: list[dict[str, Any]]
    if path.suffix.lower() in (".parquet", ".pq"):
        import pyarrow.parquet as pq

        rows = pq.read_table(path).to_pylist()
    else:
        with path.open(newline="", encoding="utf-8") as handle:
            rows = list(csv.DictReader(handle))
    return [_job_of(row, number) for number, row in enumerate(rows, start=1)]


def _job_of(row: dict[str, Any], number: int) -> Job:
    known = {field.name for field in fields(Job)}
    unknown = sorted(set(row) - known)
    if unknown:
        raise ValueError(f"job {number}: unknown column {unknown[0]!r} (columns: {', '.join(sorted(known))})")
    values = {name: value for name, value in row.items() if value is not None and value != ""}
    for name in ("hero", "villain"):
        if name not in values:
            raise ValueError(f"job {number}: {name} is missing")
    try:
        return Job(
            hero=str(values["hero"]),
            villain=str(values["villain"]),
            board=str(values.get("board", "")),
            game=str(values.get("game", "holdem")),
            mode=str(values.get("mode", "per_combo")),
            trials=None if "trials" not in values else int(values["trials"]),
            seed=None if "seed" not in values else int(values["seed"]),
            weight=float(values.get("weight", 1.0)),
        )
    except ValueError as error:
        raise ValueError(f"job {number}: {error}") from None


def class_jobs(
    villain: str, board: str = "", *, trials: int | None = None, seed: int | None = None, mode: str = "per_combo"
) -> list[Job]:
    """Every one of the 169 Hold'em starting classes ("AA", "AKs", "AKo", ...)
    against the range ``villain`` on ``board``."""
    classes: list[str] = []
    for i, high in enumerate(_RANKS):
        classes.append(high + high)
        for low in _RANKS[i + 1 :]:
            classes += [high + low + "s", high + low + "o"]
    return [Job(hero, villain, board, "holdem", mode, trials, seed) for hero in classes]


def flop_jobs(
    hero: str,
    villain: str,
    *,
    trials: int | None = None,
    seed: int | None = None,
    mode: str = "per_combo",
    game: Game = "holdem",
) -> list[Job]:
    """``hero`` (a hand or a range) against ``villain`` on every flop up to a
    relabelling of suits, each with the number of flops it stands for as its
    weight. A hero hand's own suits are kept apart, so the figures are those
    of every flop; a range stands for its relabellings when it is written by
    class ("AKs", "QQ+"), as relabelling leaves such a range the same."""
    held = _hand_mask(hero, game)
    hand = [card for card in range(52) if held >> card & 1]
    # Card ids are suit * 13 + rank index; a relabelling moves whole suits.
    relabellings = [[order[card // 13] * 13 + card % 13 for card in range(52)] for order in itertools.permutations(range(4))]
    counts: dict[tuple[int, int], int] = {}
    for flop in itertools.combinations(range(52), 3):
        if any(held >> card & 1 for card in flop):
            continue
        key = min(
            (sum(1 << moved[card] for card in hand), sum(1 << moved[card] for card in flop)) for moved in relabellings
        )
        counts[key] = counts.get(key, 0) + 1
    kind = game_name(game_type(game))
    return [
        Job(cards_text(hand_mask) if held else hero, villain, cards_text(board), kind, mode, trials, seed, float(count))
        for (hand_mask, board), count in sorted(counts.items(), key=lambda item: item[0][::-1])
    ]


def _hand_mask(text: str, game: Game) -> int:
    """The mask of text that is exactly one hand of hole cards, else 0."""
    cards = 4 if game_type(game) == game_type("plo") else 2
    try:
        mask = cards_mask(text)
    except ValueError:
        return 0
    return mask if mask.bit_count() == cards else 0


def _run_job(job: Job) -> dict[str, Any]:
    """One row of results; runs on a worker, in one thread (workers are processes, one per core)."""
    game: Game = "plo" if job.game == "plo" else "holdem"
    if job.game not in ("holdem", "plo"):
        raise ValueError(f"game must be 'holdem' or 'plo', got {job.game!r}")
    row: dict[str, Any] = asdict(job)
    if _hand_mask(job.hero, game) and _hand_mask(job.villain, game):
        hands = local_equity([job.hero, job.villain], job.board, trials=job.trials, seed=job.seed, threads=-1, game=game)
        hero, villain = hands.players
        row.update(kind="hands", hero_equity=hero.equity, villain_equity=villain.equity, std_error=hero.std_error)
        row.update(counted_trials=hands.trials, exact=hands.exact)
        return row
    mode: Mode = "aggregate" if job.mode == "aggregate" else "per_combo"
    if job.mode not in ("per_combo", "aggregate"):
        raise ValueError(f"mode must be 'per_combo' or 'aggregate', got {job.mode!r}")
    ranges = local_range_equity(
        job.hero, job.villain, job.board, mode=mode, trials=job.trials, seed=job.seed, threads=-1, game=game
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
    task and writes ``out`` as Parquet, one row per job in input order: the
    job's own columns, then kind ("hands" or "ranges"), hero_equity,
    villain_equity, std_error, counted_trials and exact.

    The rows are first written in parts of ``part_rows`` jobs to the folder
    ``<out>.parts``, each to a temporary file renamed when complete. A run
    that stops part way (Ctrl-C, a killed client) and is started again with
    the same jobs skips the finished parts and writes the same file; a lost
    worker's tasks are run again by Dask. Monte Carlo jobs need a seed, so
    that a part run twice gives the same rows."""
    job_list = read_jobs(jobs) if isinstance(jobs, (str, os.PathLike)) else list(jobs)
    if isinstance(part_rows, bool) or not isinstance(part_rows, int) or part_rows < 1:
        raise ValueError(f"part_rows must be a positive int, got {part_rows!r}")
    for number, job in enumerate(job_list, start=1):
        if not isinstance(job, Job):
            raise TypeError(f"job {number}: expected a Job, got {type(job).__name__}")
        if job.trials is not None and job.seed is None:
            raise ValueError(f"job {number}: trials without a seed; a table's Monte Carlo jobs are seeded so that "
                             "a resumed run writes the same rows")
    out = Path(out)
    parts = _PartFolder(out, job_list, part_rows)
    pending = parts.pending()
    if pending:
        with _connected(client, scheduler, workers) as connected:
            _run_parts(connected, job_list, parts, pending, progress)
    parts.combine()
    return out


class _PartFolder:
    """The finished parts of one table run, kept beside its output."""

    def __init__(self, out: Path, jobs: list[Job], part_rows: int) -> None:
        self.out = out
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
        # A run stopped while writing leaves a temporary file, never a part.
        for leftover in self.folder.glob("*.tmp"):
            leftover.unlink()

    def path(self, part: int) -> Path:
        return self.folder / f"part-{part:06d}.parquet"

    def rows(self, part: int) -> range:
        return range(part * self.part_rows, min((part + 1) * self.part_rows, self.jobs))

    def pending(self) -> list[int]:
        return [part for part in range(self.count) if not self.path(part).exists()]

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
        _write_atomically(self.out, lambda path: pq.write_table(whole, path))
        for part in range(self.count):
            self.path(part).unlink()
        (self.folder / "jobs.sha256").unlink()
        self.folder.rmdir()


def _run_parts(client: Client, jobs: list[Job], parts: _PartFolder, pending: list[int], progress: bool) -> None:
    from distributed import as_completed

    slots: dict[Any, tuple[int, int]] = {}
    rows: dict[int, list[dict[str, Any] | None]] = {}
    left: dict[int, int] = {}
    for part in pending:
        numbers = parts.rows(part)
        rows[part] = [None] * len(numbers)
        left[part] = len(numbers)
        for slot, number in enumerate(numbers):
            slots[client.submit(_run_job, jobs[number], key=f"ruvok-job-{number}-{id(parts)}")] = (part, slot)
    done_before = len(jobs) - sum(left.values())
    with _progress_bar(progress, len(jobs), done_before) as advance:
        for future in as_completed(list(slots)):
            part, slot = slots[future]
            try:
                rows[part][slot] = future.result()
            except ValueError as error:
                raise ValueError(f"job {parts.rows(part)[slot] + 1}: {error}") from error
            left[part] -= 1
            if left[part] == 0:
                parts.write(part, [row for row in rows.pop(part) if row is not None])
            advance()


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
