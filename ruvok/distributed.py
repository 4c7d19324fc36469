"""Equity beyond one machine, on dask.distributed: one large calculation split
over workers (``ruvok.cluster``) and tables of many calculations written as
Parquet in parts (``ruvok.tables``). Their public names are gathered here.

Needs the ``distributed`` extra: ``pip install ruvok[distributed]``.
"""

from .cluster import equity, range_equity
from .tables import Job, class_jobs, flop_jobs, read_jobs, table

__all__ = ["Job", "class_jobs", "equity", "flop_jobs", "range_equity", "read_jobs", "table"]
