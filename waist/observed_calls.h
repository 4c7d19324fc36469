#pragma once

// The bodies behind the plain calls and their observed variants: the plain
// call passes no target and no observer, and each passes its own name for
// argument messages.

#include <cstdint>
#include <string_view>

#include "engine/equity/range_equity/range_equity.h"
#include "engine/observe/observer.h"
#include "waist/ruvok.h"

namespace ruvok::waist {

int32_t equity_call(std::string_view function, const ruvok_sim_options_t* options, int32_t num_players,
                    const uint64_t* hole_masks, int32_t game, double* out_winrate, double* out_equity,
                    double* out_std_error, int32_t players_capacity, uint64_t board_mask,
                    ruvok_equity_summary_t* out_summary, double target_std_error, Observer* observer) noexcept;

int32_t range_equity_call(std::string_view function, ruvok_range_equity_result_t* out_result, ruvok_range_t hero,
                          ruvok_range_t villain, const ruvok_sim_options_t* options, int32_t mode, uint64_t board_mask,
                          double target_std_error, Observer* observer, CacheLimit limit = CacheLimit::Refuse) noexcept;

int32_t generate_situations_call(std::string_view function, ruvok_canonical_situations_t* out_situations,
                                 int32_t board_size, int32_t version, Observer* observer) noexcept;

int32_t write_situations_call(std::string_view function, int64_t* out_total, uint64_t* out_rows,
                              int64_t row_capacity, int32_t board_size, int32_t version, Observer* observer) noexcept;

}  // namespace ruvok::waist
