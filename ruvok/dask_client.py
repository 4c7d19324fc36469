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
import threading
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
    with _ctrl_c_left_to_this_process():
        cluster = LocalCluster(
            n_workers=workers,
            threads_per_worker=1,
            processes=True,
            dashboard_address=":0",
            silence_logs=logging.CRITICAL,
        )
    with cluster, Client(cluster) as connected:
        yield connected


@contextlib.contextmanager
def _ctrl_c_left_to_this_process() -> Iterator[None]:
    """Worker processes started inside ignore Ctrl-C (an ignored signal stays
    ignored in a child), so a Ctrl-C at the terminal stops this process alone,
    which closes the cluster, and no worker prints a traceback of its own."""
    if threading.current_thread() is not threading.main_thread():
        yield
        return
    previous = signal.signal(signal.SIGINT, signal.SIG_IGN)
    try:
        yield
    finally:
        signal.signal(signal.SIGINT, previous)
