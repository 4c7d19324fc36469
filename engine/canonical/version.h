#pragma once

#include <cstdint>

namespace ruvok {

// Canonicalization versions: the keys of artefacts built per canonical
// situation depend on which form made them.
enum class CanonicalizationVersion : std::int32_t {
    legacy = 1,  // no longer reproducible, refused
    strict = 2,
};

// Accepts the strict version; throws invalid_argument for the legacy one and
// for any version this build does not know.
void check_canonicalization_version(std::int32_t version);

}  // namespace ruvok
