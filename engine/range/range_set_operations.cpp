// Union, intersection and difference of two ranges by one sorted merge.

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/range/combo_sort.h"
#include "engine/range/range.h"

namespace ruvok {

namespace {

// Selects what combine does with combos found in one operand only and how it weighs combos found
// in both.
enum class SetOperation { Union, Intersection, Difference };

// Used as the prefix of every error message, so each message names the public function that
// failed.
std::string operation_name(SetOperation op) {
    switch (op) {
        case SetOperation::Union: return "range_union";
        case SetOperation::Intersection: return "range_intersection";
        case SetOperation::Difference: return "range_difference";
    }
    return {};
}

bool mask_less(const Combo& a, const Combo& b) noexcept { return a.mask < b.mask; }

// An operand's combos in ascending mask order. Ranges that are sorted already
// (every set-operation result, the PLO full range, PLO notation) are read in
// place, so chains of operations on big ranges copy nothing.
class SortedOperand {
public:
    // The view points into the range's own storage, so the Range must outlive this object. Only an
    // unsorted operand is copied and sorted.
    explicit SortedOperand(const Range& range) : view_(range.combos()) {
        if (std::is_sorted(view_.begin(), view_.end(), mask_less)) return;
        copy_.assign(view_.begin(), view_.end());
        sort_by_mask(copy_);
        view_ = copy_;
    }
    // Copying is deleted because view_ may point into copy_; a copy would keep pointing at the
    // source object's buffer.
    SortedOperand(const SortedOperand&) = delete;
    SortedOperand& operator=(const SortedOperand&) = delete;

    std::span<const Combo> combos() const noexcept { return view_; }

    // Runs on sorted data, so any repeated mask sits next to its twin and one adjacent_find pass
    // finds it.
    void check_distinct(SetOperation op) const {
        const auto repeat = std::adjacent_find(view_.begin(), view_.end(),
                                               [](const Combo& a, const Combo& b) { return a.mask == b.mask; });
        if (repeat != view_.end()) {
            throw std::invalid_argument(operation_name(op) + ": duplicate combo " + combo_text(repeat->mask) +
                                        " in operand");
        }
    }

private:
    std::vector<Combo> copy_;
    std::span<const Combo> view_;
};

double common_weight(SetOperation op, double left, double right) noexcept {
    switch (op) {
        // Union takes the larger weight and intersection the smaller. With a NaN operand both
        // comparisons are false and left is returned.
        case SetOperation::Union: return left < right ? right : left;
        case SetOperation::Intersection: return right < left ? right : left;
        case SetOperation::Difference: {
            // Difference never goes below zero: left 0.5 minus right 0.8 gives 0, which emit then
            // drops.
            const double rest = left - right;
            return rest > 0.0 ? rest : 0.0;
        }
    }
    return 0.0;
}

// Zero, negative and NaN weights never reach a result.
void emit(std::vector<Combo>& out, CardMask mask, double weight) {
    // Written as weight > 0.0 so that NaN fails the test as well.
    if (weight > 0.0) out.push_back({mask, weight});
}

void emit_rest(std::vector<Combo>& out, std::span<const Combo> rest) {
    for (const Combo& combo : rest) emit(out, combo.mask, combo.weight);
}

// Upper bounds on the result size: everything for a union, the smaller operand for an
// intersection, left for a difference.
std::size_t result_capacity(SetOperation op, std::size_t left, std::size_t right) noexcept {
    switch (op) {
        case SetOperation::Union: return left + right;
        case SetOperation::Intersection: return std::min(left, right);
        case SetOperation::Difference: return left;
    }
    return 0;
}

Range combine(SetOperation op, const Range& left, const Range& right) {
    if (left.game() != right.game()) {
        throw std::invalid_argument(operation_name(op) + ": left range is " + std::string(game_name(left.game())) +
                                    " but right range is " + std::string(game_name(right.game())) +
                                    "; both ranges must be the same game");
    }
    // Both operands are sorted before the duplicate check, so the check and the merge see the same
    // order.
    const SortedOperand sorted_left(left);
    const SortedOperand sorted_right(right);
    sorted_left.check_distinct(op);
    sorted_right.check_distinct(op);

    const std::span<const Combo> l = sorted_left.combos();
    const std::span<const Combo> r = sorted_right.combos();
    std::vector<Combo> out;
    out.reserve(result_capacity(op, l.size(), r.size()));
    std::size_t i = 0;
    std::size_t j = 0;
    // A single merge walk over two ascending lists. With left {A:1, B:0.5}, right {B:0.2, C:1} and
    // A < B < C, union gives A 1, B 0.5, C 1; intersection gives B 0.2; difference gives A 1, B
    // 0.3.
    while (i < l.size() && j < r.size()) {
        if (l[i].mask < r[j].mask) {
            // A combo found only in left survives in a union and a difference, keeping its own
            // weight.
            if (op != SetOperation::Intersection) emit(out, l[i].mask, l[i].weight);
            ++i;
        } else if (r[j].mask < l[i].mask) {
            // A combo found only in right survives only in a union.
            if (op == SetOperation::Union) emit(out, r[j].mask, r[j].weight);
            ++j;
        } else {
            emit(out, l[i].mask, common_weight(op, l[i].weight, r[j].weight));
            ++i;
            ++j;
        }
    }
    // Once one side runs out, the other side's tail is emitted under the same rules as in the
    // loop.
    if (op != SetOperation::Intersection) emit_rest(out, l.subspan(i));
    if (op == SetOperation::Union) emit_rest(out, r.subspan(j));
    // The constructor checks the card counts again; the output is already ascending by mask, so
    // later operations read it in place.
    return Range(std::move(out), left.game());
}

}  // namespace

Range range_union(const Range& left, const Range& right) { return combine(SetOperation::Union, left, right); }

Range range_intersection(const Range& left, const Range& right) {
    return combine(SetOperation::Intersection, left, right);
}

Range range_difference(const Range& left, const Range& right) { return combine(SetOperation::Difference, left, right); }

}  // namespace ruvok
