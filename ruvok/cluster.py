"""One large calculation split over the workers of a dask.distributed
cluster and merged on the client: the same figures, to the last bit, as a
run in this process.

Without ``client``, ``scheduler`` or ``workers`` (and no ``scheduler-address``
in Dask's configuration) a call runs in this process on the engine's threads;
``workers=`` starts a ``LocalCluster`` of that many worker processes and
closes it when done. Scripts that start one need the
``if __name__ == "__main__":`` guard, as worker processes import the script.

Needs the ``distributed`` extra: ``pip install ruvok[distributed]``.
"""

from __future__ import annotations

import itertools
import secrets
from collections.abc import Sequence
from typing import TYPE_CHECKING

import _ruvok.range as _range
import _ruvok.split as _split
from _ruvok.simulation import GameType, RangeEquityMode

from .cards import CardsLike, read_cards
from .checks import check_board, check_dead, check_hands, check_ranges, hand_list
from .dask_client import cluster_wanted, connected_client
from .equity import EquityResult, Mode, RangeEquityResult, equity_result, range_equity_result, simulation_options
from .equity import equity as local_equity
from .equity import range_equity as local_range_equity
from .games import Game, game_type
from .multiway import MultiwayEquityResult, MultiwayQuestion, holds_a_range, read_multiway
from .ranges import RangeLike, as_range

if TYPE_CHECKING:
    from distributed import Client

__all__ = ["equity", "range_equity"]

_PARTS_PER_WORKER = 4


def equity(
    hands: Sequence[CardsLike | RangeLike],
    board: CardsLike = "",
    *,
    trials: int | None = None,
    seed: int | None = None,
    game: Game = "holdem",
    client: Client | None = None,
    scheduler: str | None = None,
    workers: int | None = None,
    parts: int | None = None,
    dead: CardsLike = "",
) -> EquityResult:
    """``ruvok.equity`` with the Monte Carlo run cut into ``parts`` ranges of
    whole chunks (default: four per worker), run as tasks and merged on the
    client: the same result as ``ruvok.equity`` with the same seed. Without a
    seed one is drawn here, so that every part draws from the same run. A
    question with a range seat is cut into pieces of its deals, exact or
    sampled, and answers as ``ruvok.equity`` does."""
    kind = game_type(game)
    seats = hand_list(hands)
    if holds_a_range(seats, kind):
        if not cluster_wanted(client, scheduler, workers):
            return local_equity(seats, board, trials=trials, seed=seed, game=kind, dead=dead)
        return _multiway(read_multiway(seats, board, kind, dead), trials, seed, client, scheduler, workers, parts)
    holes = [read_cards(hand) for hand in seats]  # type: ignore[arg-type]  # no seat is a range
    board_mask, board_text = read_cards(board)
    check_hands(holes, (board_mask, board_text), kind)
    dead_mask, dead_text = read_cards(dead)
    check_dead((dead_mask, dead_text), (board_mask, board_text), holes)
    texts = [text for _, text in holes]
    if not cluster_wanted(client, scheduler, workers):
        return local_equity(texts, board_text, trials=trials, seed=seed, game=kind, dead=dead_text)
    masks = [mask for mask, _ in holes]
    if trials is not None and seed is None:
        seed = secrets.randbits(64)
    options = simulation_options(trials, seed, -1)
    chunks = _split.equity_chunks(masks, board_mask, options, game=kind, dead=dead_mask)
    with connected_client(client, scheduler, workers) as connected:
        if chunks == 0:
            # Exact, or nothing to split: one task runs it whole.
            whole: EquityResult = connected.submit(
                local_equity, texts, board_text, trials=trials, seed=seed, game=kind, dead=dead_text
            ).result()
            return whole
        ranges = _chunk_ranges(chunks, parts, connected)
        futures = [
            connected.submit(_equity_part, masks, board_mask, dead_mask, trials, seed, kind, first, last)
            for first, last in ranges
        ]
        return equity_result(texts, board_text, kind, _split.merge_equity(connected.gather(futures)))


def _multiway(
    question: MultiwayQuestion,
    trials: int | None,
    seed: int | None,
    client: Client | None,
    scheduler: str | None,
    workers: int | None,
    parts: int | None,
) -> MultiwayEquityResult:
    """A question with a range seat, in pieces of its deals merged on the client."""
    board_mask, dead_mask = question.board[0], question.dead[0]
    if trials is not None and seed is None:
        seed = secrets.randbits(64)
    with question.engine_errors():
        pieces = _split.multiway_range_equity_pieces(
            question.ranges, board_mask, simulation_options(trials, seed, -1), dead=dead_mask
        )
    seats = [_range_combos(seat) for seat in question.ranges]
    with connected_client(client, scheduler, workers) as connected:
        futures = [
            connected.submit(_multiway_part, seats, board_mask, dead_mask, trials, seed, question.kind, first, last)
            for first, last in _chunk_ranges(pieces, parts, connected)
        ]
        return question.result(_split.merge_multiway_range_equity(connected.gather(futures)))


def range_equity(
    hero: RangeLike,
    villain: RangeLike,
    board: CardsLike = "",
    *,
    mode: Mode = "per_combo",
    trials: int | None = None,
    seed: int | None = None,
    game: Game = "holdem",
    client: Client | None = None,
    scheduler: str | None = None,
    workers: int | None = None,
    parts: int | None = None,
) -> RangeEquityResult:
    """``ruvok.range_equity`` split over workers and merged on the client: an
    aggregate Monte Carlo run into ``parts`` ranges of whole chunks of
    trials, a per-combo run (or an exact aggregate one) into ``parts`` ranges
    of its blocks of combos, each part playing the same board list. Any
    calculation with nothing to split runs whole as one task."""
    hero_range, villain_range = as_range(hero, game), as_range(villain, game)
    board_mask, board_text = read_cards(board)
    check_board(board_mask, board_text)
    check_ranges(hero_range, villain_range, board_mask, board_text)
    if not cluster_wanted(client, scheduler, workers):
        return local_range_equity(hero_range, villain_range, board_mask, mode=mode, trials=trials, seed=seed)
    if trials is not None and seed is None:
        seed = secrets.randbits(64)
    options = simulation_options(trials, seed, -1)
    mode_value = _split_mode(mode)
    chunks = _split.range_equity_chunks(hero_range.raw, villain_range.raw, board_mask, options, mode_value)
    blocks = (
        0 if chunks else _split.range_equity_blocks(hero_range.raw, villain_range.raw, board_mask, options, mode_value)
    )
    hero_text, villain_text = _range_combos(hero_range.raw), _range_combos(villain_range.raw)
    kind = hero_range.raw.game
    with connected_client(client, scheduler, workers) as connected:
        if chunks == 0 and blocks == 0:
            whole = connected.submit(_whole_range_equity, hero_text, villain_text, board_mask, mode, trials, seed, kind)
            result: RangeEquityResult = whole.result()
            return result
        if chunks > 0:
            futures = [
                connected.submit(_range_part, False, hero_text, villain_text, board_mask, trials, seed, kind, a, b)
                for a, b in _chunk_ranges(chunks, parts, connected)
            ]
            return range_equity_result(_split.merge_range_equity(connected.gather(futures)), per_combo=False)
        futures = [
            connected.submit(_range_part, True, hero_text, villain_text, board_mask, trials, seed, kind, a, b)
            for a, b in _chunk_ranges(blocks, parts, connected)
        ]
        merged = _split.merge_range_equity_blocks(
            hero_range.raw, villain_range.raw, board_mask, options, connected.gather(futures), mode_value
        )
        return range_equity_result(merged, per_combo=mode == "per_combo")


def _split_mode(mode: Mode) -> RangeEquityMode:
    if mode not in ("per_combo", "aggregate"):
        raise ValueError(f"mode must be 'per_combo' or 'aggregate', got {mode!r}")
    return RangeEquityMode.AggregateOnly if mode == "aggregate" else RangeEquityMode.PerCombo


def _range_combos(raw: _range.Range) -> list[tuple[int, float]]:
    """A range as (mask, weight) pairs in stored order: plain values travel to workers."""
    return [(combo.mask, combo.weight) for combo in raw.combos()]


def _rebuilt_range(combos: list[tuple[int, float]], game: GameType) -> _range.Range:
    built = []
    for mask, weight in combos:
        combo = _range.Combo()
        combo.mask = mask
        combo.weight = weight
        built.append(combo)
    return _range.Range(built, game)


def _equity_part(
    masks: list[int], board_mask: int, dead_mask: int, trials: int, seed: int, kind: GameType, first: int, last: int
) -> _split.EquityPart:
    options = simulation_options(trials, seed, -1)
    return _split.equity_part(masks, board_mask, options, first, last, game=kind, dead=dead_mask)


def _multiway_part(
    seats: list[list[tuple[int, float]]],
    board_mask: int,
    dead_mask: int,
    trials: int | None,
    seed: int | None,
    kind: GameType,
    first: int,
    last: int,
) -> _split.MultiwayRangeEquityPart:
    """Pieces [first, last) of a multiway question, its seats rebuilt from their combos."""
    ranges = [_rebuilt_range(seat, kind) for seat in seats]
    options = simulation_options(trials, seed, -1)
    return _split.multiway_range_equity_part(ranges, board_mask, options, first, last, dead=dead_mask)


def _range_part(
    by_blocks: bool,
    hero: list[tuple[int, float]],
    villain: list[tuple[int, float]],
    board_mask: int,
    trials: int | None,
    seed: int | None,
    game: GameType,
    first: int,
    last: int,
) -> _split.RangeEquityPart | _split.RangeBlocksPart:
    """Chunks [first, last) of an aggregate run, or blocks of a per-combo run."""
    options = simulation_options(trials, seed, -1)
    hero_range, villain_range = _rebuilt_range(hero, game), _rebuilt_range(villain, game)
    if by_blocks:
        # As the local call, blocks of any size: the engine evaluates boards a block at a time.
        return _split.range_equity_block_part(
            hero_range, villain_range, board_mask, options, first, last, any_size=True
        )
    return _split.range_equity_part(hero_range, villain_range, board_mask, options, first, last)


def _whole_range_equity(
    hero: list[tuple[int, float]],
    villain: list[tuple[int, float]],
    board_mask: int,
    mode: Mode,
    trials: int | None,
    seed: int | None,
    game: GameType,
) -> RangeEquityResult:
    return local_range_equity(
        _rebuilt_range(hero, game),
        _rebuilt_range(villain, game),
        board_mask,
        mode=mode,
        trials=trials,
        seed=seed,
        game=game,
    )


def _chunk_ranges(chunks: int, parts: int | None, client: Client) -> list[tuple[int, int]]:
    """[first, last) ranges of nearly equal length over ``chunks`` chunks (or blocks), in order."""
    if parts is None:
        parts = _PARTS_PER_WORKER * max(1, len(client.scheduler_info().get("workers", {})))
    if isinstance(parts, bool) or not isinstance(parts, int) or parts < 1:
        raise ValueError(f"parts must be a positive int, got {parts!r}")
    parts = min(parts, chunks)
    bounds = [chunks * i // parts for i in range(parts + 1)]
    return list(itertools.pairwise(bounds))
