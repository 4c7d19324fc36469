"""The Dask client of a call that asked for a cluster: the caller's own
``Client``, one connected to a scheduler address (given, or in Dask's
configuration), or a ``LocalCluster`` started for the call and closed after
it. Dask is imported only once a cluster is wanted.
"""

from __future__ import annotations

import contextlib
import importlib.util
import logging
import signal
from collections.abc import Iterator
from typing import TYPE_CHECKING

if TYPE_CHECKING:
    from distributed import Client

__all__ = ["cluster_wanted", "connected_client"]


def cluster_wanted(client: Client | None, scheduler: str | None, workers: int | None) -> bool:
    """Whether the caller asked for a cluster: a client, a scheduler address
    (given or in Dask's configuration) or a local cluster's ``workers``."""
    if client is not None or scheduler is not None or workers is not None:
        return True
    if importlib.util.find_spec("dask") is None:
        return False
    import dask

    return dask.config.get("scheduler-address", None) is not None


@contextlib.contextmanager
def connected_client(client: Client | None, scheduler: str | None, workers: int | None) -> Iterator[Client]:
    """The given client; else one connected to ``scheduler`` or to Dask's
    configured scheduler address; else a LocalCluster of ``workers`` worker
    processes, its logs kept off the terminal.
    What is opened here is closed here."""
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
    if isinstance(workers, bool) or not isinstance(workers, int) or workers < 1:
        raise ValueError(f"workers must be a positive int, got {workers!r}")
    # Ctrl-C is blocked in this thread while the cluster starts: a Ctrl-C
    # then pending is raised once it is up, which closes it. Ignoring it
    # instead would lose it, and the run would go on.
    previous = signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGINT})
    try:
        cluster = LocalCluster(
            n_workers=workers,
            threads_per_worker=1,
            processes=True,
            dashboard_address=":0",
            silence_logs=logging.CRITICAL,
        )
    except BaseException:
        signal.pthread_sigmask(signal.SIG_SETMASK, previous)
        raise
    with cluster:
        signal.pthread_sigmask(signal.SIG_SETMASK, previous)
        with Client(cluster) as connected:
            yield connected
