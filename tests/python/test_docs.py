"""Every Python example of the README and docs/ runs: the fenced ``python``
blocks of a page are executed in order in one namespace (as a script, so a
``__main__`` guard runs too), and its ``>>>`` examples are checked by doctest."""

import doctest
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]
PAGES = [ROOT / "README.md", *sorted((ROOT / "docs").glob("*.md"))]
# Pages of the reference site that only pull in other files (README parts,
# the changelog) hold no examples of their own: the files they include are
# checked where they live.
INCLUDE = "--8<--"
FENCE = "```"


def python_blocks(text: str) -> list[str]:
    """The bodies of the fenced python blocks, in page order."""
    blocks: list[str] = []
    lines: list[str] | None = None
    for line in text.splitlines():
        if lines is None:
            if line.strip() == FENCE + "python":
                lines = []
        elif line.strip() == FENCE:
            blocks.append("\n".join(lines))
            lines = None
        else:
            lines.append(line)
    assert lines is None, "a python block is not closed"
    return blocks


@pytest.mark.parametrize("page", PAGES, ids=lambda page: page.name)
def test_python_blocks_run(page: Path, tmp_path: Path, monkeypatch: pytest.MonkeyPatch) -> None:
    monkeypatch.chdir(tmp_path)
    namespace: dict[str, object] = {"__name__": "__main__"}
    for block in python_blocks(page.read_text(encoding="utf-8")):
        exec(compile(block, str(page), "exec"), namespace)


@pytest.mark.parametrize("page", PAGES, ids=lambda page: page.name)
def test_doctest_examples_hold(page: Path, tmp_path: Path, monkeypatch: pytest.MonkeyPatch) -> None:
    monkeypatch.chdir(tmp_path)
    result = doctest.testfile(str(page), module_relative=False, optionflags=doctest.ELLIPSIS, verbose=False)
    assert result.failed == 0


def test_every_page_has_an_example() -> None:
    for page in PAGES:
        text = page.read_text(encoding="utf-8")
        if INCLUDE not in text:
            assert python_blocks(text) or ">>>" in text, page.name
