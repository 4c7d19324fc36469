#include "engine/equity/multiway_ranges/deal_walker.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace ruvok {
namespace {

// The last seat is sorted a board when it is this wide and the other seats
// make this many tuples: below either, reading it through costs less.
inline constexpr std::size_t SORTED_LAST_SEAT = 64;
inline constexpr double SORTED_TUPLES = 16;

}  // namespace

DealWalker::DealWalker(const MultiwayQuestion& question) : game_(question.game), order_(question.seat_count()) {
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    std::stable_sort(order_.begin(), order_.end(),
                     [&](std::size_t a, std::size_t b) { return question.seats[a].size() < question.seats[b].size(); });
    std::unordered_map<CardMask, std::uint32_t> row_of;
    double tuples = 1.0;
    for (const std::size_t seat : order_) {
        const ComboList& list = question.seats[seat];
        std::vector<SeatCombo> combos;
        combos.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto [found, added] = row_of.try_emplace(list.masks[i], static_cast<std::uint32_t>(rows_.size()));
            if (added) rows_.push_back(list.masks[i]);
            combos.push_back({list.masks[i], found->second, list.weights[i]});
        }
        if (seats_.size() + 1 < order_.size()) {
            tuples *= static_cast<double>(combos.size());
            seats_.push_back(std::move(combos));
            continue;
        }
        std::vector<LastSeatCombo> last;
        for (const SeatCombo& combo : combos) last.push_back({combo.mask, combo.row, combo.weight});
        const bool sorted = game_ == GameType::Holdem && last.size() >= SORTED_LAST_SEAT && tuples >= SORTED_TUPLES;
        last_ = std::make_unique<LastSeatSums>(std::move(last), sorted);
    }
    if (game_ == GameType::Plo) {
        plo_rows_.reserve(rows_.size());
        for (const CardMask row : rows_) plo_rows_.emplace_back(row);
    } else {
        holdem_rows_ = std::make_unique<HoldemRowValues>(rows_);
    }
}

WalkScratch DealWalker::scratch() const {
    WalkScratch scratch;
    scratch.values.resize(rows_.size());
    scratch.sorted.keys.reserve(last_->combos().size());
    scratch.sorted.values.reserve(last_->combos().size());
    scratch.sorted.running.reserve(last_->combos().size() + 1);
    return scratch;
}

void DealWalker::evaluate(CardMask board, PackedHandValue* values) const noexcept {
    if (game_ == GameType::Holdem) {
        holdem_rows_->evaluate(board, values);
        return;
    }
    const PloBoard prepared(board);
    for (std::size_t row = 0; row < rows_.size(); ++row)
        values[row] = (rows_[row] & board) != 0 ? 0 : prepared.best_value(plo_rows_[row]);
}

void DealWalker::play(CardMask board, std::uint32_t members, WalkScratch& scratch,
                      MultiwayTally& tally) const noexcept {
    evaluate(board, scratch.values.data());
    if (last_->sorted()) last_->sort_board(scratch.values.data(), board, scratch.sorted);
    walk({board, scratch, tally, members}, 0, board, static_cast<double>(members), 0, 0);
}

void DealWalker::walk(const Walk& board, std::size_t depth, CardMask used, double weight, PackedHandValue best,
                      WinnerMask winners) const noexcept {
    if (depth == seats_.size()) {
        meet_last_seat(board, used, weight, best, winners);
        return;
    }
    const WinnerMask seat = WinnerMask{1} << depth;
    for (const SeatCombo& combo : seats_[depth]) {
        if ((combo.mask & used) != 0) continue;
        const PackedHandValue value = board.scratch.values[combo.row];
        const WinnerMask next_winners = value > best ? seat : (value == best ? winners | seat : winners);
        walk(board, depth + 1, used | combo.mask, weight * combo.weight, std::max(value, best), next_winners);
    }
}

void DealWalker::meet_last_seat(const Walk& board, CardMask used, double weight, PackedHandValue best,
                                WinnerMask winners) const noexcept {
    const PackedHandValue* values = board.scratch.values.data();
    const LastSeatSplit split = last_->sorted()
                                    ? last_->split(values, board.scratch.sorted, board.board, used & ~board.board, best)
                                    : last_->split(values, used, best);
    const WinnerMask seat = WinnerMask{1} << seats_.size();
    if (split.below != 0.0) board.tally.count(winners, weight * split.below);
    if (split.level != 0.0) board.tally.count(winners | seat, weight * split.level);
    if (split.above != 0.0) board.tally.count(seat, weight * split.above);
    board.tally.deals += board.members * split.combos;
}

}  // namespace ruvok
