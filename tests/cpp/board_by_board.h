#pragma once

// The exact enumeration as it was before boards were dealt rank by rank:
// every completion judged on its own by the earlier bitmask evaluator, pot
// shares summed in doubles board by board. The reference that the
// rank-by-rank deal must equal, and the old path of the benchmarks.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/cards/game.h"
#include "engine/cards/mask.h"
#include "engine/equity/completions.h"
#include "engine/equity/hands/fixed_hands.h"
#include "engine/eval/judge.h"
#include "tests/cpp/bitmask_evaluator.h"

namespace board_by_board {

struct Tally {
    std::vector<std::uint64_t> wins;   // per seat, boards won alone
    std::vector<double> pot_shares;    // per seat, summed board by board
    std::vector<std::uint64_t> split;  // [sharers * seats + seat]: boards whose pot the seat split sharers ways
    std::uint64_t ties = 0;
    std::uint64_t trials = 0;
};

// Two evaluator calls per board for heads-up Hold'em, one value per seat
// and the best of them otherwise; no board holds a card of dead_cards.
inline Tally tally(std::span<const ruvok::CardMask> holes, ruvok::CardMask board, ruvok::GameType game,
                   ruvok::CardMask dead_cards = 0) {
    ruvok::CardMask dead = board | dead_cards;
    for (const ruvok::CardMask hole : holes) dead |= hole;
    const std::size_t seats = holes.size();
    Tally t{std::vector<std::uint64_t>(seats), std::vector<double>(seats),
            std::vector<std::uint64_t>((seats + 1) * seats)};
    auto count = [&](ruvok::WinnerMask winners) {
        if (winners == 0) return;
        const int sharers = std::popcount(winners);
        if (sharers == 1) ++t.wins[static_cast<std::size_t>(std::countr_zero(winners))];
        if (sharers > 1) ++t.ties;
        for (ruvok::WinnerMask rest = winners; rest != 0; rest &= rest - 1) {
            const auto seat = static_cast<std::size_t>(std::countr_zero(rest));
            t.pot_shares[seat] += 1.0 / sharers;
            if (sharers > 1) ++t.split[static_cast<std::size_t>(sharers) * seats + seat];
        }
        ++t.trials;
    };
    const int missing = 5 - std::popcount(board);
    const ruvok::LiveCards live = ruvok::live_cards(dead);
    if (game == ruvok::GameType::Holdem && holes.size() == 2) {
        ruvok::for_each_completion(live, missing, board, [&](ruvok::CardMask full) {
            const ruvok::PackedHandValue hero = ruvok::test::bitmask_evaluate(holes[0] | full);
            const ruvok::PackedHandValue villain = ruvok::test::bitmask_evaluate(holes[1] | full);
            count(hero > villain ? 1U : hero < villain ? 2U : 3U);
        });
        return t;
    }
    std::vector<ruvok::PackedHandValue> values(seats);
    ruvok::for_each_completion(live, missing, board, [&](ruvok::CardMask full) {
        for (std::size_t seat = 0; seat < seats; ++seat) {
            values[seat] = game == ruvok::GameType::Plo ? ruvok::test::bitmask_plo_value(holes[seat], full)
                                                        : ruvok::test::bitmask_evaluate(holes[seat] | full);
        }
        count(ruvok::best_value_winners(values));
    });
    return t;
}

// The reported figures of an exact run as they were: heads-up Hold'em from
// the hero's wins and the ties, every other table from the summed shares.
inline ruvok::EquityResult result(const Tally& t, ruvok::GameType game) {
    ruvok::EquityResult r;
    r.players.resize(t.wins.size());
    r.trials = t.trials;
    r.exact = true;
    if (t.trials == 0) return r;
    const auto trials = static_cast<double>(t.trials);
    r.chop_rate = static_cast<double>(t.ties) / trials;
    if (game == ruvok::GameType::Holdem && t.wins.size() == 2) {
        const double win = static_cast<double>(t.wins[0]) / trials;
        r.players[0].winrate = win;
        r.players[0].equity = win + r.chop_rate / 2;
        r.players[1].winrate = std::max(0.0, 1.0 - win - r.chop_rate);
        r.players[1].equity = 1.0 - r.players[0].equity;
        return r;
    }
    for (std::size_t seat = 0; seat < t.wins.size(); ++seat) {
        r.players[seat].winrate = static_cast<double>(t.wins[seat]) / trials;
        r.players[seat].equity = t.pot_shares[seat] / trials;
    }
    return r;
}

}  // namespace board_by_board
