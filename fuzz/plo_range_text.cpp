// PLO range notation: parsing and set operations of the result with itself.

#include <algorithm>

#include "fuzz/range_text_checks.h"

// Each '*' multiplies the hands a pattern names by up to 49: three or more
// make ranges of 10^4-10^5 combos that cost the instrumented parser tens of
// milliseconds each and would starve the search of everything else; two
// still reach every rule of the notation.
inline constexpr long MAX_WILDCARDS = 2;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (std::count(data, data + size, std::uint8_t{'*'}) > MAX_WILDCARDS) return -1;
    ruvok_fuzz::parse_and_check(data, size, 1);
    return 0;
}
