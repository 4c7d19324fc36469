// The evaluation tables built while the program loads, in this order because
// the PLO table reads the other. They are read-only after that and shared by
// all threads; no other static initializer may evaluate hands.

#include "engine/eval/plo_rank_table.h"
#include "engine/eval/rank_value_table.h"

namespace ruvok {

const RankValueTable rank_value_table;
const PloRankTable plo_rank_table(rank_value_table);

}  // namespace ruvok
