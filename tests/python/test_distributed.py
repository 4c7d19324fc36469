"""ruvok.distributed on a LocalCluster of two worker processes: split runs and
tables give the figures of a local run, bit for bit, also after a stopped run
is resumed or a worker process is killed."""

import csv
import json
import os
import signal
import subprocess
import sys
import threading
import time

import pytest

pytest.importorskip("distributed")
pa = pytest.importorskip("pyarrow")
pq = pytest.importorskip("pyarrow.parquet")

import ruvok  # noqa: E402
from ruvok import cluster, distributed, tables  # noqa: E402
from ruvok.cli import main  # noqa: E402
from ruvok.distributed import Job  # noqa: E402


@pytest.fixture(scope="module")
def client():
    from distributed import Client, LocalCluster

    with (
        LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=":0") as cluster,
        Client(cluster) as connected,
    ):
        yield connected


@pytest.mark.parametrize("parts", [None, 1, 3, 7])
def test_split_equity_equals_the_local_run(client, parts):
    local = ruvok.equity(["AsKs", "QhQd", "7c6c"], "Js8s2c", trials=5 * 65536 + 11, seed=2026)
    split = distributed.equity(
        ["AsKs", "QhQd", "7c6c"], "Js8s2c", trials=5 * 65536 + 11, seed=2026, client=client, parts=parts
    )
    assert split == local


@pytest.mark.parametrize(
    ("seats", "board", "dead", "trials", "seed", "parts"),
    [
        (["QQ+, AKs, AcQc", "A2s+", "random"], "2c4c5h", "Jc", None, None, 5),
        (["AhKh", ruvok.Range("TT+, AQs+"), "random"], "Kd7c2s", "", 3 * 65536 + 11, 2026, 2),
        (["AsKs", "QhQd"], "Js8s2c", "2h", 3 * 65536, 5, 3),
    ],
)
def test_split_multiway_and_dead_card_equity_equals_the_local_run(client, seats, board, dead, trials, seed, parts):
    local = ruvok.equity(seats, board, dead=dead, trials=trials, seed=seed)
    split = distributed.equity(seats, board, dead=dead, trials=trials, seed=seed, client=client, parts=parts)
    assert type(split) is type(local)
    assert split == local
    assert split.to_dict() == local.to_dict()


def test_split_multiway_refuses_in_the_callers_terms(client):
    with pytest.raises(ValueError, match=r"^seat 2 \('AA'\) is empty after the board and dead cards$"):
        distributed.equity(["KK", "AA"], "Ac3c4c", dead="AsAd", client=client)
    with pytest.raises(ValueError, match="^the seats' ranges can never be dealt together"):
        distributed.equity(["AKs", "AA", "AA", "AA"], client=client)


def test_split_range_equity_equals_the_local_run(client):
    local = ruvok.range_equity("QQ+,AKs", "22+,ATs+", mode="aggregate", trials=3 * 65536, seed=8)
    assert (
        distributed.range_equity(
            "QQ+,AKs", "22+,ATs+", mode="aggregate", trials=3 * 65536, seed=8, client=client, parts=2
        )
        == local
    )
    # Per-combo runs are split by blocks of combos.
    per_combo = ruvok.range_equity("QQ+,AKs,T9s:0.5", "22+,AJs+", "2c7d9h", mode="per_combo")
    assert (
        distributed.range_equity("QQ+,AKs,T9s:0.5", "22+,AJs+", "2c7d9h", mode="per_combo", client=client, parts=3)
        == per_combo
    )
    # A question with no answer is refused before anything is sent.
    with pytest.raises(ValueError, match="^hero range 'AA' has no combo without a card of the board 'AsAhAc'$"):
        distributed.range_equity("AA", "KK", "AsAhAc", mode="per_combo", client=client)
    # Calculations with nothing to split run whole as one task.
    assert distributed.equity(["AsKs", "QhQd"], "2c7d9h", client=client) == ruvok.equity(["AsKs", "QhQd"], "2c7d9h")


JOBS = [
    Job("AsKs", "QhQd", "Js8s2c"),
    Job("QQ+,AKs", "TT+,AQs+", "Js8s2c"),
    Job("AhAd", "KK", "", trials=20000, seed=5),
    Job("QQ+", "22+", "2c7d9h", mode="aggregate", trials=30000, seed=6),
    Job("AsKsQhQd", "JhTh9c8c", "2c7d9h", game="plo"),
]


def local_rows(jobs):
    """What each job gives in this process, as table rows."""
    return [tables._run_job(job, 0) for job in jobs]


def write_csv(path, jobs):
    with open(path, "w", newline="", encoding="utf-8") as handle:
        writer = csv.writer(handle)
        writer.writerow(["hero", "villain", "board", "game", "mode", "trials", "seed"])
        for job in jobs:
            writer.writerow([job.hero, job.villain, job.board, job.game, job.mode, job.trials or "", job.seed or ""])


def test_table_from_csv_and_parquet_gives_one_row_per_job_in_order(client, tmp_path):
    write_csv(tmp_path / "jobs.csv", JOBS)
    out = distributed.table(tmp_path / "jobs.csv", tmp_path / "a.parquet", client=client, part_rows=2)
    rows = pq.read_table(out).to_pylist()
    assert rows == local_rows(JOBS)
    assert [row["kind"] for row in rows] == ["hands", "ranges", "ranges", "ranges", "hands"]
    assert rows[0]["hero_equity"] == ruvok.equity(["AsKs", "QhQd"], "Js8s2c").players[0].equity
    assert not (tmp_path / "a.parquet.parts").exists()

    pq.write_table(
        pa.Table.from_pylist(
            [
                {
                    "hero": j.hero,
                    "villain": j.villain,
                    "board": j.board,
                    "game": j.game,
                    "mode": j.mode,
                    "trials": j.trials,
                    "seed": j.seed,
                }
                for j in JOBS
            ]
        ),
        tmp_path / "jobs.parquet",
    )
    again = distributed.table(tmp_path / "jobs.parquet", tmp_path / "b.parquet", client=client, part_rows=3)
    assert again.read_bytes() == out.read_bytes()


def test_a_stopped_table_resumes_from_its_finished_parts(client, tmp_path, monkeypatch):
    jobs = distributed.class_jobs("QQ+,AKs", "Js8s2c")[:12]
    reference = distributed.table(jobs, tmp_path / "whole.parquet", client=client, part_rows=3)

    write = tables._PartFolder.write
    written = []

    def stop_after_two(self, part, rows):
        if len(written) == 2:
            raise KeyboardInterrupt
        write(self, part, rows)
        written.append(part)

    monkeypatch.setattr(tables._PartFolder, "write", stop_after_two)
    with pytest.raises(KeyboardInterrupt):
        distributed.table(jobs, tmp_path / "resumed.parquet", client=client, part_rows=3)
    monkeypatch.undo()
    folder = tmp_path / "resumed.parquet.parts"
    assert not (tmp_path / "resumed.parquet").exists()
    assert sorted(path.name for path in folder.glob("part-*")) == sorted(f"part-{p:06d}.parquet" for p in written)
    # A client killed while writing leaves a temporary file behind.
    (folder / "part-000003.parquet.999.tmp").write_bytes(b"half a part")

    pending = tables._PartFolder.pending
    seen = []
    monkeypatch.setattr(tables._PartFolder, "pending", lambda self: seen.append(pending(self)) or seen[-1])
    resumed = distributed.table(jobs, tmp_path / "resumed.parquet", client=client, part_rows=3)
    assert seen == [sorted(set(range(4)) - set(written))]
    assert resumed.read_bytes() == reference.read_bytes()


def test_a_parts_folder_of_other_jobs_is_refused(client, tmp_path, monkeypatch):
    (tmp_path / "out.parquet.parts").mkdir()
    (tmp_path / "out.parquet.parts" / "jobs.sha256").write_text("something else")
    with pytest.raises(ValueError, match="holds parts of other jobs; remove it to start over"):
        distributed.table(JOBS, tmp_path / "out.parquet", client=client)


def test_a_killed_worker_process_loses_nothing(client, tmp_path):
    jobs = [Job("QQ+,AKs", "22+,A2s+", "Js8s2c", mode="aggregate", trials=400000, seed=n) for n in range(12)]
    pids = list(client.run(os.getpid).values())
    folder = tmp_path / "out.parquet.parts"

    killed_mid_run = []

    def kill_one_worker_mid_run():
        deadline = time.monotonic() + 60
        while not list(folder.glob("part-*.parquet")) and time.monotonic() < deadline:
            time.sleep(0.02)
        os.kill(pids[0], signal.SIGKILL)
        # The table is written last: while it is absent the run goes on.
        killed_mid_run.append(not (tmp_path / "out.parquet").exists())

    killer = threading.Thread(target=kill_one_worker_mid_run)
    killer.start()
    out = distributed.table(jobs, tmp_path / "out.parquet", client=client, part_rows=2)
    killer.join()
    assert killed_mid_run == [True]
    assert pq.read_table(out).to_pylist() == local_rows(jobs)
    # The nanny started a new process in place of the killed one.
    client.wait_for_workers(2, timeout=60)
    assert pids[0] not in client.run(os.getpid).values()


@pytest.mark.parametrize(
    ("jobs", "message"),
    [
        (
            [Job("AA", "KK", trials=1000)],
            "job 1, column 'seed': trials without a seed; a table's Monte Carlo jobs are seeded so that a resumed run "
            "writes the same rows",
        ),
        # Text that is not a hand is read as range text.
        (
            [Job("AsKs", "QhQd"), Job("AsKx", "QhQd")],
            "job 2, column 'hero': Hold'em range item \"AsKx\": invalid rank char",
        ),
        (
            [Job("AsKs", "QQ+ AKs")],
            "job 1, column 'villain': Hold'em range item \"QQ+ AKs\": items are separated by ','; "
            'did you mean "QQ+, AKs"?',
        ),
        ([Job("AsKs", "QhQd", "Js8s")], "job 1, column 'board': board 'Js8s' has 2 cards; a board has 0, 3, 4 or 5"),
        ([Job("AsKs", "QhQd", game="stud")], "job 1, column 'game': game must be 'holdem' or 'plo', got 'stud'"),
        ([Job("AA", "KK", mode="all")], "job 1, column 'mode': mode must be 'per_combo' or 'aggregate', got 'all'"),
        ([Job("AsKs", "AsQd")], "job 1: card As is in both hand 1 ('AsKs') and hand 2 ('AsQd')"),
        ([Job("AA", "KK", "AsAhAc")], "job 1: hero range 'AA' has no combo without a card of the board 'AsAhAc'"),
        ([Job("AA", "KK", trials=0, seed=1)], "job 1: trials must be between 1 and 2147483647, got 0"),
    ],
)
def test_table_checks_every_job_before_any_runs(jobs, message, tmp_path):
    with pytest.raises(ValueError) as info:
        distributed.table(jobs, tmp_path / "out.parquet")
    assert str(info.value) == message
    assert list(tmp_path.iterdir()) == []


@pytest.mark.parametrize(
    ("csv_text", "message"),
    [
        (
            "hero,villain,stack\nAA,KK,100\n",
            "job 1: unknown column 'stack' (columns: board, game, hero, mode, seed, trials, villain, weight)",
        ),
        ("hero,villain,trials\nAA,KK,1000\nAA,KK,abc\n", "job 2, column 'trials': 'abc' is not a whole number"),
        ("hero,villain,weight\nAA,KK,heavy\n", "job 1, column 'weight': 'heavy' is not a number"),
        ("hero,villain\nAA,\n", "job 1, column 'villain': missing"),
    ],
)
def test_job_files_name_the_row_and_column(csv_text, message, tmp_path):
    (tmp_path / "jobs.csv").write_text(csv_text)
    with pytest.raises(ValueError) as info:
        distributed.read_jobs(tmp_path / "jobs.csv")
    assert str(info.value) == message


def test_without_a_cluster_everything_runs_in_this_process(tmp_path, monkeypatch):
    def no_cluster(*args, **kwargs):
        raise AssertionError("a cluster was started")

    monkeypatch.setattr(cluster, "connected_client", no_cluster)
    monkeypatch.setattr(tables, "connected_client", no_cluster)
    out = distributed.table(JOBS, tmp_path / "out.parquet", part_rows=2)
    assert pq.read_table(out).to_pylist() == local_rows(JOBS)
    assert list(tmp_path.iterdir()) == [out]
    hands = ["AsKs", "QhQd", "7c6c"]
    assert distributed.equity(hands, trials=100_000, seed=9) == ruvok.equity(hands, trials=100_000, seed=9)
    assert distributed.range_equity("QQ+", "AKs", mode="aggregate", trials=100_000, seed=9) == ruvok.range_equity(
        "QQ+", "AKs", mode="aggregate", trials=100_000, seed=9
    )


def test_a_failed_run_leaves_no_parts_folder(tmp_path, monkeypatch):
    def fail(job, threads):
        raise KeyboardInterrupt

    monkeypatch.setattr(tables, "_run_job", fail)
    with pytest.raises(KeyboardInterrupt):
        distributed.table(JOBS, tmp_path / "out.parquet")
    assert list(tmp_path.iterdir()) == []


def test_range_equity_has_one_default_mode_everywhere(client, capsys):
    local = ruvok.range_equity("QQ+", "AKs", trials=3000, seed=2)
    assert local.hero and not local.exact and local.std_error is None  # a per-combo run
    assert distributed.range_equity("QQ+", "AKs", trials=3000, seed=2, client=client) == local
    assert main(["range-equity", "QQ+", "AKs", "--trials", "3000", "--seed", "2", "--json"]) == 0
    data = json.loads(capsys.readouterr().out)
    assert {key: data.pop(key) for key in ("hero_range", "villain_range", "board", "game")} == {
        "hero_range": "QQ+",
        "villain_range": "AKs",
        "board": "",
        "game": "holdem",
    }
    assert data == local.to_dict()


def test_the_names_stay_importable_from_ruvok_distributed():
    assert (distributed.equity, distributed.range_equity) == (cluster.equity, cluster.range_equity)
    assert (distributed.Job, distributed.table, distributed.read_jobs) == (tables.Job, tables.table, tables.read_jobs)
    assert (distributed.class_jobs, distributed.flop_jobs) == (tables.class_jobs, tables.flop_jobs)


def test_table_helpers():
    classes = distributed.class_jobs("QQ+")
    assert len({job.hero for job in classes}) == 169
    assert {job.villain for job in classes} == {"QQ+"}
    flops = distributed.flop_jobs("QQ+", "AKs")
    assert len(flops) == 1755 and sum(job.weight for job in flops) == 22100
    # A hand keeps its own suits apart: every flop it can meet is counted once.
    hand_flops = distributed.flop_jobs("AsKs", "QQ+")
    assert sum(job.weight for job in hand_flops) == 19600
    assert len({job.hero for job in hand_flops}) == 1


def test_table_helpers_take_ranges():
    villain = ruvok.Range("AKs:0.5") | ruvok.Range("QQ")
    classes = distributed.class_jobs(villain)
    assert [job.hero for job in classes] == [job.hero for job in distributed.class_jobs("QQ+")]
    # Jobs hold text: a range built otherwise is written combo by combo.
    assert ruvok.Range(classes[0].villain).combos() == villain.combos()
    by_range = distributed.flop_jobs(ruvok.Range.top(0.005), villain)
    by_text = distributed.flop_jobs("AA", "AKs:0.5, QQ")
    assert [(job.board, job.weight) for job in by_range] == [(job.board, job.weight) for job in by_text]
    assert {(job.hero, job.villain) for job in by_range} == {("AdAc, AhAc, AhAd, AsAc, AsAd, AsAh", classes[0].villain)}
    assert distributed.flop_jobs(ruvok.Range("QQ+"), "AKs") == distributed.flop_jobs("QQ+", "AKs")


def test_cli_table_runs_against_a_scheduler_address(client, tmp_path, capsys):
    write_csv(tmp_path / "jobs.csv", JOBS[:2])
    out = tmp_path / "results.parquet"
    status = main(["table", str(tmp_path / "jobs.csv"), "--out", str(out), "--scheduler", client.scheduler.address])
    assert status == 0
    assert capsys.readouterr().out.strip() == f"2 jobs written to {out}"
    assert pq.read_table(out).to_pylist() == local_rows(JOBS[:2])
    assert main(["table", str(tmp_path / "missing.csv"), "--out", str(out)]) == 2


@pytest.mark.parametrize(
    ("csv_text", "message"),
    [
        (
            "hero,villain,weight\nAA,KK,nan\n",
            "job 1, column 'weight': weight must be a finite number, 0 or more, got nan",
        ),
        (
            "hero,villain,weight\nAA,KK,-1\n",
            "job 1, column 'weight': weight must be a finite number, 0 or more, got -1.0",
        ),
        (
            "hero,villain,weight\nAA,KK,inf\n",
            "job 1, column 'weight': weight must be a finite number, 0 or more, got inf",
        ),
        ("hero,villain\nAA,KK\nAA,KK,QQ\n", "job 2: 3 fields, but the header names 2 columns"),
        (
            "hero,villain\nAA," + "K" * 131_073 + "\n",
            "job 1, column 'villain': 131073 characters; a field holds at most 131072",
        ),
    ],
)
def test_cli_table_refuses_a_bad_field_in_one_line(csv_text, message, tmp_path, capsys):
    (tmp_path / "jobs.csv").write_text(csv_text)
    status = main(["table", str(tmp_path / "jobs.csv"), "--out", str(tmp_path / "out.parquet")])
    captured = capsys.readouterr()
    assert (status, captured.out, captured.err) == (2, "", f"ruvok table: error: {message}\n")
    assert [path.name for path in tmp_path.iterdir()] == ["jobs.csv"]


def test_a_job_file_with_a_byte_order_mark_is_read(tmp_path):
    (tmp_path / "jobs.csv").write_text("hero,villain,board\nAsKs,QhQd,Js8s2c\n", encoding="utf-8-sig")
    assert distributed.read_jobs(tmp_path / "jobs.csv") == [JOBS[0]]


@pytest.mark.parametrize(
    ("rows", "message"),
    [
        (
            "AsKs,QhQd,Js8s2c,,\nAsKs,QhQx,,,\n",
            "ruvok table: error: job 2, column 'villain': Hold'em range item \"QhQx\": invalid rank char",
        ),
        ("AsKs,QhQd,,100,abc\n", "ruvok table: error: job 1, column 'seed': 'abc' is not a whole number"),
        (
            "AA,KK,AsAhAc,,\n",
            "ruvok table: error: job 1: hero range 'AA' has no combo without a card of the board 'AsAhAc'",
        ),
    ],
)
def test_cli_table_reports_a_bad_row_in_one_line_and_leaves_nothing(rows, message, tmp_path, capsys):
    (tmp_path / "jobs.csv").write_text("hero,villain,board,trials,seed\n" + rows)
    status = main(["table", str(tmp_path / "jobs.csv"), "--out", str(tmp_path / "out.parquet")])
    captured = capsys.readouterr()
    assert (status, captured.out, captured.err) == (2, "", message + "\n")
    assert [path.name for path in tmp_path.iterdir()] == ["jobs.csv"]


def test_cli_table_runs_in_this_process_by_default(tmp_path, capsys):
    write_csv(tmp_path / "jobs.csv", JOBS)
    out = tmp_path / "results.parquet"
    assert main(["table", str(tmp_path / "jobs.csv"), "--out", str(out)]) == 0
    captured = capsys.readouterr()
    assert (captured.out, captured.err) == (f"{len(JOBS)} jobs written to {out}\n", "")
    assert pq.read_table(out).to_pylist() == local_rows(JOBS)


def test_dask_configuration_names_the_scheduler(client):
    import dask

    local = ruvok.range_equity("QQ+", "AKs", mode="aggregate", trials=100000, seed=4)
    with dask.config.set({"scheduler-address": client.scheduler.address}):
        assert distributed.range_equity("QQ+", "AKs", mode="aggregate", trials=100000, seed=4) == local
    with pytest.raises(ValueError, match="give client, or scheduler or workers, not both"):
        distributed.equity(["AsKs", "QhQd"], client=client, workers=2)


def test_the_default_local_cluster_is_started_and_closed_by_the_call():
    local = ruvok.equity(["AsKs", "QhQd"], trials=200000, seed=3)
    assert distributed.equity(["AsKs", "QhQd"], trials=200000, seed=3, workers=2) == local


@pytest.mark.parametrize(
    ("csv_text", "message"),
    [
        # One job and no header: the job would be read as the header and dropped.
        (
            "AsKs,QhQd\n",
            "ruvok table: error: jobs.csv: no column 'hero' in the header; a job file's first row names "
            "its columns, from: board, game, hero, mode, seed, trials, villain, weight",
        ),
        (
            "hero,board\nAA,\n",
            "ruvok table: error: jobs.csv: no column 'villain' in the header; a job file's first "
            "row names its columns, from: board, game, hero, mode, seed, trials, villain, weight",
        ),
        (
            "",
            "ruvok table: error: jobs.csv: no column 'hero' in the header; a job file's first row names "
            "its columns, from: board, game, hero, mode, seed, trials, villain, weight",
        ),
    ],
)
def test_cli_table_needs_the_header_of_a_job_file(csv_text, message, tmp_path, capsys):
    (tmp_path / "jobs.csv").write_text(csv_text)
    status = main(["table", str(tmp_path / "jobs.csv"), "--out", str(tmp_path / "out.parquet")])
    captured = capsys.readouterr()
    assert (status, captured.out, captured.err) == (2, "", message + "\n")
    assert [path.name for path in tmp_path.iterdir()] == ["jobs.csv"]


@pytest.mark.parametrize("damage", [lambda data: b"", lambda data: data[: len(data) // 2]], ids=["empty", "cut short"])
def test_a_resumed_table_redoes_a_damaged_part_and_clears_leftovers(damage, tmp_path, monkeypatch):
    reference = distributed.table(JOBS, tmp_path / "whole.parquet", part_rows=1)
    write = tables._PartFolder.write

    def stop_after_one(self, part, rows):
        write(self, part, rows)
        raise KeyboardInterrupt

    monkeypatch.setattr(tables._PartFolder, "write", stop_after_one)
    out = tmp_path / "out.parquet"
    with pytest.raises(KeyboardInterrupt):
        distributed.table(JOBS, out, part_rows=1)
    monkeypatch.undo()
    part = tmp_path / "out.parquet.parts" / "part-000000.parquet"
    part.write_bytes(damage(part.read_bytes()))
    # A run killed while writing the whole table leaves its temporary file.
    (tmp_path / "out.parquet.4242.tmp").write_bytes(b"half a table")
    (tmp_path / "out.parquet.keep.tmp").write_bytes(b"not ours")
    assert distributed.table(JOBS, out, part_rows=1).read_bytes() == reference.read_bytes()
    assert sorted(path.name for path in tmp_path.iterdir()) == ["out.parquet", "out.parquet.keep.tmp", "whole.parquet"]


def test_a_folder_as_the_output_is_refused_before_any_job_runs(tmp_path, monkeypatch, capsys):
    def never(job, threads):
        raise AssertionError("a job ran")

    monkeypatch.setattr(tables, "_run_job", never)
    folder = tmp_path / "out.parquet"
    folder.mkdir()
    with pytest.raises(ValueError) as info:
        distributed.table(JOBS, folder)
    assert str(info.value) == f"{folder} is a folder; name the file to write"
    write_csv(tmp_path / "jobs.csv", JOBS)
    assert main(["table", str(tmp_path / "jobs.csv"), "--out", str(folder)]) == 2
    assert capsys.readouterr().err == f"ruvok table: error: {folder} is a folder; name the file to write\n"
    assert sorted(path.name for path in tmp_path.iterdir()) == ["jobs.csv", "out.parquet"]


def test_the_table_is_written_in_the_kind_its_name_asks_for(tmp_path):
    rows = local_rows(JOBS[:2])
    assert pq.read_table(distributed.table(JOBS[:2], tmp_path / "out.pq")).to_pylist() == rows
    with distributed.table(JOBS[:2], tmp_path / "out.csv").open(newline="") as handle:
        written = list(csv.DictReader(handle))
    assert [row["hero"] for row in written] == [row["hero"] for row in rows]
    assert [float(row["hero_equity"]) for row in written] == [row["hero_equity"] for row in rows]
    with pytest.raises(ValueError) as info:
        distributed.table(JOBS[:2], tmp_path / "out.json")
    assert (
        str(info.value)
        == f"'{tmp_path / 'out.json'}' names no kind of file written here; end it in .csv or .parquet or .pq"
    )


@pytest.mark.parametrize(
    ("args", "message"),
    [
        (
            ["table", "jobs.csv", "--out", "out.json"],
            "ruvok table: error: argument --out: 'out.json' names no kind of file written here; "
            "end it in .csv or .parquet or .pq (see 'ruvok table --help')",
        ),
        (
            ["flops", "AA", "KK", "--out", "flops.json"],
            "ruvok flops: error: argument --out: 'flops.json' names no kind of file written here; "
            "end it in .csv or .parquet (see 'ruvok flops --help')",
        ),
    ],
)
def test_an_output_name_of_no_known_kind_is_refused_first(args, message, tmp_path, monkeypatch, capsys):
    monkeypatch.chdir(tmp_path)
    with pytest.raises(SystemExit) as info:
        main(args)
    assert (info.value.code, capsys.readouterr().err) == (2, message + "\n")
    assert list(tmp_path.iterdir()) == []


def child_processes(pid):
    children = set()
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/children", encoding="ascii") as listing:
            children.update(int(child) for child in listing.read().split())
    return children


def test_ctrl_c_while_the_local_cluster_starts_stops_the_run(tmp_path):
    write_csv(tmp_path / "jobs.csv", JOBS)
    out = tmp_path / "out.parquet"
    with subprocess.Popen(
        [sys.executable, "-m", "ruvok", "table", str(tmp_path / "jobs.csv"), "--out", str(out), "--workers", "2"],
        stdout=subprocess.PIPE,
        stderr=subprocess.PIPE,
        text=True,
        # A shell starts background jobs with SIGINT ignored; the child must not inherit that.
        preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL),
    ) as child:
        # The first process the cluster starts shows it is starting; the signal lands in the middle of it.
        deadline = time.monotonic() + 120
        while not child_processes(child.pid) and child.poll() is None and time.monotonic() < deadline:
            time.sleep(0.01)
        started = child_processes(child.pid)
        child.send_signal(signal.SIGINT)
        stdout, stderr = child.communicate(timeout=120)
    assert started
    assert (child.returncode, stdout, stderr) == (130, "", "ruvok table: interrupted\n")
    assert not out.exists()
    # The processes the cluster had started end with it (a helper of
    # multiprocessing's may take a moment to see its parent gone).
    deadline = time.monotonic() + 30
    while [pid for pid in started if is_running(pid)] and time.monotonic() < deadline:
        time.sleep(0.1)
    assert not [pid for pid in started if is_running(pid)]


def is_running(pid):
    try:
        with open(f"/proc/{pid}/stat", encoding="ascii") as stat:
            return stat.read().rpartition(")")[2].split()[0] != "Z"
    except FileNotFoundError:
        return False
