#include "engine/equity/multiway_ranges/deal_walker.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace ruvok {

DealWalker::DealWalker(const MultiwayQuestion& question) : game_(question.game), order_(question.seat_count()) {
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    std::stable_sort(order_.begin(), order_.end(),
                     [&](std::size_t a, std::size_t b) { return question.seats[a].size() < question.seats[b].size(); });
    std::unordered_map<CardMask, std::uint32_t> row_of;
    for (const std::size_t seat : order_) {
        const ComboList& list = question.seats[seat];
        std::vector<SeatCombo> combos;
        combos.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto [found, added] = row_of.try_emplace(list.masks[i], static_cast<std::uint32_t>(rows_.size()));
            if (added) rows_.push_back(list.masks[i]);
            combos.push_back({list.masks[i], found->second, list.weights[i]});
        }
        seats_.push_back(std::move(combos));
    }
    if (game_ == GameType::Plo) {
        plo_rows_.reserve(rows_.size());
        for (const CardMask row : rows_) plo_rows_.emplace_back(row);
    } else {
        holdem_rows_.reserve(rows_.size());
        for (const CardMask row : rows_) holdem_rows_.emplace_back(row);
    }
}

void DealWalker::evaluate(CardMask board, PackedHandValue* values) const noexcept {
    if (game_ == GameType::Plo) {
        const PloBoard prepared(board);
        for (std::size_t row = 0; row < rows_.size(); ++row)
            values[row] = (rows_[row] & board) != 0 ? 0 : prepared.best_value(plo_rows_[row]);
        return;
    }
    const PartialHand hand(board);
    for (std::size_t row = 0; row < rows_.size(); ++row)
        values[row] = (rows_[row] & board) != 0 ? 0 : (hand + holdem_rows_[row]).value();
}

void DealWalker::play(CardMask board, std::uint32_t members, std::vector<PackedHandValue>& values,
                      MultiwayTally& tally) const noexcept {
    evaluate(board, values.data());
    walk({values.data(), tally, members}, 0, board, static_cast<double>(members), 0, 0);
}

void DealWalker::walk(const Walk& board, std::size_t depth, CardMask used, double weight, PackedHandValue best,
                      WinnerMask winners) const noexcept {
    const bool last = depth + 1 == seats_.size();
    const WinnerMask seat = WinnerMask{1} << depth;
    for (const SeatCombo& combo : seats_[depth]) {
        if ((combo.mask & used) != 0) continue;
        const PackedHandValue value = board.values[combo.row];
        const PackedHandValue next_best = std::max(value, best);
        const WinnerMask next_winners = value > best ? seat : (value == best ? winners | seat : winners);
        const double next_weight = weight * combo.weight;
        if (last) {
            board.tally.count(next_winners, next_weight);
            board.tally.deals += board.members;
        } else {
            walk(board, depth + 1, used | combo.mask, next_weight, next_best, next_winners);
        }
    }
}

}  // namespace ruvok
