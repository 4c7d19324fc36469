#pragma once

// The object behind a ruvok_range_equity_result_t, shared by the waist
// families that make range-equity results.

#include "engine/equity/range_equity/range_equity.h"
#include "waist/ruvok.h"

struct ruvok_range_equity_result {
    ruvok::RangeEquityResult result;
};
