#pragma once

// Card masks written as card texts, for tests and benchmarks.

#include <string>

#include "engine/cards/card.h"
#include "engine/cards/mask.h"

// "AsKs" -> the mask of As and Ks; "" -> 0.
inline ruvok::CardMask mask_of(const std::string& text) {
    ruvok::CardMask mask = 0;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        mask |= ruvok::CardMask{1} << ruvok::card_from_string(text.substr(i, 2));
    }
    return mask;
}
