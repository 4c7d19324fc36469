"""MkDocs hook: every public name of ruvok (its ``__all__``) needs a docstring
with an example, a line starting with ``>>>``. A name without one is logged
as a warning, which the strict build (scripts/docs.sh) turns into a failure.

The names are read as the reference pages read them: from the sources, and
for the names ruvok takes from _ruvok, from the _ruvok stubs."""

from __future__ import annotations

import logging
from pathlib import Path
from typing import Any

import griffe

log = logging.getLogger("mkdocs.hooks.docstring_examples")


def public_names_without_examples(search_path: str) -> list[str]:
    """The names in ruvok's ``__all__`` whose docstring shows no example."""
    loader = griffe.GriffeLoader(search_paths=[search_path], allow_inspection=False)
    package = loader.load("ruvok")
    loader.load("_ruvok", find_stubs_package=True)
    loader.resolve_aliases(external=True)
    assert isinstance(package, griffe.Module)
    missing = []
    for name in sorted(package.exports or []):
        if name.startswith("__"):
            continue  # module metadata such as __version__, not API
        target = package.members[name]
        if isinstance(target, griffe.Alias):
            target = target.final_target
        # A function named like its own module (ruvok.equity.equity) is read
        # as the module by the loader, though the import rebinds the name.
        if isinstance(target, griffe.Module) and name in target.members:
            target = target.members[name]
        docstring = target.docstring
        lines = [] if docstring is None else docstring.value.splitlines()
        if not any(line.lstrip().startswith(">>>") for line in lines):
            missing.append(name)
    return missing


def on_pre_build(config: Any) -> None:
    for name in public_names_without_examples(str(Path(config.config_file_path).parent)):
        log.warning(f"ruvok.{name} has no docstring with an example (a '>>>' line)")
