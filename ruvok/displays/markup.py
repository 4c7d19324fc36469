"""The pieces every notebook display is made of: escaped text, tables, bars
and shaded cells, all with inline styles.

The HTML holds no script and fetches nothing. It reads in light and dark
notebook themes alike: text keeps the colour of the page, and every shade
is a half-transparent colour over the page's own background, dark enough
under light text and light enough under dark text.
"""

from __future__ import annotations

import html
from collections.abc import Iterable, Sequence
from typing import TypeAlias

__all__ = [
    "BLUE",
    "GREEN",
    "RED",
    "Cell",
    "Markup",
    "bar",
    "equity_shade",
    "frame",
    "number",
    "percent",
    "rgba",
    "share_shade",
    "summary",
    "table",
    "text",
]


class Markup(str):
    """HTML that is already escaped: a table cell holding it is not escaped again."""


Cell: TypeAlias = str | Markup
"""A table cell: plain text, escaped when written, or ``Markup``."""

Colour: TypeAlias = tuple[int, int, int]

BLUE: Colour = (56, 132, 255)
GREEN: Colour = (46, 160, 67)
RED: Colour = (218, 54, 51)

_BORDER = "1px solid rgba(128,128,128,0.35)"
_CELL = f"padding:2px 8px;border:{_BORDER};font-variant-numeric:tabular-nums"
_BAR_WIDTH = "9em"


def text(value: object) -> Markup:
    """``value`` as text, escaped (quotes too, so that it may stand in an attribute)."""
    return Markup(html.escape(str(value), quote=True))


def rgba(colour: Colour, alpha: float) -> str:
    """A CSS colour: ``colour`` at opacity ``alpha`` (0 to 1)."""
    red, green, blue = colour
    return f"rgba({red},{green},{blue},{max(0.0, min(1.0, alpha)):.3f})"


def share_shade(share: float) -> str:
    """The background of a cell holding ``share`` (0 to 1) of something: blue,
    darker with more; nothing at 0."""
    return "transparent" if share <= 0 else rgba(BLUE, 0.12 + 0.68 * min(share, 1.0))


def equity_shade(equity: float) -> str:
    """The background of a cell of ``equity``: red below one half, green above,
    stronger the further from one half."""
    distance = abs(2 * equity - 1)
    return rgba(GREEN if equity >= 0.5 else RED, 0.1 + 0.7 * min(distance, 1.0))


def percent(value: float, digits: int = 1) -> str:
    """``value`` (a fraction) as a percentage: 0.5467 is "54.7%"."""
    return f"{100 * value:.{digits}f}%"


def number(value: float) -> str:
    """A weight or count as short as it reads exactly: 6, 2.5, 0.333."""
    return f"{value:,.0f}" if float(value).is_integer() else f"{value:,.3g}"


def bar(fraction: float, label: str, colour: Colour = BLUE) -> Markup:
    """A horizontal bar filled to ``fraction`` (0 to 1) with ``label`` beside it."""
    width = 100 * max(0.0, min(1.0, fraction))
    return Markup(
        f'<div style="display:flex;align-items:center;gap:6px;justify-content:flex-end">'
        f"<span>{text(label)}</span>"
        f'<div style="width:{_BAR_WIDTH};height:0.8em;border:{_BORDER};background:transparent">'
        f'<div style="width:{width:.2f}%;height:100%;background:{rgba(colour, 0.75)}"></div></div></div>'
    )


def table(header: Sequence[str], rows: Iterable[Sequence[Cell]], *, first_left: bool = True) -> Markup:
    """A table with a header row; each cell escaped unless it is ``Markup``, and
    the first column left-aligned when ``first_left``."""

    def cells(tag: str, row: Sequence[Cell]) -> str:
        written = []
        for index, cell in enumerate(row):
            align = ";text-align:left" if first_left and index == 0 else ";text-align:right"
            content = cell if isinstance(cell, Markup) else text(cell)
            written.append(f'<{tag} style="{_CELL}{align}">{content}</{tag}>')
        return "<tr>" + "".join(written) + "</tr>"

    body = "".join(cells("td", row) for row in rows)
    return Markup(
        f'<table style="border-collapse:collapse;margin:4px 0;font-size:inherit;color:inherit;background:transparent">'
        f"<thead>{cells('th', header)}</thead><tbody>{body}</tbody></table>"
    )


def summary(items: Iterable[tuple[str, str]]) -> Markup:
    """One line of named figures: "hero equity: 54.7% · trials: 990"."""
    return Markup(
        '<div style="margin:2px 0">'
        + " &middot; ".join(f"{text(name)}: <b>{text(value)}</b>" for name, value in items)
        + "</div>"
    )


def frame(title: str, *parts: Markup) -> Markup:
    """A display: its title over its parts, in the page's own font and colours."""
    return Markup(
        '<div style="font-family:inherit;font-size:12px;color:inherit;background:transparent;line-height:1.3">'
        f'<div style="font-weight:bold;margin-bottom:4px">{text(title)}</div>' + "".join(parts) + "</div>"
    )
