#include "engine/range/plo_notation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>

#include "engine/range/plo_body.h"
#include "engine/range/plo_hands.h"
#include "engine/range/plo_items.h"
#include "engine/range/plo_messages.h"
#include "engine/range/quoted_text.h"

namespace ruvok {
namespace {

// Which item first gave each hand, indexed by plo_hand_index (0 = none yet).
// A dense table over all hands is a perfect hash of the masks, and walking
// it in index order yields ascending mask order. Small results also keep
// their masks aside, since sorting a few is cheaper than walking all hands.
class ComboMerge {
public:
    explicit ComboMerge(const std::vector<PloItem>& items) : items_(items), owner_(PLO_HAND_COUNT, 0) {}

    void add(CardMask mask, int index, std::uint32_t item) {
        std::uint32_t& owner = owner_[static_cast<std::size_t>(index)];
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
        const auto emit = [&](int index, CardMask mask) {
            if (const std::uint32_t owner = owner_[static_cast<std::size_t>(index)]; owner != 0) {
                combos.push_back({mask, items_[owner - 1].weight});
            }
        };
        if (count_ <= SMALL_RESULT) {
            std::sort(small_.begin(), small_.end());
            for (const CardMask mask : small_) emit(plo_hand_index(mask), mask);
        } else {
            for_each_matching_hand(PloPattern{}, emit);
        }
        return combos;
    }

private:
    static constexpr std::size_t SMALL_RESULT = 4096;

    [[noreturn]] static void fail_conflict(CardMask mask, const PloItem& earlier, const PloItem& later) {
        throw_plo_error(join({"conflicting weights for combo ", combo_text(mask), ": item \"", excerpt(earlier.text),
                              "\" gives weight ", format_weight(earlier.weight), " but item \"", excerpt(later.text),
                              "\" gives weight ", format_weight(later.weight),
                              " (equal weights merge silently; conflicting ones are an error)"}));
    }

    const std::vector<PloItem>& items_;
    std::vector<std::uint32_t> owner_;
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
