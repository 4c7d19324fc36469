"""The package turns a long answer into text in as many calls into the
extension as a short one: per-line calls made a 500-line range-equity answer
cost some 2,500 crossings."""

import sys
import types
from collections.abc import Callable

import pytest

import ruvok

WIDE = "22+, A2s+, K2s+, Q2s+, J2s+, T2s+, 92s+, 82s+, 72s+, 62s+, 52s+, A2o+, K5o+"


def _of_extension(value: object) -> bool:
    module = getattr(value, "__module__", None)
    return (isinstance(module, str) and module.startswith("_ruvok")) or type(value).__module__.startswith("_ruvok")


def crossings(call: Callable[[], object]) -> int:
    """Calls from Python into the extension while ``call`` runs: its functions
    and methods, and built-ins such as ``str`` applied to its objects."""
    monitoring = sys.monitoring
    tool = next(tool for tool in range(6) if monitoring.get_tool(tool) is None)
    count = 0

    def on_call(code: types.CodeType, offset: int, callee: object, arg0: object) -> None:
        nonlocal count
        if isinstance(callee, (types.FunctionType, types.MethodType)):
            return
        if _of_extension(callee) or _of_extension(getattr(callee, "__self__", None)) or _of_extension(arg0):
            count += 1

    monitoring.use_tool_id(tool, "ruvok crossings")
    try:
        monitoring.register_callback(tool, monitoring.events.CALL, on_call)
        monitoring.set_events(tool, monitoring.events.CALL)
        call()
    finally:
        monitoring.set_events(tool, 0)
        monitoring.register_callback(tool, monitoring.events.CALL, None)
        monitoring.free_tool_id(tool)
    return count


def test_the_counter_sees_per_line_calls() -> None:
    masks = [combo.mask for combo in ruvok.Range("AA").combos()]
    assert crossings(lambda: [ruvok.cards_text(mask) for mask in masks]) >= 5 * len(masks)


def test_range_equity_lines_cost_no_calls_each() -> None:
    board = "Js8s2c4d3h"
    short = ruvok.range_equity("AA", "KK", board)
    long = ruvok.range_equity(WIDE, "AA, KK", board)
    assert len(short.hero) + len(short.villain) == 12
    assert len(long.hero) + len(long.villain) >= 500
    assert crossings(lambda: ruvok.range_equity(WIDE, "AA, KK", board)) == crossings(
        lambda: ruvok.range_equity("AA", "KK", board)
    )


@pytest.mark.parametrize("notation", [WIDE, "AA, KK, AKs"])
def test_combo_lists_cost_no_calls_each(notation: str) -> None:
    assert crossings(lambda: ruvok.Range(notation).combos()) == crossings(lambda: ruvok.Range("AA").combos())
