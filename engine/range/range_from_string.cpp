// The one place where a range text is routed to its game's notation.

#include "engine/range/holdem_notation.h"
#include "engine/range/plo_notation.h"
#include "engine/range/range.h"

namespace ruvok {

Range Range::from_string(std::string_view text, GameType game) {
    if (game == GameType::Plo) return Range(parse_plo_range(text), GameType::Plo);
    return Range(parse_holdem_range(text), GameType::Holdem);
}

Range Range::from_string_strict(std::string_view text, GameType game) {
    if (game == GameType::Plo) return Range(parse_plo_range(text), GameType::Plo);
    return Range(parse_holdem_range_strict(text), GameType::Holdem);
}

}  // namespace ruvok
