#pragma once

// Owning handles for the waist's ranges and range-equity results in tests.

#include <memory>

#include "waist/ruvok.h"

struct RangeDeleter {
    void operator()(ruvok_range* range) const noexcept { ruvok_range_destroy(range); }
};
using RangeHandle = std::unique_ptr<ruvok_range, RangeDeleter>;

struct ResultDeleter {
    void operator()(ruvok_range_equity_result* result) const noexcept { ruvok_range_equity_destroy(result); }
};
using ResultHandle = std::unique_ptr<ruvok_range_equity_result, ResultDeleter>;
