/*
 * Accepts only the strict canonicalization code and throws invalid_argument for every other code,
 * with one message for legacy and another for codes this build does not know.
 */
#include "engine/canonical/version.h"

#include <stdexcept>
#include <string>

namespace ruvok {

void check_canonicalization_version(std::int32_t version) {
    if (version == static_cast<std::int32_t>(CanonicalizationVersion::strict)) return;
    // Legacy gets its own message, which tells the caller to rebuild with the strict form instead
    // of just reporting an unknown code.
    if (version == static_cast<std::int32_t>(CanonicalizationVersion::legacy)) {
        throw std::invalid_argument(
            "canonicalization version 1 (legacy) was removed: this build cannot reproduce its keys, so every "
            "lookup against a legacy-keyed artefact would miss. Rebuild the artefact with the strict (canon=2) "
            "form, or read it with a build from before the removal.");
    }
    // The version is printed as an unsigned 32-bit number, so -1 reads 4294967295.
    throw std::invalid_argument("unknown canonicalization version " +
                                std::to_string(static_cast<std::uint32_t>(version)) +
                                " (this build understands 2=strict)");
}

}  // namespace ruvok
