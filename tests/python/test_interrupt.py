"""Ctrl-C during a long call: SIGINT sent to a child process running one."""

import os
import signal
import subprocess
import sys
import time

import pytest

# The bound a long call must answer Ctrl-C within.
INTERRUPT_SECONDS = 0.5

CHILD = """
import os, sys, time
def tasks():
    return len(os.listdir("/proc/self/task"))
def tasks_left(before):
    # A joined thread can still be listed for a moment: join returns once the
    # thread has let go of its stack, before the kernel has removed its entry.
    # A thread that was never joined stays listed past the deadline.
    deadline = time.monotonic() + 2
    while tasks() > before and time.monotonic() < deadline:
        time.sleep(0.005)
    return tasks() - before
{setup}
before = tasks()
print("started", flush=True)
try:
    {call}
    print("finished", flush=True)
except KeyboardInterrupt:
    interrupted = time.monotonic()
    print(f"interrupted {{interrupted}} {{tasks_left(before)}}", flush=True)
"""

# numpy starts its own threads when first imported, so it is imported before counting.
SETUP = """
import numpy
from _ruvok.simulation import SimulationOptions, calculate_equity, calculate_range_equity, GameType, RangeEquityMode
from _ruvok.canonicalize import generate_canonical_situations_array
from _ruvok.range import Range
from ruvok import cards_mask
def seeded(iterations, threads):
    options = SimulationOptions.mc_seeded(iterations, 1)
    options.threads = threads
    return options
everything = Range.all()
every_plo_hand = Range.all(GameType.Plo)
"""

# Each runs for seconds when left alone.
LONG_CALLS = {
    "equity_sampled_plo": "calculate_equity([cards_mask('AsAhKsKh'), cards_mask('JdTd9c8c')], 0, "
    "seeded(1_080_000, 1), game=GameType.Plo)",
    "range_equity_aggregate": "calculate_range_equity(everything, everything, 0, seeded(2_000_000_000, 2), "
    "RangeEquityMode.AggregateOnly)",
    "range_equity_per_combo": "calculate_range_equity(everything, everything, 0, seeded(4_000, 2))",
    "range_equity_plo_every_hand_exact": "calculate_range_equity(every_plo_hand, every_plo_hand, 0, "
    "SimulationOptions.exact(), any_size=True)",
    "range_equity_with_progress": "calculate_range_equity(everything, everything, 0, seeded(2_000_000_000, 1), "
    "RangeEquityMode.AggregateOnly, progress=lambda done, total: None, target_std_error=1e-9)",
    "canonical_situations_turn": "generate_canonical_situations_array(4)",
}


def default_sigint() -> None:
    """Runs in the child before it starts: a shell starts background jobs with
    SIGINT ignored, the child would inherit that, and Python raises
    KeyboardInterrupt only where SIGINT is not ignored."""
    signal.signal(signal.SIGINT, signal.SIG_DFL)


def interrupt(code: str) -> tuple[float, int]:
    """Seconds from SIGINT to KeyboardInterrupt in the child, and the threads it has left over."""
    with subprocess.Popen(
        [sys.executable, "-c", code],
        stdout=subprocess.PIPE,
        stderr=subprocess.PIPE,
        text=True,
        preexec_fn=default_sigint,
    ) as child:
        try:
            assert child.stdout is not None
            assert child.stdout.readline() == "started\n"
            time.sleep(0.02)
            sent = time.monotonic()
            child.send_signal(signal.SIGINT)
            line = child.stdout.readline().split()
            _, err = child.communicate(timeout=30)
        finally:
            if child.poll() is None:
                child.kill()
    assert (child.returncode, err) == (0, "")
    assert line[0] == "interrupted", line
    return float(line[1]) - sent, int(line[2])


@pytest.mark.parametrize("call", LONG_CALLS.values(), ids=list(LONG_CALLS))
def test_ctrl_c_stops_a_long_call_quickly_and_leaves_no_thread(call: str) -> None:
    latency, threads_left = interrupt(CHILD.format(setup=SETUP, call=call))
    assert latency < INTERRUPT_SECONDS
    assert threads_left == 0


def threads_of(pid: int) -> int:
    return len(os.listdir(f"/proc/{pid}/task"))


def test_ctrl_c_in_the_command_line_exits_130() -> None:
    with subprocess.Popen(
        [
            sys.executable,
            "-m",
            "ruvok",
            "range-equity",
            "22+",
            "A2s+",
            "--trials",
            "2000000000",
            "--threads",
            "2",
            "--aggregate",
        ],
        stdout=subprocess.PIPE,
        stderr=subprocess.PIPE,
        text=True,
        preexec_fn=default_sigint,
    ) as child:
        # Running, the call has its own thread and two workers beside the main thread.
        deadline = time.monotonic() + 60
        while threads_of(child.pid) < 4 and time.monotonic() < deadline:
            time.sleep(0.02)
        child.send_signal(signal.SIGINT)
        out, err = child.communicate(timeout=30)
    assert (child.returncode, out, err) == (130, "", "ruvok range-equity: interrupted\n")
