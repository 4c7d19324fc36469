"""The optional extras a call needs and the kind of file an output name
asks for, both checked before any work so that a long run never ends on a
missing module or a name it cannot write."""

from __future__ import annotations

import importlib.util
import os
from collections.abc import Mapping, Sequence
from pathlib import Path

__all__ = ["FLOP_REPORT_FORMATS", "TABLE_FORMATS", "MissingExtraError", "output_format", "require_modules"]

# The kinds of file each writer chooses from by the output's suffix.
FLOP_REPORT_FORMATS = {".csv": "csv", ".parquet": "parquet"}
TABLE_FORMATS = {".csv": "csv", ".parquet": "parquet", ".pq": "parquet"}

# What each kind of output needs beyond the standard library.
_NEEDED = {"parquet": ("pyarrow",)}


class MissingExtraError(ImportError):
    """A module of an optional extra is not installed; the message says which extra to install."""


def require_modules(what: str, modules: Sequence[str], extra: str = "distributed") -> None:
    """MissingExtraError when one of ``modules`` (all of the optional ``extra``) is missing."""
    for module in modules:
        if importlib.util.find_spec(module) is None:
            raise MissingExtraError(
                f'{what} needs {module}, which comes with the {extra} extra: pip install "ruvok[{extra}]"'
            )


def output_format(out: str | os.PathLike[str], formats: Mapping[str, str]) -> str:
    """The kind of file (a value of ``formats``) that the suffix of ``out`` names:
    ValueError for another suffix, MissingExtraError when that kind needs a missing module."""
    suffix = Path(out).suffix.lower()
    if suffix not in formats:
        raise ValueError(f"{os.fspath(out)!r} names no kind of file written here; end it in {' or '.join(formats)}")
    kind = formats[suffix]
    require_modules(f"writing {kind}", _NEEDED.get(kind, ()))
    return kind
