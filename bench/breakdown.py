"""Speed of range breakdowns from Python: "any hand" (1,326 combos) on
random flops through ruvok.breakdown (range as text, and as a Range read
once) and through the _ruvok call it makes; every PLO hand (270,725 combos)
on a flop; and ruvok.flop_breakdowns over every flop class of a range. Each
per-call figure is the best of several passes over random flops. The CPU
model and the load average are printed first, as the figures depend on them.

Run with the package importable: python bench/breakdown.py
"""

import os
import platform
import random
import time

import ruvok
from _ruvok.breakdown import range_breakdown

FLOPS = 500
PASSES = 5
DECK = [rank + suit for rank in "23456789TJQKA" for suit in "cdhs"]


def cpu_model():
    try:
        with open("/proc/cpuinfo") as info:
            for line in info:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown"


def best_ms(call, items, passes=PASSES):
    best = float("inf")
    for _ in range(passes):
        start = time.perf_counter()
        for item in items:
            call(item)
        best = min(best, (time.perf_counter() - start) / len(items) * 1e3)
    return best


def main():
    load = os.getloadavg() if hasattr(os, "getloadavg") else ("?",) * 3
    print(f"CPU: {cpu_model()}, {os.cpu_count()} logical cores, load average {load[0]:.2f} {load[1]:.2f} {load[2]:.2f}")
    rng = random.Random(1)
    flops = ["".join(rng.sample(DECK, 3)) for _ in range(FLOPS)]
    masks = [ruvok.cards_mask(flop) for flop in flops]
    every = ruvok.Range("random")
    print(
        f'ruvok.breakdown("random", flop)      {best_ms(lambda f: ruvok.breakdown("random", f), flops):7.3f} ms a call (target < 5)'
    )
    print(f"ruvok.breakdown(Range, flop)         {best_ms(lambda f: ruvok.breakdown(every, f), flops):7.3f} ms a call")
    print(
        f"_ruvok range_breakdown(range, mask)  {best_ms(lambda m: range_breakdown(every.raw, m), masks):7.3f} ms a call"
    )
    plo = ruvok.Range.all("plo")
    print(
        f"ruvok.breakdown(every PLO hand, flop) {best_ms(lambda f: ruvok.breakdown(plo, f), flops[:5], 2):7.1f} ms a call"
    )
    for text in ("random", "QQ+, AK, 87s"):
        start = time.perf_counter()
        rows = ruvok.flop_breakdowns(text)
        print(f'ruvok.flop_breakdowns("{text}"): {len(rows)} flops in {time.perf_counter() - start:.2f} s')


if __name__ == "__main__":
    main()
