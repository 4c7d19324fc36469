"""The flop report: a hand or range against a range on every flop up to a
relabelling of suits, exact over each flop's turns and rivers."""

from __future__ import annotations

import csv
import os
from concurrent.futures import ThreadPoolExecutor
from dataclasses import astuple, dataclass, fields
from pathlib import Path

from .distributed import flop_jobs
from .equity import range_equity
from .games import Game
from .progress import Progress


@dataclass(frozen=True)
class FlopEquity:
    """One flop of the report and the number of flops it stands for."""

    flop: str
    weight: int
    hero_equity: float
    villain_equity: float

    def to_dict(self) -> dict[str, object]:
        return {"flop": self.flop, "weight": self.weight, "hero_equity": self.hero_equity,
                "villain_equity": self.villain_equity}


def flop_report(
    hero: str,
    villain: str,
    *,
    threads: int = 0,
    game: Game = "holdem",
    progress: Progress | None = None,
) -> list[FlopEquity]:
    """``hero`` (a hand or a range) against the range ``villain`` on each of the
    1,755 Hold'em flops up to a relabelling of suits (more beside a hero hand,
    whose suits stay apart), each exact and weighted by the flops it stands for;
    their weights sum to every flop the hands leave. A range stands for its
    relabellings when written by class ("AKs", "QQ+"). Flops run side by side
    on ``threads`` threads (0: one per core); ``progress(done, total)`` counts flops."""
    jobs = flop_jobs(hero, villain, game=game)
    workers = threads if threads > 0 else os.cpu_count() or 1

    def run(index: int) -> FlopEquity:
        job = jobs[index]
        result = range_equity(job.hero, job.villain, job.board, mode="aggregate", threads=-1, game=game)
        return FlopEquity(job.board, int(job.weight), result.hero_equity, result.villain_equity)

    rows: list[FlopEquity] = []
    with ThreadPoolExecutor(max_workers=workers) as pool:
        for row in pool.map(run, range(len(jobs))):
            rows.append(row)
            if progress is not None:
                progress(len(rows), len(jobs))
    return rows


def write_flop_report(rows: list[FlopEquity], out: str | os.PathLike[str]) -> Path:
    """Writes the rows to ``out``: Parquet for a ``.parquet`` name (needs the
    ``distributed`` extra's pyarrow), CSV otherwise."""
    path = Path(out)
    names = [field.name for field in fields(FlopEquity)]
    if path.suffix == ".parquet":
        import pyarrow as pa
        import pyarrow.parquet as pq

        columns = {name: [getattr(row, name) for row in rows] for name in names}
        pq.write_table(pa.table(columns), path)
        return path
    with path.open("w", newline="") as file:
        writer = csv.writer(file)
        writer.writerow(names)
        writer.writerows(astuple(row) for row in rows)
    return path
