#pragma once

// A brute-force reference for multiway range equity: every completion of the
// board, every tuple of one combo per seat sharing no card, each showdown
// judged by the plain bitmask evaluator, counted in whole numbers: combo
// weights are whole numbers and pot shares are counted in twelfths (every
// split of 1 to 4 ways is a whole number of them).

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/cards/mask.h"
#include "tests/cpp/bitmask_evaluator.h"

namespace multiway_reference {

// One combo of a seat with its whole-number weight.
struct WeightedCombo {
    ruvok::CardMask mask = 0;
    std::uint64_t weight = 1;
};

inline constexpr std::uint64_t SHARE_UNITS = 12;

struct Tallies {
    std::vector<std::uint64_t> share_units;  // per seat: weight times twelfths of the pot
    std::vector<std::uint64_t> won_alone;    // per seat: weight of deals won alone
    std::vector<std::uint64_t> tied;         // per seat: weight of deals split
    std::uint64_t weight = 0;                // every deal's weight
    std::uint64_t deals = 0;
};

inline Tallies brute_force(const std::vector<std::vector<WeightedCombo>>& seats, ruvok::CardMask board,
                           ruvok::CardMask dead, bool plo) {
    const std::size_t n = seats.size();
    Tallies tallies{std::vector<std::uint64_t>(n), std::vector<std::uint64_t>(n), std::vector<std::uint64_t>(n), 0, 0};
    std::vector<int> live;
    for (int id = 0; id < 52; ++id) {
        if (((board | dead) >> id & 1) == 0) live.push_back(id);
    }
    std::vector<const WeightedCombo*> dealt(n);
    auto showdown = [&](ruvok::CardMask full, std::uint64_t weight) {
        std::vector<std::uint32_t> values(n);
        std::uint32_t best = 0;
        for (std::size_t s = 0; s < n; ++s) {
            values[s] = plo ? ruvok::test::bitmask_plo_value(dealt[s]->mask, full)
                            : ruvok::test::bitmask_evaluate(dealt[s]->mask | full);
            best = std::max(best, values[s]);
        }
        std::uint64_t sharers = 0;
        for (std::size_t s = 0; s < n; ++s) sharers += values[s] == best ? 1 : 0;
        for (std::size_t s = 0; s < n; ++s) {
            if (values[s] != best) continue;
            tallies.share_units[s] += weight * (SHARE_UNITS / sharers);
            (sharers == 1 ? tallies.won_alone : tallies.tied)[s] += weight;
        }
        tallies.weight += weight;
        ++tallies.deals;
    };
    std::function<void(std::size_t, ruvok::CardMask, std::uint64_t, ruvok::CardMask)> deal_seats;
    deal_seats = [&](std::size_t seat, ruvok::CardMask used, std::uint64_t weight, ruvok::CardMask full) {
        if (seat == n) {
            showdown(full, weight);
            return;
        }
        for (const WeightedCombo& combo : seats[seat]) {
            if ((combo.mask & (used | dead)) != 0) continue;
            dealt[seat] = &combo;
            deal_seats(seat + 1, used | combo.mask, weight * combo.weight, full);
        }
    };
    std::function<void(std::size_t, int, ruvok::CardMask)> complete;
    complete = [&](std::size_t from, int left, ruvok::CardMask full) {
        if (left == 0) {
            deal_seats(0, full, 1, full);
            return;
        }
        for (std::size_t i = from; i < live.size(); ++i)
            complete(i + 1, left - 1, full | ruvok::CardMask{1} << live[i]);
    };
    complete(0, 5 - std::popcount(board), board);
    return tallies;
}

}  // namespace multiway_reference
