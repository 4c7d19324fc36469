"""Per-call cost of the ruvok package beside the _ruvok call it makes, and
beside eval7 when it is installed (pip install eval7; for this benchmark
only). Each figure is the best of several passes over 20,000 random hands,
ours and the base taken in turn, so every call sees a new hand (the honest,
random-access figure), and once more over one hand repeated (the
cache-friendly figure).

Run with the package installed: python bench/package_calls.py
"""

import importlib
import random
import time

import ruvok
from _ruvok.eval import evaluate_mask, judge
from _ruvok.simulation import SimulationOptions, calculate_equity

HANDS = 20_000
PASSES = 5
DECK = [rank + suit for rank in "23456789TJQKA" for suit in "cdhs"]


def per_call_us(call, items):
    start = time.perf_counter()
    for item in items:
        call(item)
    return (time.perf_counter() - start) / len(items) * 1e6


def paired_us(ours, our_items, base, base_items):
    """Best per-call times of ours and base, their passes taken in turn so that
    a change in the machine's load falls on both alike."""
    best_ours = best_base = float("inf")
    for _ in range(PASSES):
        best_base = min(best_base, per_call_us(base, base_items))
        best_ours = min(best_ours, per_call_us(ours, our_items))
    return best_ours, best_base


def random_deals(seed, cards):
    rng = random.Random(seed)
    return [rng.sample(DECK, cards) for _ in range(HANDS)]


def report(name, timed, base_name, target):
    ours, base = timed
    print(f"{name:<34} {ours:6.2f} us   {base_name:<30} {base:6.2f} us   ratio {ours / base:4.2f} (target {target})")


def installed_eval7():
    """The eval7 module where it is installed (for the benchmark only), else None."""
    try:
        return importlib.import_module("eval7")
    except ImportError:
        return None


def main():
    sevens = random_deals(1, 7)
    texts = ["".join(cards) for cards in sevens]
    masks = [ruvok.cards_mask(text) for text in texts]
    for label, pick in (("random hands", slice(None)), ("one hand repeated", None)):
        print(f"-- {label}")
        text_items = texts if pick else [texts[0]] * HANDS
        mask_items = masks if pick else [masks[0]] * HANDS
        report(
            "ruvok.evaluate(text)",
            paired_us(ruvok.evaluate, text_items, evaluate_mask, mask_items),
            "_ruvok evaluate_mask(mask)",
            "<= 3",
        )
        report(
            "ruvok.evaluate(mask)",
            paired_us(ruvok.evaluate, mask_items, evaluate_mask, mask_items),
            "_ruvok evaluate_mask(mask)",
            "<= 1.5",
        )
        report(
            "ruvok.cards_mask(text)",
            paired_us(ruvok.cards_mask, text_items, evaluate_mask, mask_items),
            "_ruvok evaluate_mask(mask)",
            "-",
        )
        eval7 = installed_eval7()
        if eval7 is not None:
            hands = [[eval7.Card(card) for card in cards] for cards in (sevens if pick else [sevens[0]] * HANDS)]
            report(
                "ruvok.evaluate(text)",
                paired_us(ruvok.evaluate, text_items, eval7.evaluate, hands),
                "eval7.evaluate(Card list)",
                "< 1",
            )

    rivers = random_deals(2, 9)
    questions = [(["".join(d[0:2]), "".join(d[2:4])], "".join(d[4:9])) for d in rivers]
    raw = [([ruvok.cards_mask(h) for h in hands], ruvok.cards_mask(board)) for hands, board in questions]
    print("-- random rivers, two Hold'em hands")
    report(
        "ruvok.showdown",
        paired_us(lambda q: ruvok.showdown(q[0], q[1]), questions, lambda q: judge(q[0], q[1]), raw),
        "_ruvok judge",
        "<= 3",
    )
    exact = SimulationOptions.exact()
    report(
        "ruvok.equity (river)",
        paired_us(lambda q: ruvok.equity(q[0], q[1]), questions, lambda q: calculate_equity(q[0], q[1], exact), raw),
        "_ruvok calculate_equity",
        "<= 3",
    )


if __name__ == "__main__":
    main()
