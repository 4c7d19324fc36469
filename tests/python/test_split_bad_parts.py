"""_ruvok.split merges parts that come back from other processes: a part
whose counts do not fit its arrays is refused before anything reads it, and
a chunk range is checked before buffers are sized by it. Each case runs in
a child process, so that a crash fails the case instead of pytest."""

import subprocess
import sys

import pytest

SETUP = """
import resource, sys
from _ruvok.range import Range
from _ruvok.simulation import SimulationOptions
from _ruvok.split import (equity_part, merge_equity, merge_range_equity, merge_range_equity_blocks,
                          range_equity_block_part, range_equity_blocks, range_equity_part)

CHUNK = 65536
masks = [0b11 << 11, 0b11 << 9]  # two seats: AcKc and QcJc
options = SimulationOptions.mc_seeded(3 * CHUNK, 5)
hero, villain = Range.from_string("QQ+, AsKs, AhKh:0.5, AdKd:0.25"), Range.from_string("TT+")
exact = SimulationOptions.exact()
blocks = range_equity_blocks(hero, villain, 0, exact)

def altered(part, index, value):
    # The part with one entry of its pickled state replaced, or changed by a function.
    state = list(part.__getstate__())
    state[index] = value(state[index]) if callable(value) else value
    fresh = type(part).__new__(type(part))
    fresh.__setstate__(tuple(state))
    return fresh

def merge(kind, parts):
    if kind == "equity":
        return merge_equity(parts)
    if kind == "range":
        return merge_range_equity(parts)
    return merge_range_equity_blocks(hero, villain, 0, exact, parts)

def piece(kind, first, last):
    if kind == "equity":
        return equity_part(masks, 0, options, first, last)
    if kind == "range":
        return range_equity_part(hero, villain, 0, options, first, last)
    return range_equity_block_part(hero, villain, 0, exact, first, last)
"""

BAD_PART_CHILD = (
    SETUP
    + """
kind, parts, expected = {case}
whole = piece(kind, 0, blocks if kind == "blocks" else 3)
combos = whole.combos if kind == "blocks" else []
facts = dict(blocks=blocks, blocks_less_one=blocks - 1, all=sum(combos), all_but_first_plus_40=sum(combos[1:]) + 40)
try:
    merge(kind, eval(parts))
    print("merged")
except ValueError as error:
    print(str(error) == expected.format(**facts), error)
"""
)

# (what the parts are, the parts, the message with the run's block and
# combo counts filled in). `whole` is a part of every chunk or block.
BAD_PARTS = [
    (
        "equity",
        "[altered(whole, 8, lambda wins: wins[:-1])]",
        "merge_equity: parts[0] declares 3 chunks of 2 seats but its wins hold 5 entries",
    ),
    (
        "equity",
        "[altered(whole, 10, [])]",
        "merge_equity: parts[0] declares 3 chunks of 2 seats but its equity_sq_sum hold 0 entries",
    ),
    (
        "equity",
        "[altered(whole, 12, lambda trials: trials * 2)]",
        "merge_equity: parts[0] declares 3 chunks but its trials hold 6 entries",
    ),
    (
        "equity",
        "[altered(whole, 0, [])]",
        "merge_equity: parts[0] declares 3 chunks of 0 seats but its wins hold 6 entries",
    ),
    ("equity", "[whole, None]", "merge_equity: parts[1] is None"),
    # Chunks [0, 2) and [2, 1) of a run said to have 1 chunk pass for covering it once.
    (
        "equity",
        "[altered(piece(kind, 0, 2), 5, 1), altered(altered(piece(kind, 2, 3), 5, 1), 7, 1)]",
        "merge_equity: parts[0] holds chunks 0 to 2, not a non-empty range within the run's 1 chunks",
    ),
    (
        "range",
        "[altered(whole, 6, lambda sums: sums[:1])]",
        "merge_range_equity: parts[0] declares 3 chunks but its sum hold 1 entries",
    ),
    (
        "range",
        "[altered(whole, 8, [])]",
        "merge_range_equity: parts[0] declares 3 chunks but its trials hold 0 entries",
    ),
    (
        "range",
        "[altered(whole, 7, lambda sums: sums * 1000)]",
        "merge_range_equity: parts[0] declares 3 chunks but its sum_sq hold 3000 entries",
    ),
    (
        "blocks",
        "[altered(whole, 6, lambda combos: [40] + combos[1:])]",
        "merge_range_equity_blocks: parts[0] declares {all_but_first_plus_40} combos but its sums hold {all} entries",
    ),
    (
        "blocks",
        "[altered(whole, 6, lambda combos: [-1] + combos[1:])]",
        "merge_range_equity_blocks: parts[0] declares a negative combo count (-1)",
    ),
    (
        "blocks",
        "[altered(whole, 6, lambda combos: combos[:-1])]",
        "merge_range_equity_blocks: parts[0] declares {blocks} blocks but its combos hold {blocks_less_one} entries",
    ),
    (
        "blocks",
        "[altered(whole, 8, lambda weights: weights[:12])]",
        "merge_range_equity_blocks: parts[0] declares {all} combos but its weights hold 12 entries",
    ),
    (
        "blocks",
        "[altered(whole, 10, [])]",
        "merge_range_equity_blocks: parts[0] declares {blocks} blocks but its weight_sums hold 0 entries",
    ),
]


def run_child(code: str) -> subprocess.CompletedProcess[str]:
    return subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=300, check=False)


@pytest.mark.parametrize(("kind", "parts", "message"), BAD_PARTS)
def test_a_part_whose_counts_do_not_fit_its_arrays_is_refused(kind, parts, message):
    done = run_child(BAD_PART_CHILD.format(case=repr((kind, parts, message))))
    assert (done.returncode, done.stderr) == (0, "")
    assert done.stdout.startswith("True "), done.stdout


RANGE_CHILD = (
    SETUP
    + """
def peak_mb():
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024
before = peak_mb()
try:
    {call}
except IndexError as error:
    print(error)
print(round(peak_mb() - before))
"""
)

# A chunk range far past the run's 3 chunks: refused before buffers are
# sized by it (20 million chunks of two seats would take 1.3 GB).
FAR_RANGES = [
    ("equity_part(masks, 0, options, 0, 20_000_000)", "calculate_equity"),
    ("range_equity_part(hero, villain, 0, options, 0, 20_000_000)", "calculate_range_equity"),
]


@pytest.mark.parametrize(("call", "operation"), FAR_RANGES)
def test_a_chunk_range_is_checked_before_buffers_are_sized_by_it(call, operation):
    done = run_child(RANGE_CHILD.format(call=call))
    assert (done.returncode, done.stderr) == (0, "")
    message, grown_mb = done.stdout.splitlines()
    assert message == f"{operation}: chunks 0 to 20000000 are not a non-empty range within the run's 3 chunks"
    assert int(grown_mb) < 50
