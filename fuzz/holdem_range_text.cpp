// Hold'em range notation: parsing, set operations of the result with
// itself, and try_parse_range agreeing with parsing.

#include "fuzz/range_text_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ruvok_fuzz;
    const RangeHandle parsed = parse_and_check(data, size, 0);

    const std::string text(reinterpret_cast<const char*>(data), size);
    ruvok_range_t raw = poisoned_range();
    check_ok(ruvok_try_parse_range(&raw, text.c_str()), "try_parse_range never fails");
    const RangeHandle tried(raw);
    check((raw != nullptr) == (parsed != nullptr), "try_parse_range succeeds exactly when parsing does");
    if (parsed != nullptr) check(combos_of(raw) == combos_of(parsed.get()), "try_parse_range gives the same combos");
    return 0;
}
