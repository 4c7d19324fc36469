#include "engine/equity/multiway_ranges/last_seat_classes.h"

#include <algorithm>
#include <bit>

#include "engine/cards/suits.h"

namespace ruvok {
namespace {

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
    combo_of_.assign(CARD_COUNT * CARD_COUNT, -1);
    for (std::size_t i = 0; i < combos_.size(); ++i) {
        const CardMask mask = combos_[i].mask;
        combo_of_[static_cast<std::size_t>(CARD_COUNT * std::countr_zero(mask) + 63 - std::countl_zero(mask))] =
            static_cast<std::int32_t>(i);
    }
    for (std::size_t card = 0; card < CARD_COUNT; ++card) {
        for (const std::uint32_t i : holding_[card]) {
            auto& shares = shares_[card];
            auto found = std::find_if(shares.begin(), shares.end(),
                                      [&](const PairShare& share) { return share.pair == pair_[i]; });
            if (found == shares.end()) found = shares.insert(shares.end(), PairShare{pair_[i], 0, 0.0});
            ++found->combos;
            found->weight += combos_[i].weight;
        }
    }
}

void LastSeatClasses::prepare(CardMask board, ClassBoard& view) const noexcept {
    view.ranks = board_ranks(board);
    view.weights = weights_;
    view.combos = counts_;
    for (const std::uint8_t pair : pairs_) view.pair_values[pair] = pair_value(view.ranks, pair);
    // Combos the board holds a card of leave their pair, card by card; those
    // holding two board cards left twice and come back once.
    for (CardMask rest = board; rest != 0; rest &= rest - 1) {
        const int card = std::countr_zero(rest);
        for (const PairShare& share : shares_[static_cast<std::size_t>(card)]) {
            view.weights[share.pair] -= share.weight;
            view.combos[share.pair] -= share.combos;
        }
        for (CardMask other = rest & (rest - 1); other != 0; other &= other - 1) {
            const std::int32_t i = combo_of(card, std::countr_zero(other));
            if (i < 0) continue;
            view.weights[pair_[static_cast<std::size_t>(i)]] += combos_[static_cast<std::size_t>(i)].weight;
            ++view.combos[pair_[static_cast<std::size_t>(i)]];
        }
    }
    view.flushing.clear();
    view.flushing_values.clear();
    if (view.ranks.flush_suit < 0) return;
    // Combos that can flush hold a card of the flush suit; each is met at its lowest such card.
    const PartialHand board_hand(board);
    const auto take = [&](std::uint32_t i) {
        view.weights[pair_[i]] -= combos_[i].weight;
        --view.combos[pair_[i]];
        view.flushing.push_back(i);
        view.flushing_values.push_back((board_hand + hands_[i]).value());
    };
    if (view.ranks.needed == 0) {
        // A board of one suit: every combo plays for the flush.
        for (std::uint32_t i = 0; i < combos_.size(); ++i) {
            if ((combos_[i].mask & board) == 0) take(i);
        }
        return;
    }
    const int suit = view.ranks.flush_suit;
    const CardMask suited = whole_suit(suit) & ~board;
    if (view.ranks.needed == 2) {
        // Three of the suit on the board: the combos of two more.
        for (CardMask rest = suited; rest != 0; rest &= rest - 1) {
            const int card = std::countr_zero(rest);
            for (CardMask other = rest & (rest - 1); other != 0; other &= other - 1) {
                const std::int32_t i = combo_of(card, std::countr_zero(other));
                if (i >= 0) take(static_cast<std::uint32_t>(i));
            }
        }
        return;
    }
    // Four of the suit on the board: the combos holding one more, each at its lowest such card.
    for (CardMask rest = suited; rest != 0; rest &= rest - 1) {
        const int card = std::countr_zero(rest);
        for (const std::uint32_t i : holding_[static_cast<std::size_t>(card)]) {
            const CardMask mask = combos_[i].mask;
            const int other = other_card(mask, card);
            if ((mask & board) != 0 || ((suited >> other & 1) != 0 && other < card)) continue;
            take(i);
        }
    }
}

LastSeatSplit LastSeatClasses::split(const ClassBoard& view, CardMask board, CardMask held,
                                     PackedHandValue best) const noexcept {
    LastSeatSplit split;
    std::int64_t combos = 0;
    for (const std::uint8_t pair : pairs_) {
        add_by_value(split, view.pair_values[pair], best, view.weights[pair]);
        combos += view.combos[pair];
    }
    // Combos holding a held card leave their pair card by card. Those the
    // board holds a card of had left already and those that can flush are
    // not in the pairs: both come back as often as they left; those holding
    // two held cards left twice and come back once.
    const auto put_back = [&](std::uint32_t i, std::int64_t times) {
        add_by_value(split, view.pair_values[pair_[i]], best, static_cast<double>(times) * combos_[i].weight);
        combos += times;
    };
    for (CardMask rest = held; rest != 0; rest &= rest - 1) {
        const int card = std::countr_zero(rest);
        for (const PairShare& share : shares_[static_cast<std::size_t>(card)]) {
            add_by_value(split, view.pair_values[share.pair], best, -share.weight);
            combos -= share.combos;
        }
        for (CardMask on_board = board; on_board != 0; on_board &= on_board - 1) {
            const std::int32_t i = combo_of(card, std::countr_zero(on_board));
            if (i >= 0) put_back(static_cast<std::uint32_t>(i), 1);
        }
        for (CardMask other = rest & (rest - 1); other != 0; other &= other - 1) {
            const std::int32_t i = combo_of(card, std::countr_zero(other));
            if (i >= 0 && !can_flush(view.ranks, suits_[static_cast<std::size_t>(i)])) {
                put_back(static_cast<std::uint32_t>(i), 1);
            }
        }
    }
    for (std::size_t k = 0; k < view.flushing.size(); ++k) {
        const LastSeatCombo& combo = combos_[view.flushing[k]];
        const CardMask shared = combo.mask & held;
        if (shared != 0) {
            put_back(view.flushing[k], std::popcount(shared));
            continue;
        }
        add_by_value(split, view.flushing_values[k], best, combo.weight);
        ++combos;
    }
    split.combos = static_cast<std::uint64_t>(combos);
    return split;
}

}  // namespace ruvok
