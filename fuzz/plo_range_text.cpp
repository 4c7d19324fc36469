// PLO range notation: parsing and set operations of the result with itself.

#include "fuzz/range_text_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ruvok_fuzz::parse_and_check(data, size, 1);
    return 0;
}
