/*
 * Plays each board of a multiway range question by walking every tuple of combos of all seats but
 * the widest. The widest seat's combos are then split by whether they beat, tie or lose to the
 * tuple's best value. The constructor orders the seats, gives each distinct mask of the walked
 * seats one row, evaluated once a board, and picks how the last seat is met. play evaluates the
 * rows, groups the values of seats that share no card with any other seat, prepares the last seat,
 * then recurses through walk down to meet_last_seat, which adds weighted counts to the tally.
 */
#include "engine/equity/multiway_ranges/deal_walker.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace ruvok {
namespace {

// A Hold'em last seat this wide is met by rank pairs after fewer tuples a
// board than this, and sorted a board after as many or more; a narrower one,
// or a PLO one, is read through for each tuple.
inline constexpr std::size_t SORTED_LAST_SEAT = 64;
inline constexpr double SORTED_TUPLES = 16;

}  // namespace

// The stable sort keeps seats of equal size in question order. Putting the widest seat last, where
// it is met by sums, makes the walked tuples the fewest possible.
DealWalker::DealWalker(const MultiwayQuestion& question) : game_(question.game), order_(question.seat_count()) {
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    std::stable_sort(order_.begin(), order_.end(),
                     [&](std::size_t a, std::size_t b) { return question.seats[a].size() < question.seats[b].size(); });
    // Rows are shared across seats, so a mask in two ranges is evaluated once. The last seat takes
    // rows only when it is not met by rank pairs.
    std::unordered_map<CardMask, std::uint32_t> row_of;
    auto seat_combos = [&](const ComboList& list, bool rows) {
        std::vector<SeatCombo> combos;
        combos.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::uint32_t row = 0;
            if (rows) {
                const auto [found, added] = row_of.try_emplace(list.masks[i], static_cast<std::uint32_t>(rows_.size()));
                if (added) rows_.push_back(list.masks[i]);
                row = found->second;
            }
            combos.push_back({list.masks[i], row, list.weights[i]});
        }
        return combos;
    };
    // Kept in double, so the product of several wide ranges cannot overflow.
    double tuples = 1.0;
    for (std::size_t i = 0; i + 1 < order_.size(); ++i) {
        seats_.push_back(seat_combos(question.seats[order_[i]], true));
        tuples *= static_cast<double>(seats_.back().size());
    }
    const ComboList& widest = question.seats[order_.back()];
    const bool holdem = game_ == GameType::Holdem;
    const bool wide = holdem && widest.size() >= SORTED_LAST_SEAT;
    // For example, a 200-combo Hold'em last seat behind seats of 3 and 4 combos gives 12 tuples,
    // below 16, so it is met by pairs. With 5 and 4 combos it gives 20 tuples and the last seat is
    // sorted instead.
    const bool by_pairs = wide && tuples < SORTED_TUPLES;
    std::vector<LastSeatCombo> last;
    for (const SeatCombo& combo : seat_combos(widest, !by_pairs)) last.push_back({combo.mask, combo.row, combo.weight});
    if (by_pairs) last_classes_ = std::make_unique<LastSeatClasses>(last);
    last_ = std::make_unique<LastSeatSums>(std::move(last), wide && !by_pairs);
    std::vector<CardMask> cards(order_.size(), 0);
    for (std::size_t i = 0; i < order_.size(); ++i) {
        for (const CardMask mask : question.seats[order_[i]].masks) cards[i] |= mask;
    }
    // A walked seat is apart when none of its combos shares a card with any other seat's combos,
    // the last seat included. Its combos then never block another seat, so walk takes them grouped
    // by value and leaves used unchanged.
    for (std::size_t i = 0; i < seats_.size(); ++i) {
        CardMask others = 0;
        for (std::size_t j = 0; j < cards.size(); ++j) others |= j == i ? 0 : cards[j];
        apart_.push_back((cards[i] & others) == 0 ? 1 : 0);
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
    scratch.classes.flushing.reserve(last_->combos().size());
    scratch.classes.flushing_values.reserve(last_->combos().size());
    scratch.groups.resize(seats_.size());
    // Only apart seats ever fill their groups, so only they reserve room.
    for (std::size_t i = 0; i < seats_.size(); ++i) scratch.groups[i].reserve(apart_[i] != 0 ? seats_[i].size() : 0);
    return scratch;
}

void DealWalker::evaluate(CardMask board, PackedHandValue* values) const noexcept {
    if (game_ == GameType::Holdem) {
        holdem_rows_->evaluate(board, values);
        return;
    }
    // A PLO row that clashes with the board gets value 0, below every real value.
    const PloBoard prepared(board);
    for (std::size_t row = 0; row < rows_.size(); ++row)
        values[row] = (rows_[row] & board) != 0 ? 0 : prepared.best_value(plo_rows_[row]);
}

// Merges equal values among an apart seat's live combos, summing weights and counting combos.
// Values 7, 7, 9 with weights 0.5, 0.5, 1 become (7, 1.0, 2) and (9, 1, 1). Combos on the board
// are dropped here because walk never tests apart seats against used.
void DealWalker::group_values(CardMask board, WalkScratch& scratch) const noexcept {
    for (std::size_t depth = 0; depth < seats_.size(); ++depth) {
        if (apart_[depth] == 0) continue;
        std::vector<ValueGroup>& groups = scratch.groups[depth];
        groups.clear();
        for (const SeatCombo& combo : seats_[depth]) {
            if ((combo.mask & board) == 0) groups.push_back({scratch.values[combo.row], combo.weight, 1});
        }
        std::sort(groups.begin(), groups.end(),
                  [](const ValueGroup& a, const ValueGroup& b) { return a.value < b.value; });
        std::size_t kept = 0;
        for (std::size_t i = 0; i < groups.size(); ++i) {
            if (kept > 0 && groups[kept - 1].value == groups[i].value) {
                groups[kept - 1].weight += groups[i].weight;
                ++groups[kept - 1].combos;
            } else {
                groups[kept++] = groups[i];
            }
        }
        groups.resize(kept);
    }
}

void DealWalker::play(CardMask board, std::uint32_t members, WalkScratch& scratch,
                      MultiwayTally& tally) const noexcept {
    evaluate(board, scratch.values.data());
    group_values(board, scratch);
    if (last_classes_) last_classes_->prepare(board, scratch.classes);
    if (last_->sorted()) last_->sort_board(scratch.values.data(), board, scratch.sorted);
    // The walk starts with the board as used, so walked combos that touch it are skipped. Weight
    // and deals start at members, counting the board once for each member of its class.
    walk({board, scratch, tally}, 0, {board, static_cast<double>(members), members, 0, 0});
}

void DealWalker::walk(const Walk& board, std::size_t depth, const Tuple& tuple) const noexcept {
    if (depth == seats_.size()) {
        meet_last_seat(board, tuple);
        return;
    }
    // Winner bits index depth, the seat's place in order_, not its place in the question.
    const WinnerMask seat = WinnerMask{1} << depth;
    auto next = [&](PackedHandValue value, CardMask cards, double weight, std::uint64_t combos) {
        // A higher value takes the pot alone, an equal one joins the winners, and a lower one
        // leaves them as they are.
        const WinnerMask winners =
            value > tuple.best ? seat : (value == tuple.best ? tuple.winners | seat : tuple.winners);
        walk(board, depth + 1,
             {tuple.used | cards, tuple.weight * weight, tuple.deals * combos, std::max(value, tuple.best), winners});
    };
    if (apart_[depth] != 0) {
        for (const ValueGroup& group : board.scratch.groups[depth]) next(group.value, 0, group.weight, group.combos);
        return;
    }
    for (const SeatCombo& combo : seats_[depth]) {
        if ((combo.mask & tuple.used) != 0) continue;
        next(board.scratch.values[combo.row], combo.mask, combo.weight, 1);
    }
}

void DealWalker::meet_last_seat(const Walk& board, const Tuple& tuple) const noexcept {
    const CardMask used = tuple.used;
    const double weight = tuple.weight;
    const PackedHandValue best = tuple.best;
    const WinnerMask winners = tuple.winners;
    const PackedHandValue* values = board.scratch.values.data();
    // The split sees only the hole cards the tuple holds; the board is passed to it separately.
    const CardMask held = used & ~board.board;
    const LastSeatSplit split = last_classes_     ? last_classes_->split(board.scratch.classes, board.board, held, best)
                                : last_->sorted() ? last_->split(values, board.scratch.sorted, board.board, held, best)
                                                  : last_->split(values, used, best);
    // Weight below keeps the tuple's winners, level weight adds the last seat to them, and weight
    // above gives it the pot alone, each scaled by the tuple's weight.
    const WinnerMask seat = WinnerMask{1} << seats_.size();
    if (split.below != 0.0) board.tally.count(winners, weight * split.below);
    if (split.level != 0.0) board.tally.count(winners | seat, weight * split.level);
    if (split.above != 0.0) board.tally.count(seat, weight * split.above);
    board.tally.deals += tuple.deals * split.combos;
}

}  // namespace ruvok
