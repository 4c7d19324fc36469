#include "engine/equity/multiway_ranges/last_seat_classes.h"

#include <algorithm>
#include <bit>

namespace ruvok {
namespace {

void add_to(LastSeatSplit& split, PackedHandValue value, PackedHandValue best, double weight) noexcept {
    split.below += value < best ? weight : 0.0;
    split.level += value == best ? weight : 0.0;
    split.above += value > best ? weight : 0.0;
}

// The other card of a two-card combo.
int other_card(CardMask combo, int card) noexcept { return std::countr_zero(combo & ~(CardMask{1} << card)); }

}  // namespace

LastSeatClasses::LastSeatClasses(std::span<const LastSeatCombo> combos) : combos_(combos.begin(), combos.end()) {
    for (std::size_t i = 0; i < combos_.size(); ++i) {
        const CardMask mask = combos_[i].mask;
        pair_.push_back(rank_pair(mask));
        suits_.push_back(suit_counts(mask));
        hands_.emplace_back(mask);
        weights_[pair_.back()] += combos_[i].weight;
        ++counts_[pair_.back()];
        for (CardMask rest = mask; rest != 0; rest &= rest - 1)
            holding_[static_cast<std::size_t>(std::countr_zero(rest))].push_back(static_cast<std::uint32_t>(i));
    }
    pairs_ = pair_;
    std::sort(pairs_.begin(), pairs_.end());
    pairs_.erase(std::unique(pairs_.begin(), pairs_.end()), pairs_.end());
}

void LastSeatClasses::prepare(CardMask board, ClassBoard& view) const noexcept {
    view.ranks = board_ranks(board);
    view.weights = weights_;
    view.combos = counts_;
    for (const std::uint8_t pair : pairs_) view.pair_values[pair] = pair_value(view.ranks, pair);
    // Combos the board holds a card of leave their pair, each once: at the lowest board card it holds.
    for (CardMask rest = board; rest != 0; rest &= rest - 1) {
        const int card = std::countr_zero(rest);
        for (const std::uint32_t i : holding_[static_cast<std::size_t>(card)]) {
            const int other = other_card(combos_[i].mask, card);
            if ((board >> other & 1) != 0 && other < card) continue;
            view.weights[pair_[i]] -= combos_[i].weight;
            --view.combos[pair_[i]];
        }
    }
    view.flushing.clear();
    view.flushing_values.clear();
    if (view.ranks.flush_suit < 0) return;
    // Combos that can flush hold a card of the flush suit; each is met at its lowest such card.
    const PartialHand board_hand(board);
    if (view.ranks.needed == 0) {
        // A board of one suit: every combo plays for the flush.
        for (std::uint32_t i = 0; i < combos_.size(); ++i) {
            if ((combos_[i].mask & board) != 0) continue;
            view.weights[pair_[i]] -= combos_[i].weight;
            --view.combos[pair_[i]];
            view.flushing.push_back(i);
            view.flushing_values.push_back((board_hand + hands_[i]).value());
        }
        return;
    }
    const int suit = view.ranks.flush_suit;
    for (int rank = 0; rank < RANK_COUNT; ++rank) {
        const int card = RANK_COUNT * suit + rank;
        if ((board >> card & 1) != 0) continue;
        for (const std::uint32_t i : holding_[static_cast<std::size_t>(card)]) {
            const CardMask mask = combos_[i].mask;
            const int other = other_card(mask, card);
            if ((mask & board) != 0 || !can_flush(view.ranks, suits_[i])) continue;
            if (other / RANK_COUNT == suit && other < card) continue;
            view.weights[pair_[i]] -= combos_[i].weight;
            --view.combos[pair_[i]];
            view.flushing.push_back(i);
            view.flushing_values.push_back((board_hand + hands_[i]).value());
        }
    }
}

LastSeatSplit LastSeatClasses::split(const ClassBoard& view, CardMask board, CardMask held,
                                     PackedHandValue best) const noexcept {
    LastSeatSplit split;
    std::int64_t combos = 0;
    for (const std::uint8_t pair : pairs_) {
        add_to(split, view.pair_values[pair], best, view.weights[pair]);
        combos += view.combos[pair];
    }
    // Combos holding a held card, off the board and unable to flush, leave their pair, each once.
    for (CardMask rest = held; rest != 0; rest &= rest - 1) {
        const int card = std::countr_zero(rest);
        for (const std::uint32_t i : holding_[static_cast<std::size_t>(card)]) {
            const CardMask mask = combos_[i].mask;
            const int other = other_card(mask, card);
            if ((mask & board) != 0 || can_flush(view.ranks, suits_[i])) continue;
            if ((held >> other & 1) != 0 && other < card) continue;
            add_to(split, view.pair_values[pair_[i]], best, -combos_[i].weight);
            --combos;
        }
    }
    for (std::size_t k = 0; k < view.flushing.size(); ++k) {
        const LastSeatCombo& combo = combos_[view.flushing[k]];
        if ((combo.mask & held) != 0) continue;
        add_to(split, view.flushing_values[k], best, combo.weight);
        ++combos;
    }
    split.combos = static_cast<std::uint64_t>(combos);
    return split;
}

}  // namespace ruvok
