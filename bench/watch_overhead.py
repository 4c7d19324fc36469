"""What watching a call from Python costs. A call whose estimated work is
below the watch threshold runs on the calling thread as before; one above it
runs on a worker thread while the caller looks for Ctrl-C every 50 ms. The
same sampled run just below and just above the threshold (heads-up, work =
2 x trials, threshold 1,000,000) shows the price of the worker thread per trial;
short calls show the time of a call that is never watched.

Run with the module installed: python bench/watch_overhead.py
"""

import time

from _ruvok.simulation import SimulationOptions, calculate_equity
from ruvok import cards_mask

HOLES = [cards_mask("AsKs"), cards_mask("QhQd")]
BELOW, ABOVE = 495_000, 505_000


def best_of(repeats, call):
    """Best wall time: the watched call waits on another thread."""
    best = float("inf")
    for _ in range(repeats):
        start = time.perf_counter()
        call()
        best = min(best, time.perf_counter() - start)
    return best


def sampled(trials):
    options = SimulationOptions.mc_seeded(trials, 1)
    options.threads = 1
    return lambda: calculate_equity(HOLES, 0, options)


def main():
    for label, board, options in [
        ("river, exact (1 board)", "Js8s2c3d4h", SimulationOptions.exact()),
        ("flop, exact (990 boards)", "Js8s2c", SimulationOptions.exact()),
        ("preflop, 1000 trials", "", SimulationOptions.mc_seeded(1000, 1)),
    ]:
        mask = cards_mask(board)
        seconds = best_of(2000, lambda: calculate_equity(HOLES, mask, options))
        print(f"{label:28s} {seconds * 1e6:8.1f} us per call (never watched)")
    rounds = 30
    below = min(best_of(1, sampled(BELOW)) / BELOW for _ in range(rounds))
    above = min(best_of(1, sampled(ABOVE)) / ABOVE for _ in range(rounds))
    print(f"{BELOW} trials unwatched: {below * 1e9:.1f} ns per trial")
    print(f"{ABOVE} trials watched:   {above * 1e9:.1f} ns per trial")
    print(f"watched / unwatched per trial: {above / below:.4f}")


if __name__ == "__main__":
    main()
