"""The tour notebook runs from top to bottom in a fresh kernel, every display
in it shows as HTML or a picture, and its page, rendered as a reader gets
it, draws in a real browser (headless Chromium).

``RUVOK_TOUR_SCREENSHOTS=docs`` keeps the screenshots there (the README
shows ``docs/tour.png``); otherwise they go to a temporary folder.
"""

import os
import shutil
import subprocess
from pathlib import Path

import numpy as np
import pytest

# Jupyter's folders by the platform's rules, as Jupyter will use them: the
# older ones are announced with a DeprecationWarning at import.
os.environ.setdefault("JUPYTER_PLATFORM_DIRS", "1")

nbformat = pytest.importorskip("nbformat")
nbclient = pytest.importorskip("nbclient")
nbconvert = pytest.importorskip("nbconvert")

TOUR = Path(__file__).resolve().parents[2] / "examples" / "tour.ipynb"
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
WINDOW = (1100, 5200)
# The last line of each cell whose result is a display of the package, and what it shows.
SHOWN_AS = {
    "hands": "text/html",
    "hands.plot()": "image/png",
    "hero": "text/html",
    'ruvok.Range("AA**ds, KKQQ", game="plo")': "text/html",
    "result": "text/html",
    "distribution": "text/html",
    "distribution.plot()": "image/png",
    "report": "text/html",
    "report.plot()": "image/png",
    "seats": "text/html",
    "holding": "text/html",
}


@pytest.fixture(scope="module")
def executed(tmp_path_factory: pytest.TempPathFactory) -> object:
    notebook = nbformat.read(TOUR, as_version=4)
    client = nbclient.NotebookClient(
        notebook,
        timeout=120,
        kernel_name="python3",
        resources={"metadata": {"path": str(tmp_path_factory.mktemp("tour"))}},
    )
    client.execute()
    return notebook


def test_tour_runs_and_shows_every_display(executed: object) -> None:
    cells = executed.cells  # type: ignore[attr-defined]
    code = [cell for cell in cells if cell.cell_type == "code"]
    assert all(cell.execution_count for cell in code)
    shown = {}
    for cell in code:
        last = cell.source.splitlines()[-1]
        if last in SHOWN_AS:
            shown[last] = [SHOWN_AS[last] in output.get("data", {}) for output in cell.outputs]
    assert shown == {last: [True] for last in SHOWN_AS}
    text = "\n".join(cell.source for cell in cells)
    for unfinished in ("TODO", "TBD", "XXX"):
        assert unfinished not in text


def browser() -> str:
    found = shutil.which("chromium") or shutil.which("chromium-browser")
    if found is None:
        if os.environ.get("RUVOK_TEST_INSTALLED"):
            pytest.fail("the test command needs Chromium (scripts/setup.sh installs it)")
        pytest.skip("no Chromium on the PATH")
    return found


@pytest.mark.parametrize("theme", ["light", "dark"])
def test_tour_page_draws_in_a_browser(executed: object, theme: str, tmp_path: Path) -> None:
    chromium = browser()
    body, _ = nbconvert.HTMLExporter(template_name="lab", theme=theme).from_notebook_node(executed)
    page = tmp_path / "tour.html"
    page.write_text(body, encoding="utf-8")
    folder = Path(os.environ.get("RUVOK_TOUR_SCREENSHOTS") or tmp_path)
    shot = folder / ("tour.png" if theme == "light" else f"tour_{theme}.png")
    shot.unlink(missing_ok=True)
    subprocess.run(
        [
            chromium,
            "--headless",
            "--no-sandbox",
            "--disable-gpu",
            "--hide-scrollbars",
            # The page's links to script hosts answer at once, as missing: it draws offline.
            "--host-resolver-rules=MAP * ~NOTFOUND",
            f"--user-data-dir={tmp_path / 'profile'}",
            f"--window-size={WINDOW[0]},{WINDOW[1]}",
            f"--screenshot={shot}",
            page.as_uri(),
        ],
        capture_output=True,
        timeout=180,
        check=True,
    )
    assert shot.read_bytes().startswith(PNG_SIGNATURE)
    assert shot.stat().st_size > 100_000

    import matplotlib.image

    pixels = matplotlib.image.imread(shot)[:, :, :3]
    assert pixels.shape[:2] == (WINDOW[1], WINDOW[0])
    # Not a blank page: much of it differs from the background, in many colours.
    levels = np.rint(255 * pixels).astype(np.uint32)
    colours, counts = np.unique(levels[:, :, 0] << 16 | levels[:, :, 1] << 8 | levels[:, :, 2], return_counts=True)
    assert counts.max() < 0.85 * counts.sum()
    assert len(colours) > 500
