"""Cluster runs against the same work in one process: a table of the 169
Hold'em starting classes against a range, and one 200-million-trial Monte
Carlo run (range against range, aggregate sampling: fixed Hold'em hands have
fewer completions than that, and such a run is exact) split into chunk
ranges, each on LocalClusters of 1 and 2 worker processes. Wall times (cluster start-up shown apart), so run it on a quiet
machine; the ratios are what it reports.

Run with the module and the distributed extra installed:
    python bench/cluster_runs.py [--trials N] [--table-trials N]
"""

import argparse
import multiprocessing
import tempfile
import time

import pyarrow.parquet as pq
from distributed import Client, LocalCluster

import ruvok
from ruvok import distributed

VILLAIN = "22+,A2s+,K9s+,QTs+,JTs,ATo+,KJo+"


def timed(call):
    start = time.perf_counter()
    value = call()
    return value, time.perf_counter() - start


def on_cluster(workers, work):
    """Start-up time and the work's wall time on a fresh LocalCluster."""
    start = time.perf_counter()
    with (
        LocalCluster(n_workers=workers, threads_per_worker=1, processes=True, dashboard_address=":0") as cluster,
        Client(cluster) as client,
    ):
        client.wait_for_workers(workers)
        started = time.perf_counter() - start
        value, seconds = timed(lambda: work(client))
    return value, started, seconds


def report(name, local, runs):
    print(f"{name}: one process {local:.2f} s")
    for workers, (started, seconds) in runs.items():
        print(
            f"  LocalCluster {workers} worker(s): {seconds:.2f} s (+{started:.2f} s start-up); "
            f"speed-up over one process {local / seconds:.2f}x, cluster overhead {seconds / local * workers - 1:+.1%}"
        )
    one, two = runs[1][1], runs[2][1]
    print(f"  2 workers against 1 worker: {one / two:.2f}x")


def spare_cores_check(_=None):
    ruvok.range_equity("QQ+,AKs", VILLAIN, mode="aggregate", trials=10_000_000, seed=1, threads=-1)


def machine_parallelism():
    """Throughput of the same single-threaded work in two plain processes
    against one: near 2 on an idle 2-core machine, near 1 when other work
    already fills the cores; the clusters cannot beat it."""
    _, one = timed(spare_cores_check)
    with multiprocessing.Pool(2) as pool:
        _, two = timed(lambda: pool.map(spare_cores_check, [0, 1]))
    return 2 * one / two


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--trials", type=int, default=200_000_000)
    parser.add_argument("--table-trials", type=int, default=1_000_000)
    args = parser.parse_args()
    print(f"two plain processes against one, same work: {machine_parallelism():.2f}x throughput")

    jobs = distributed.class_jobs(VILLAIN, mode="aggregate", trials=args.table_trials, seed=1)
    local_rows, local = timed(lambda: [distributed._run_job(job) for job in jobs])
    runs = {}
    for workers in (1, 2):
        out = f"{tempfile.gettempdir()}/ruvok-bench-table-{workers}.parquet"
        path, started, seconds = on_cluster(workers, lambda client: distributed.table(jobs, out, client=client))
        assert pq.read_table(path).to_pylist() == local_rows, "cluster table differs from the local run"
        runs[workers] = (started, seconds)
    report(f"{len(jobs)} classes against a range, {args.table_trials:,} aggregate trials each", local, runs)

    hero, villain = "QQ+,AKs", VILLAIN
    whole, local = timed(
        lambda: ruvok.range_equity(hero, villain, mode="aggregate", trials=args.trials, seed=7, threads=-1)
    )
    runs = {}
    for workers in (1, 2):
        result, started, seconds = on_cluster(
            workers, lambda client: distributed.range_equity(hero, villain, trials=args.trials, seed=7, client=client)
        )
        assert result == whole, "split run differs from the local run"
        runs[workers] = (started, seconds)
    report(f"{args.trials:,}-trial aggregate range Monte Carlo, one thread per process", local, runs)


if __name__ == "__main__":
    main()
