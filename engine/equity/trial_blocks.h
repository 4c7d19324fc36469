#pragma once

// Sampled trials in blocks: a block's boards are all drawn first and then
// judged in order, so that the table look-ups of its boards overlap instead
// of each waiting behind the next board's draws. The looks at the stop flag
// fall on the same trials as in a loop of one trial at a time.

#include <cstdint>

#include "engine/observe/observer.h"

namespace ruvok {

inline constexpr std::uint64_t TRIAL_BLOCK = 16;
static_assert(STOP_CHECK_STEPS % TRIAL_BLOCK == 0, "a look at the stop flag must start a block");

// Calls block(count) for blocks of count <= TRIAL_BLOCK trials, the short
// one first, looking at the stop flag whenever the trials left are a
// multiple of STOP_CHECK_STEPS; returns the trials run.
template <class Block>
std::uint64_t run_blocks_counting_down(std::uint64_t trials, const Observer* observer, Block&& block) {
    std::uint64_t left = trials;
    while (left > 0) {
        if (left % STOP_CHECK_STEPS == 0 && stop_requested(observer)) break;
        const std::uint64_t count = left % TRIAL_BLOCK != 0 ? left % TRIAL_BLOCK : TRIAL_BLOCK;
        block(count);
        left -= count;
    }
    return trials - left;
}

// The same with the short block last, looking at the stop flag whenever the
// trials run are a multiple of STOP_CHECK_STEPS.
template <class Block>
std::uint64_t run_blocks_counting_up(std::uint64_t trials, const Observer* observer, Block&& block) {
    std::uint64_t done = 0;
    while (done < trials) {
        if (done % STOP_CHECK_STEPS == 0 && stop_requested(observer)) break;
        const std::uint64_t count = trials - done < TRIAL_BLOCK ? trials - done : TRIAL_BLOCK;
        block(count);
        done += count;
    }
    return done;
}

}  // namespace ruvok
