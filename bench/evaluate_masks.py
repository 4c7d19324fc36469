"""Batch evaluation from Python: evaluate_masks on 10 million random 7-card
masks on one thread, beside one evaluate_mask call per hand on a sample.

Run with the module installed: python bench/evaluate_masks.py
"""

import time

import numpy as np

from _ruvok.eval import evaluate_mask, evaluate_masks

MASKS = 10_000_000
PER_CALL_SAMPLE = 200_000


def random_seven_card_masks(n, seed=1):
    rng = np.random.default_rng(seed)
    # Seven distinct cards per row: the first seven of a random order of 52.
    cards = np.argsort(rng.random((n, 52), dtype=np.float32), axis=1)[:, :7].astype(np.uint64)
    return np.bitwise_or.reduce(np.left_shift(np.uint64(1), cards), axis=1)


def best_of(repeats, call):
    best = float("inf")
    for _ in range(repeats):
        start = time.process_time()
        call()
        best = min(best, time.process_time() - start)
    return best


def main():
    masks = np.concatenate([random_seven_card_masks(MASKS // 10, seed) for seed in range(10)])
    batch = best_of(5, lambda: evaluate_masks(masks, threads=1))
    sample = [int(m) for m in masks[:PER_CALL_SAMPLE]]
    per_call = best_of(1, lambda: [evaluate_mask(m) for m in sample])
    batch_rate = MASKS / batch
    call_rate = PER_CALL_SAMPLE / per_call
    print(f"evaluate_masks, one thread: {batch_rate / 1e6:.1f} M masks/s ({batch * 1e3:.1f} ms CPU for {MASKS:,})")
    print(f"evaluate_mask per call:     {call_rate / 1e6:.2f} M masks/s")
    print(f"speed-up: {batch_rate / call_rate:.0f}x")


if __name__ == "__main__":
    main()
