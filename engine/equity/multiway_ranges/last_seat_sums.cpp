/*
 * Splits a last seat's combo weight into below, level with, or above a given best value. The plain
 * split scans every combo against the used cards. With sorted set, sort_board orders one board's
 * off-board combos by value and keeps running weight sums. Each later split then finds the level
 * by binary search and corrects only for the combos holding a held card, through the per-card
 * lists and the two-card index built at construction.
 */
#include "engine/equity/multiway_ranges/last_seat_sums.h"

#include <algorithm>
#include <bit>

namespace ruvok {

LastSeatSums::LastSeatSums(std::vector<LastSeatCombo> combos, bool sorted)
    : combos_(std::move(combos)), sorted_(sorted) {
    // With no combos, all_of yields true and front is never read.
    equal_weights_ = std::all_of(combos_.begin(), combos_.end(),
                                 [&](const LastSeatCombo& combo) { return combo.weight == combos_.front().weight; });
    if (!sorted_) return;
    // The index is 52 * low card + high card, with -1 where no combo holds that pair of cards.
    // split looks it up with the lower card first.
    pair_.assign(52 * 52, -1);
    for (std::size_t i = 0; i < combos_.size(); ++i) {
        const CardMask mask = combos_[i].mask;
        const int low = std::countr_zero(mask);
        const int high = 63 - std::countl_zero(mask);
        holding_[static_cast<std::size_t>(low)].push_back(static_cast<std::uint32_t>(i));
        holding_[static_cast<std::size_t>(high)].push_back(static_cast<std::uint32_t>(i));
        pair_[static_cast<std::size_t>(52 * low + high)] = static_cast<std::int32_t>(i);
    }
}

LastSeatSplit LastSeatSums::split(const PackedHandValue* values, CardMask used, PackedHandValue best) const noexcept {
    LastSeatSplit split;
    for (const LastSeatCombo& combo : combos_) {
        if ((combo.mask & used) != 0) continue;
        add_by_value(split, values[combo.row], best, combo.weight);
        ++split.combos;
    }
    return split;
}

void LastSeatSums::sort_board(const PackedHandValue* values, CardMask board, SortedBoard& sorted) const noexcept {
    sorted.keys.clear();
    for (std::size_t i = 0; i < combos_.size(); ++i) {
        if ((combos_[i].mask & board) != 0) continue;
        // The value goes in the high 32 bits and the index in the low bits, so sorting orders by
        // value, breaks ties by index, and lets the index be read back.
        sorted.keys.push_back(std::uint64_t{values[combos_[i].row]} << 32 | i);
    }
    std::sort(sorted.keys.begin(), sorted.keys.end());
    sorted.values.resize(sorted.keys.size());
    sorted.running.resize(sorted.keys.size() + 1);
    double running = 0.0;
    sorted.running[0] = 0.0;
    for (std::size_t k = 0; k < sorted.keys.size(); ++k) {
        sorted.values[k] = static_cast<PackedHandValue>(sorted.keys[k] >> 32);
        running += combos_[static_cast<std::uint32_t>(sorted.keys[k])].weight;
        // running[k] is the weight of the first k sorted combos. Values 3, 5, 5, 8 weighing 1, 2,
        // 2, 1 give 0, 1, 3, 5, 6.
        sorted.running[k + 1] = running;
    }
}

LastSeatSplit LastSeatSums::split(const PackedHandValue* values, const SortedBoard& sorted, CardMask board,
                                  CardMask held, PackedHandValue best) const noexcept {
    // This needs sort_board run first on the same board and values. With best 5 in the example
    // above, the level spans positions 1 to 3, giving below 1, level 4 and above 1.
    const auto first_level = std::lower_bound(sorted.values.begin(), sorted.values.end(), best);
    const auto past_level = std::upper_bound(first_level, sorted.values.end(), best);
    const double below = sorted.running[static_cast<std::size_t>(first_level - sorted.values.begin())];
    const double up_to_level = sorted.running[static_cast<std::size_t>(past_level - sorted.values.begin())];
    // What the combos holding a held card take out, and those holding two put back.
    LastSeatSplit taken;
    std::int64_t taken_combos = 0;
    for (CardMask rest = held; rest != 0; rest &= rest - 1) {
        const int card = std::countr_zero(rest);
        for (const std::uint32_t i : holding_[static_cast<std::size_t>(card)]) {
            const LastSeatCombo& combo = combos_[i];
            if ((combo.mask & board) != 0) continue;
            add_by_value(taken, values[combo.row], best, combo.weight);
            ++taken_combos;
        }
        // A combo of two held cards was taken at each of its cards, so it is added back once with
        // negative weight. This lookup makes no board check, so held is read as cards off the
        // board.
        for (CardMask other = rest & (rest - 1); other != 0; other &= other - 1) {
            const std::int32_t i = pair_[static_cast<std::size_t>(52 * card + std::countr_zero(other))];
            if (i < 0) continue;
            const LastSeatCombo& combo = combos_[static_cast<std::size_t>(i)];
            add_by_value(taken, values[combo.row], best, -combo.weight);
            --taken_combos;
        }
    }
    LastSeatSplit split;
    split.below = below - taken.below;
    split.level = (up_to_level - below) - taken.level;
    split.above = (sorted.running.back() - up_to_level) - taken.above;
    split.combos = static_cast<std::uint64_t>(static_cast<std::int64_t>(sorted.keys.size()) - taken_combos);
    return split;
}

}  // namespace ruvok
