#pragma once

// The object behind a ruvok_range_t, shared by the waist families that read ranges.

#include "engine/range/range.h"
#include "waist/ruvok.h"

struct ruvok_range {
    ruvok::Range range;
};
