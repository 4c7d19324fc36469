"""Python exiting while daemon threads are inside long calls: exit stops the
calls, waits for their worker threads and ends cleanly, instead of the
process dying in std::terminate."""

import subprocess
import sys
import time

import pytest

CHILD = """
import os, threading, time
from _ruvok.range import Range
from _ruvok.simulation import GameType, SimulationOptions, calculate_range_equity
from _ruvok.split import range_equity_block_part
plo = Range.from_string("AA**,KK**,QQ**", GameType.Plo), Range.from_string("JJ**,TT**", GameType.Plo)
holdem = Range.from_string("22+,A2s+,K2s+,A2o+"), Range.from_string("22+,A2s+,A2o+,K2s+,K2o+")
def exact_plo():
    calculate_range_equity(*plo, 0, SimulationOptions.exact())
# A sampled question: exact ones are dealt by pairs and have no blocks.
sampled = SimulationOptions.mc_seeded(100_000, 1)
def block_parts():
    # Short calls exit cannot stop, one after another: exit waits for the one in flight.
    while True:
        range_equity_block_part(*holdem, 0, sampled, 0, 1, any_size=True)
def tasks():
    return len(os.listdir("/proc/self/task"))
# Freed while the interpreter finalises, so that the calls wake and ask for the lock meanwhile.
ballast = [[i] for i in range(3_000_000)]
before = tasks()
for call in {calls}:
    threading.Thread(target=call, daemon=True).start()
# Each exact PLO call runs on a worker thread of its own beside its caller's.
deadline = time.monotonic() + 10
while tasks() < before + {threads} and time.monotonic() < deadline:
    time.sleep(0.01)
print("exiting", flush=True)
"""

# (threads to wait for, the calls the daemon threads make).
CASES = {
    "one_exact_plo_call": ("2", "[exact_plo]"),
    "two_exact_plo_calls": ("4", "[exact_plo, exact_plo]"),
    "a_plo_call_and_block_parts": ("3", "[exact_plo, block_parts]"),
}


@pytest.mark.parametrize(("threads", "calls"), CASES.values(), ids=list(CASES))
def test_exit_during_long_calls_ends_cleanly(threads, calls):
    began = time.monotonic()
    done = subprocess.run(
        [sys.executable, "-c", CHILD.format(threads=threads, calls=calls)],
        capture_output=True,
        text=True,
        timeout=60,
        check=False,
    )
    assert (done.returncode, done.stdout, done.stderr) == (0, "exiting\n", "")
    assert time.monotonic() - began < 20
