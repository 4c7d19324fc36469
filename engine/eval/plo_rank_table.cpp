#include "engine/eval/plo_rank_table.h"

#include <cstddef>
#include <vector>

#include "engine/eval/rank_keys.h"

namespace ruvok {
namespace {

// Ordinals by value, from the value's top sixteen bits: values that share
// them differ only in the last two nibbles, so few lie between.
class OrdinalOfValue {
public:
    explicit OrdinalOfValue(const RankValueTable& values) : values_(values), first_(std::size_t{1} << 16) {
        std::uint16_t ordinal = 0;
        for (std::size_t top = 0; top < first_.size(); ++top) {
            while (ordinal < RankValueTable::DISTINCT_VALUES && (values.value_of(ordinal) >> 8) < top) ++ordinal;
            first_[top] = ordinal;
        }
    }

    // value must be one of the table's values.
    std::uint16_t operator()(PackedHandValue value) const noexcept {
        std::uint16_t ordinal = first_[value >> 8];
        while (values_.value_of(ordinal) != value) ++ordinal;
        return ordinal;
    }

private:
    const RankValueTable& values_;
    std::vector<std::uint16_t> first_;  // the first ordinal of each top
};

}  // namespace

PloRankTable::PloRankTable(const RankValueTable& values) {
    const OrdinalOfValue ordinal_of(values);
    for (int a = 0; a < 13; ++a)
        for (int b = a; b < 13; ++b)
            for (int c = b; c < 13; ++c)
                for (int d = 0; d < 13; ++d)
                    for (int e = d; e < 13; ++e) {
                        std::array<int, 13> counts{};
                        for (const int rank : {a, b, c, d, e}) ++counts[static_cast<std::size_t>(rank)];
                        RankKey key = 0;
                        bool possible = true;
                        for (std::size_t r = 0; r < counts.size(); ++r) {
                            possible = possible && counts[r] <= 4;
                            key += static_cast<RankKey>(counts[r]) * RANK_KEYS[r];
                        }
                        const int index =
                            RANK_PAIR_CLASSES * rank_triple_class[static_cast<std::size_t>(169 * a + 13 * b + c)] +
                            rank_pair_class[static_cast<std::size_t>(13 * d + e)];
                        ordinals_[static_cast<std::size_t>(index)] = possible ? ordinal_of(values[key]) : 0;
                    }
}

}  // namespace ruvok
