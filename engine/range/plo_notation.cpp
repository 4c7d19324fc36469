#include "engine/range/plo_notation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unordered_map>

#include "engine/range/plo_body.h"
#include "engine/range/plo_hands.h"
#include "engine/range/plo_items.h"
#include "engine/range/plo_messages.h"
#include "engine/range/quoted_text.h"

namespace ruvok {
namespace {

// Which item first gave each hand (0 = none yet). The owners of the first
// SPARSE_LIMIT hands sit in a hash map, since allocating and clearing a dense
// table over all hands (about 1 MB) would cost more than parsing a short
// text; beyond that they move to the dense table, indexed by plo_hand_index,
// a perfect hash of the masks whose index order is ascending mask order.
// Small results also keep their masks aside, since sorting a few is cheaper
// than walking all hands.
class ComboMerge {
public:
    explicit ComboMerge(const std::vector<PloItem>& items) : items_(items) {}

    void add(CardMask mask, int index, std::uint32_t item) {
        std::uint32_t& owner = owner_of(index);
        if (owner == 0) {
            owner = item + 1;
            if (++count_ <= SMALL_RESULT) small_.push_back(mask);
        } else if (items_[owner - 1].weight != items_[item].weight) {
            fail_conflict(mask, items_[owner - 1], items_[item]);
        }
    }

    std::vector<Combo> result() {
        std::vector<Combo> combos;
        combos.reserve(count_);
        if (count_ <= SMALL_RESULT) {
            std::sort(small_.begin(), small_.end());
            for (const CardMask mask : small_) {
                combos.push_back({mask, items_[owner_at(plo_hand_index(mask)) - 1].weight});
            }
        } else {
            for_each_matching_hand(PloPattern{}, [&](int index, CardMask mask) {
                if (const std::uint32_t owner = owner_at(index); owner != 0) {
                    combos.push_back({mask, items_[owner - 1].weight});
                }
            });
        }
        return combos;
    }

private:
    static constexpr std::size_t SMALL_RESULT = 4096;
    static constexpr std::size_t SPARSE_LIMIT = 256;

    std::uint32_t& owner_of(int index) {
        if (dense_owner_.empty()) {
            if (sparse_owner_.size() < SPARSE_LIMIT || sparse_owner_.contains(index)) return sparse_owner_[index];
            dense_owner_.assign(PLO_HAND_COUNT, 0);
            for (const auto& [known, owner] : sparse_owner_) dense_owner_[static_cast<std::size_t>(known)] = owner;
        }
        return dense_owner_[static_cast<std::size_t>(index)];
    }

    std::uint32_t owner_at(int index) const {
        if (dense_owner_.empty()) {
            const auto known = sparse_owner_.find(index);
            return known == sparse_owner_.end() ? 0 : known->second;
        }
        return dense_owner_[static_cast<std::size_t>(index)];
    }

    [[noreturn]] static void fail_conflict(CardMask mask, const PloItem& earlier, const PloItem& later) {
        throw_plo_error(join({"conflicting weights for combo ", combo_text(mask), ": item \"", excerpt(earlier.text),
                              "\" gives weight ", format_weight(earlier.weight), " but item \"", excerpt(later.text),
                              "\" gives weight ", format_weight(later.weight),
                              " (equal weights merge silently; conflicting ones are an error)"}));
    }

    const std::vector<PloItem>& items_;
    std::unordered_map<int, std::uint32_t> sparse_owner_;
    std::vector<std::uint32_t> dense_owner_;
    std::vector<CardMask> small_;
    std::size_t count_ = 0;
};

// A pattern already merged at some weight holds no news at that weight: all
// its hands are in the table with it. Skipping such repeats keeps long texts
// that say the same thing many times fast.
using MergedPattern = std::tuple<std::array<std::uint8_t, 4>, SuitShape, double>;

PloBody read_item_body(const PloItem& item) {
    try {
        return read_plo_body(item.body);
    } catch (const std::invalid_argument& e) {
        throw_item_error(item.text, e.what());
    }
}

}  // namespace

std::vector<Combo> parse_plo_range(std::string_view text) {
    const std::vector<PloItem> items = read_plo_items(text);
    ComboMerge merge(items);
    std::set<MergedPattern> merged;
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const PloBody body = read_item_body(items[i]);
        if (body.exact) {
            merge.add(body.mask, plo_hand_index(body.mask), i);
            continue;
        }
        for (const PloPattern& pattern : body.patterns()) {
            if (!merged.emplace(pattern.ranks, pattern.shape, items[i].weight).second) continue;
            for_each_matching_hand(pattern, [&](int index, CardMask mask) { merge.add(mask, index, i); });
        }
    }
    return merge.result();
}

}  // namespace ruvok
