/*
 * Counts every deal of the question exactly. The complete boards are grouped into units by suit
 * symmetry, and each unit's boards are played through one shared DealWalker into a tally of that
 * unit's own. Units are spread over threads. Each slot keeps its own tally and walk scratch, while
 * the walker and the units are only read. Each unit's tally comes back in seat order, and the
 * whole run adds the units in unit order, so the sum does not follow the thread split.
 */
#include "engine/equity/multiway_ranges/exact_deals.h"

#include <algorithm>
#include <array>

#include "engine/equity/multiway_ranges/completion_units.h"
#include "engine/equity/multiway_ranges/deal_walker.h"
#include "engine/workers/chunks.h"
#include "engine/workers/thread_counts.h"

namespace ruvok {
namespace {

// Boards between two looks at the stop flag inside a unit.
inline constexpr std::uint64_t BOARDS_PER_LOOK = 64;

SuitSymmetry question_symmetry(const MultiwayQuestion& question) {
    std::vector<const ComboList*> lists;
    for (const ComboList& seat : question.seats) lists.push_back(&seat);
    const std::array<CardMask, 2> fixed{question.board, question.dead};
    return suit_symmetry(lists, fixed);
}

CompletionUnits units_of(const MultiwayQuestion& question) {
    return CompletionUnits(question.board, question.live(), question.missing, question_symmetry(question));
}

// Roughly the showdowns of the run: boards times the tuples of combos.
std::uint64_t exact_work(const MultiwayQuestion& question, std::uint64_t boards) noexcept {
    double work = static_cast<double>(boards);
    for (const ComboList& seat : question.seats) work *= static_cast<double>(seat.size());
    // Past 1e18 the figure is held at 1e18, which keeps the conversion to an integer in range. For
    // example, 1000 boards with seats of 100, 50 and 20 combos give 1e8.
    return work > 1e18 ? std::uint64_t{1000000000000000000} : static_cast<std::uint64_t>(work);
}

}  // namespace

std::size_t exact_unit_count(const MultiwayQuestion& question) { return units_of(question).count(); }

std::vector<MultiwayTally> exact_unit_tallies(const MultiwayQuestion& question, std::size_t first, std::size_t last,
                                              std::int32_t threads, Observer* observer) {
    const CompletionUnits units = units_of(question);
    const DealWalker walker(question);
    // There are never more workers than units in [first, last), since slot s counts unit first + s
    // alone.
    const std::size_t workers =
        std::min(stage_thread_count(threads, exact_work(question, units.completions())), last - first);
    const auto slots = run_chunks(
        last - first, workers,
        [&](std::size_t slot) {
            MultiwayTally tally(question.seat_count());
            WalkScratch scratch = walker.scratch();
            std::uint64_t boards = 0;
            // count is how many boards the visited board stands for, and play multiplies by it.
            // visit returns the unit's total, which is reported as progress.
            const std::uint64_t members = units.visit(first + slot, [&](CardMask board, std::uint32_t count) {
                // The stop flag is read only every BOARDS_PER_LOOK boards, so a stop can wait up
                // to that many plays.
                if (++boards % BOARDS_PER_LOOK == 0) stop_if_requested(observer);
                walker.play(board, count, scratch, tally);
            });
            unit_done(observer, members);
            return in_seat_order(tally, walker.order());
        },
        observer);
    std::vector<MultiwayTally> tallies;
    tallies.reserve(slots.size());
    for (const auto& slot : slots) tallies.push_back(*slot);
    return tallies;
}

MultiwayTally exact_multiway_tally(const MultiwayQuestion& question, std::int32_t threads, Observer* observer) {
    const CompletionUnits units = units_of(question);
    start_progress(observer, units.completions());
    MultiwayTally total(question.seat_count());
    for (const MultiwayTally& unit : exact_unit_tallies(question, 0, units.count(), threads, observer)) total.add(unit);
    return total;
}

}  // namespace ruvok
