"""A terminal progress bar for the long calculations.

Every long call (``equity``, ``range_equity``, ``canonical_situations``) takes
``progress=``, a callable ``(done, total) -> None`` called on the calling
thread about ten times a second while work remains and once more with
``done == total`` at the end. ``progress_bar`` makes one that draws a bar on
stderr; it needs tqdm (``pip install "ruvok[progress]"``)::

    with ruvok.progress_bar("range equity") as progress:
        ruvok.range_equity("QQ+", "22+", trials=100_000_000, mode="aggregate", progress=progress)
"""

from __future__ import annotations

from collections.abc import Callable, Iterator
from contextlib import contextmanager
from typing import TypeAlias

Progress: TypeAlias = Callable[[int, int], None]
"""A callable ``(done, total) -> None`` that long calculations call on the
calling thread about ten times a second, and once more with ``done == total``.

Examples:
    >>> calls = []
    >>> result = ruvok.equity(["AsKs", "QhQd"], progress=lambda done, total: calls.append(done == total))
    >>> calls[-1]
    True
"""


def check_progress(progress: Progress | None) -> None:
    """TypeError for a ``progress`` that cannot be called, before any work starts."""
    if progress is not None and not callable(progress):
        raise TypeError(f"progress must be a callable progress(done, total) or None, not {progress!r}")


_BAR_FORMAT = "{desc}: {percentage:3.0f}%|{bar}| [{elapsed}<{remaining}]"


@contextmanager
def progress_bar(description: str, *, delay: float = 1.0) -> Iterator[Progress]:
    """A ``progress`` callable drawing a bar on stderr, shown only once the call
    has run ``delay`` seconds, so quick calls print nothing; the bar is removed
    when the block ends.

    Examples:
        >>> with ruvok.progress_bar("equity") as bar:
        ...     result = ruvok.equity(["AsKs", "QhQd"], trials=100_000, seed=1, progress=bar)
        >>> result.trials
        100000
    """
    from tqdm import tqdm

    # The calls come at most ten times a second already: each one is drawn.
    with tqdm(
        desc=description, delay=delay, mininterval=0, leave=False, bar_format=_BAR_FORMAT, dynamic_ncols=True
    ) as bar:

        def update(done: int, total: int) -> None:
            if bar.total != total:
                bar.total = total
            bar.update(done - bar.n)

        yield update
