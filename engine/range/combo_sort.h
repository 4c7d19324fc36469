#pragma once

#include <vector>

#include "engine/range/range.h"

namespace ruvok {

// Sorts combos by ascending mask value; combos with equal masks keep their order.
void sort_by_mask(std::vector<Combo>& combos);

}  // namespace ruvok
