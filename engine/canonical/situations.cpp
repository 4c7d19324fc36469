/*
 * Lists every canonical situation by planning the strict boards and their output offsets with
 * plan_canonical_situations, then filling a caller's span or a new vector unit by unit. Each
 * public entry calls checked_plan first, so board size and version are checked before any board is
 * planned or any output is allocated. write_plan hands units out through one shared atomic
 * counter. Each board's first output index comes from the plan, so workers write disjoint ranges
 * and the order does not depend on scheduling. Progress and stop requests go through the observer,
 * and naming_cancellation wraps each run with the caller's name.
 */
#include "engine/canonical/situations.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>

#include "engine/canonical/situation_plan.h"
#include "engine/canonical/version.h"
#include "engine/observe/observer.h"
#include "engine/workers/thread_counts.h"

namespace ruvok {
namespace {

unsigned default_hardware_threads() noexcept { return static_cast<unsigned>(hardware_threads()); }

SituationPlan checked_plan(int board_size, std::int32_t version) {
    // The plan itself takes 1 to 5 cards, but only flop, turn and river boards are listed here.
    // The size is checked before the version, so a call with both wrong reports the size.
    if (board_size < 3 || board_size > 5)
        throw std::invalid_argument(
            "generate_canonical_situations: board_size must be 3 (flop), 4 (turn), or 5 (river)");
    check_canonicalization_version(version);
    return plan_canonical_situations(board_size);
}

// Situations of the unit's boards.
std::uint64_t unit_situations(const SituationPlan& plan, const SituationUnit& unit) noexcept {
    // A unit's situations end where the next board's begin, or at total after the last board. With
    // first_situation 0, 10, 25 and total 40, unit {1, 3} gives 40 - 10 = 30.
    const std::uint64_t end =
        unit.end_board < plan.boards.size() ? plan.boards[unit.end_board].first_situation : plan.total;
    return end - plan.boards[unit.first_board].first_situation;
}

// Writes the situations of one work unit to their places in out; a requested
// stop ends it between boards.
void write_unit(const SituationPlan& plan, const SituationUnit& unit, CanonicalSituation* out,
                const Observer* observer) noexcept {
    for (std::size_t b = unit.first_board; b < unit.end_board; ++b) {
        // A stop is seen only between boards, so a board that has started is always written
        // completely.
        if (stop_requested(observer)) return;
        const PlannedBoard& planned = plan.boards[b];
        // Heroes come in ascending mask order and fill consecutive slots from the board's first
        // index. This gives the hero order within a board.
        CanonicalSituation* next = out + planned.first_situation;
        for_each_strict_hero(planned.board, [&](CardMask hero) { *next++ = {hero, planned.board.board}; });
    }
}

// Every unit of the plan written to out. Workers claim units in ascending
// order; each unit's place in out is fixed by the plan, so the result does not
// depend on which worker wrote it. Progress counts situations, a unit at a
// time; a requested stop leaves the remaining units and throws StopRequested
// once every worker is joined.
void write_plan(const SituationPlan& plan, CanonicalSituation* out, unsigned hardware_threads,
                const ThreadLauncher& launch, Observer* observer) {
    start_progress(observer, plan.total);
    // Relaxed order is enough here: each fetch_add hands a distinct unit index to exactly one
    // worker. Once every unit is taken, the counter may run past units.size(); the loop test
    // ignores those values.
    std::atomic<std::size_t> next_unit{0};
    // The worker index argument is not used; every worker runs the same claiming loop.
    const auto work = [&](int) noexcept {
        for (std::size_t u = next_unit.fetch_add(1, std::memory_order_relaxed);
             u < plan.units.size() && !stop_requested(observer);
             u = next_unit.fetch_add(1, std::memory_order_relaxed)) {
            write_unit(plan, plan.units[u], out, observer);
            // Progress grows by the unit's whole situation count, computed from plan offsets
            // rather than counted while writing.
            add_done(observer, unit_situations(plan, plan.units[u]));
        }
    };
    const unsigned workers = enumeration_thread_count(hardware_threads);
    // With one worker the loop runs on the calling thread and no thread is launched.
    if (workers > 1) {
        run_worker_threads("generate_canonical_situations", static_cast<int>(workers), work, launch);
    } else {
        work(0);
    }
    // This check comes after the workers have finished, so no worker is still writing into out
    // when it throws.
    stop_if_requested(observer);
}

}  // namespace

// This builds the full plan only to read its total, so it costs as much as planning a generation.
std::uint64_t count_canonical_situations(int board_size, std::int32_t version) {
    return checked_plan(board_size, version).total;
}

void write_canonical_situations(int board_size, std::int32_t version, std::span<CanonicalSituation> out,
                                unsigned hardware_threads, const ThreadLauncher& launch, Observer* observer) {
    const SituationPlan plan = checked_plan(board_size, version);
    // A larger span is allowed: only the first total entries are written and the rest stay
    // untouched.
    if (out.size() < plan.total)
        throw std::invalid_argument("write_canonical_situations: the output holds " + std::to_string(out.size()) +
                                    " situations, " + std::to_string(plan.total) + " are needed");
    naming_cancellation("write_canonical_situations",
                        [&] { write_plan(plan, out.data(), hardware_threads, launch, observer); });
}

void write_canonical_situations(int board_size, std::int32_t version, std::span<CanonicalSituation> out,
                                Observer* observer) {
    write_canonical_situations(board_size, version, out, default_hardware_threads(), launch_thread, observer);
}

std::vector<CanonicalSituation> generate_canonical_situations(int board_size, std::int32_t version,
                                                              unsigned hardware_threads, const ThreadLauncher& launch,
                                                              Observer* observer) {
    const SituationPlan plan = checked_plan(board_size, version);
    // The vector gets its full size before any worker runs, because workers write through a raw
    // pointer at plan offsets.
    std::vector<CanonicalSituation> situations(plan.total);
    naming_cancellation("generate_canonical_situations",
                        [&] { write_plan(plan, situations.data(), hardware_threads, launch, observer); });
    return situations;
}

std::vector<CanonicalSituation> generate_canonical_situations(int board_size, std::int32_t version,
                                                              Observer* observer) {
    // The defaults are the machine's hardware thread count and launch_thread.
    return generate_canonical_situations(board_size, version, default_hardware_threads(), launch_thread, observer);
}

}  // namespace ruvok
