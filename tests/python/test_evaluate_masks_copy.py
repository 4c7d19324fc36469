"""evaluate_masks evaluates the masks it checked: it reads a copy taken while
the interpreter lock is held, so a thread writing to the caller's array
while the call runs changes neither what is checked nor what is evaluated.
The call runs in a child process, so that reading an unchecked mask cannot
take pytest down."""

import subprocess
import sys

CHILD = """
import threading
import numpy
from _ruvok.eval import evaluate_masks

count = 100_000
cards = numpy.argsort(numpy.random.default_rng(5).random((count, 52)), axis=1)[:, :7]
masks = (numpy.uint64(1) << cards.astype(numpy.uint64)).sum(axis=1, dtype=numpy.uint64)
expected = evaluate_masks(masks.copy())
good, bad = masks[-1], numpy.uint64(0b1111)  # bad holds 4 cards
stop = False

def flip_last_mask():
    # Each write holds the interpreter lock, as Python writes do.
    while not stop:
        masks[-1] = bad
        masks[-1] = good

writer = threading.Thread(target=flip_last_mask)
writer.start()
outcomes = set()
for _ in range(200):
    try:
        outcomes.add("same values" if (evaluate_masks(masks) == expected).all() else "other values")
    except ValueError as error:
        outcomes.add(str(error))
stop = True
writer.join()
print(sorted(outcomes))
"""


def test_a_mask_written_during_the_call_is_either_refused_or_not_read():
    done = subprocess.run([sys.executable, "-c", CHILD], capture_output=True, text=True, timeout=300, check=False)
    assert (done.returncode, done.stderr) == (0, "")
    outcomes = eval(done.stdout)
    assert set(outcomes) <= {"same values", "evaluate_masks: mask 99999 holds 4 cards, not 5 to 7"}, outcomes
