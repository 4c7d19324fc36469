#include "engine/eval/plo_rank_table.h"

#include "engine/eval/rank_keys.h"

namespace ruvok {

PloRankTable::PloRankTable(const RankValueTable& values) {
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
                        const int index = rank_triple_row[static_cast<std::size_t>(169 * a + 13 * b + c)] +
                                          rank_pair_class[static_cast<std::size_t>(13 * d + e)];
                        ordinals_[static_cast<std::size_t>(index)] = possible ? values.ordinal(key) : 0;
                    }
}

}  // namespace ruvok
