#pragma once

// Every hand of k cards in lexicographic order of their ids, for tests that
// check something on all of them (or, in the sanitizer build, on a sample).

#include <cstdint>

#include "engine/cards/card.h"
#include "engine/cards/mask.h"

namespace ruvok::test {

// Calls visit(mask) for every k-card hand whose position in that order is a
// multiple of stride; returns how many.
template <class Visit>
std::uint64_t for_each_hand(int k, Visit&& visit, std::uint64_t stride = 1) {
    std::uint64_t position = 0, visited = 0;
    const auto go = [&](auto&& self, int from, int left, CardMask mask) -> void {
        if (left == 0) {
            if (position++ % stride == 0) {
                ++visited;
                visit(mask);
            }
            return;
        }
        for (int id = from; id <= CARD_COUNT - left; ++id) self(self, id + 1, left - 1, mask | CardMask{1} << id);
    };
    go(go, 0, k, 0);
    return visited;
}

}  // namespace ruvok::test
