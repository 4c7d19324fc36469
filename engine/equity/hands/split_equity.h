#pragma once

// A seeded Monte Carlo equity run cut into ranges of its chunks, which other
// processes or machines may run, and the merge that adds their counts in
// chunk order and finishes exactly as calculate_equity does: the same bits
// as the run made in one call.

#include <cstddef>
#include <span>
#include <vector>

#include "engine/cards/game.h"
#include "engine/cards/mask.h"
#include "engine/equity/hands/equity_result.h"
#include "engine/equity/hands/multiway.h"
#include "engine/equity/options.h"

namespace ruvok {

// Chunks of the sampled run calculate_equity makes of the question (dead
// cards as calculate_equity takes them); 0 when
// the question has no players or is answered exactly, and so runs whole.
// Throws calculate_equity's errors in its order, then invalid_argument when
// a sampled run is not seeded (its parts would draw different boards).
std::size_t equity_split_chunks(std::span<const CardMask> holes, CardMask board, const SimulationOptions& options,
                                GameType game, CardMask dead = 0);

// The counts of chunks [first, last), one tally per chunk in chunk order.
// Heads-up Hold'em counts hero wins, ties and trials only (the villain's
// wins and the sums stay 0), as its engine does. Throws what
// equity_split_chunks throws, and out_of_range unless first < last <= chunks.
std::vector<EquityTally> equity_chunk_tallies(std::span<const CardMask> holes, CardMask board,
                                              const SimulationOptions& options, GameType game, std::size_t first,
                                              std::size_t last, CardMask dead = 0);

// The result of the whole run from the tallies of all its chunks in chunk
// order. Throws invalid_argument for no chunks, or tallies of different
// player counts.
EquityResult merge_equity_chunks(std::span<const EquityTally> chunks, GameType game);

}  // namespace ruvok
