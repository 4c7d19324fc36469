// The one place where a range text is routed to its game's notation.

#include <stdexcept>

#include "engine/range/holdem_notation.h"
#include "engine/range/range.h"

namespace ruvok {

Range Range::from_string(std::string_view text, GameType game) {
    if (game == GameType::Plo) {
        // PLO dispatch point: becomes Range(parse_plo_range(text), GameType::Plo)
        // when the PLO notation lands.
        throw std::runtime_error("Range::from_string: PLO notation is not available in this build");
    }
    return Range(parse_holdem_range(text), GameType::Holdem);
}

}  // namespace ruvok
