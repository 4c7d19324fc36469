/*
 * Fails the test on each of the six MatchupTotals fields whose value differs exactly between got
 * and want, reporting every mismatching field, not just the first.
 */
#pragma once

// Matchup totals compared bit for bit.

#include <gtest/gtest.h>

#include "engine/equity/matchups/matchups.h"

namespace matchup_reference {

inline void expect_same(const ruvok::MatchupTotals& got, const ruvok::MatchupTotals& want) {
    EXPECT_EQ(got.hero_sum, want.hero_sum);
    EXPECT_EQ(got.hero_weight, want.hero_weight);
    EXPECT_EQ(got.villain_sum, want.villain_sum);
    EXPECT_EQ(got.villain_weight, want.villain_weight);
    EXPECT_EQ(got.equity_sum, want.equity_sum);
    EXPECT_EQ(got.weight_sum, want.weight_sum);
}

}  // namespace matchup_reference
