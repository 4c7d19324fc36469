// Pair tallies on one board per class of suit-symmetric boards
// (symmetric_pair_matchups): pairs grouped into orbits, board classes played
// side by side in vector lanes.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "engine/cpu/instruction_set.h"
#include "engine/equity/completions.h"
#include "engine/equity/matchups/block_boards.h"
#include "engine/equity/matchups/matchups.h"
#include "engine/equity/matchups/suit_symmetry.h"
#include "engine/workers/chunks.h"
#include "engine/workers/thread_counts.h"

namespace ruvok {
namespace {

// Board classes played side by side, one vector lane each, and classes per
// task; tasks add up integers, so how they are split never shows.
constexpr std::size_t CLASS_LANES = 16;
constexpr std::size_t TASK_CLASSES = 4096;
// Fewer classes per task where the combos are many, so that a task's values
// stay in the processor's cache.
constexpr std::size_t TASK_CELLS = std::size_t{1} << 18;
// How far ahead the gather asks for cells.
constexpr std::size_t PREFETCH_CLASSES = 4 * CLASS_LANES;
constexpr std::uint32_t NO_ORBIT = UINT32_MAX;

// The compatible pairs grouped by orbit under the symmetry: a pair and its
// relabellings score alike over every board, so one sum per orbit over one
// board per class tells every pair of the orbit its score.
struct PairOrbits {
    std::vector<std::uint32_t> hero;  // the pairs, orbit after orbit
    std::vector<std::uint32_t> villain;
    std::vector<std::size_t> begin;       // orbit o holds pairs [begin[o], begin[o + 1])
    std::vector<std::uint32_t> orbit_of;  // of pair h * villains + v; NO_ORBIT when the hands share a card

    std::size_t count() const noexcept { return begin.size() - 1; }
    std::size_t size(std::size_t orbit) const noexcept { return begin[orbit + 1] - begin[orbit]; }
};

PairOrbits pair_orbits(const MatchupInputs& inputs, const SuitSymmetry& symmetry) {
    const std::size_t heroes = inputs.hero.size();
    const std::size_t villains = inputs.villain.size();
    const std::vector<std::uint32_t> hero_images = combo_images(symmetry, inputs.hero);
    const std::vector<std::uint32_t> villain_images = combo_images(symmetry, inputs.villain);
    PairOrbits orbits;
    orbits.orbit_of.assign(heroes * villains, NO_ORBIT);
    orbits.begin.push_back(0);
    for (std::size_t h = 0; h < heroes; ++h) {
        for (std::size_t v = 0; v < villains; ++v) {
            if ((inputs.hero.masks[h] & inputs.villain.masks[v]) != 0 || orbits.orbit_of[h * villains + v] != NO_ORBIT)
                continue;
            const auto orbit = static_cast<std::uint32_t>(orbits.count());
            for (std::size_t p = 0; p < symmetry.permutations.size(); ++p) {
                const std::uint32_t image_hero = hero_images[p * heroes + h];
                const std::uint32_t image_villain = villain_images[p * villains + v];
                std::uint32_t& image_orbit = orbits.orbit_of[image_hero * villains + image_villain];
                if (image_orbit != NO_ORBIT) continue;
                image_orbit = orbit;
                orbits.hero.push_back(image_hero);
                orbits.villain.push_back(image_villain);
            }
            orbits.begin.push_back(orbits.hero.size());
        }
    }
    return orbits;
}

// A villain cell as the board classes hold it: its value, or above every
// value when the villain touches the board, so that no hero beats or ties it
// there (a hero touching the board has 0 and beats or ties nothing either).
// Packed values use 24 bits.
constexpr std::int32_t VILLAIN_ABSENT = INT32_MAX;

// One number per board class of a group, as a vector the compiler maps onto
// the registers of the processor at hand; comparing two gives -1 where true.
// Wrapped with the alignment the widest compiled form assumes, which the
// portable form alone would not give.
using ClassVector = std::int32_t __attribute__((vector_size(CLASS_LANES * sizeof(std::int32_t))));
struct alignas(CLASS_LANES * sizeof(std::int32_t)) ClassLanes {
    ClassVector lanes;
};

// Adds members times twice the hero's share of every pair on CLASS_LANES
// boards, lane by lane, into its orbit's lanes; a score as in add_tile_scores. An
// orbit holds at most one pair per permutation, so that its lanes stay far
// below overflow over a task.
struct OrbitPlay {
    // Half of a class vector: the AVX2 form's register width. Played as two
    // halves, since GCC scalarized whole class vectors lane by lane there.
    using Half = std::int32_t __attribute__((vector_size(CLASS_LANES / 2 * sizeof(std::int32_t))));

    __attribute__((always_inline)) static void run(const ClassLanes* heroes, const ClassLanes* villains,
                                                   const ClassLanes& members, const PairOrbits& orbits,
                                                   ClassLanes* sums) noexcept {
        std::array<Half, 2> weight{};
        std::memcpy(weight.data(), &members.lanes, sizeof(weight));
        for (std::size_t o = 0; o < orbits.count(); ++o) {
            std::array<Half, 2> sum{};
            for (std::size_t p = orbits.begin[o]; p < orbits.begin[o + 1]; ++p) {
                std::array<Half, 2> a;
                std::array<Half, 2> b;
                std::memcpy(a.data(), &heroes[orbits.hero[p]].lanes, sizeof(a));
                std::memcpy(b.data(), &villains[orbits.villain[p]].lanes, sizeof(b));
                for (std::size_t h = 0; h < 2; ++h) {
                    // A comparison gives -1 where true: the members twice where
                    // the hero wins, once where it ties.
                    sum[h] += (a[h] > b[h]) & weight[h];
                    sum[h] += (a[h] >= b[h]) & weight[h];
                }
            }
            std::array<Half, 2> total;
            std::memcpy(total.data(), &sums[o].lanes, sizeof(total));
            total[0] += sum[0];
            total[1] += sum[1];
            std::memcpy(&sums[o].lanes, total.data(), sizeof(total));
        }
    }
};

// Members times the scores of the pairs of each orbit over classes.
// The classes' columns are those of values.
std::vector<std::uint64_t> tally_classes(const MatchupInputs& inputs, const EvaluationCache& values,
                                         const PairOrbits& orbits, std::span<const BoardClass> classes) {
    const std::size_t heroes = inputs.hero.size();
    const std::size_t villains = inputs.villain.size();
    std::vector<ClassLanes> hero_cells(heroes);
    std::vector<ClassLanes> villain_cells(villains);
    std::vector<ClassLanes> sums(orbits.count());
    ClassLanes members{};
    std::array<std::uint32_t, CLASS_LANES> columns{};
    for (std::size_t first = 0; first < classes.size(); first += CLASS_LANES) {
        const std::size_t count = std::min(CLASS_LANES, classes.size() - first);
        // Spare lanes stand for no board.
        members = ClassLanes{};
        for (std::size_t k = 0; k < count; ++k) {
            members.lanes[k] = static_cast<std::int32_t>(classes[first + k].members);
            columns[k] = classes[first + k].column;
        }
        // The classes' cells are scattered over many rows: asking early for
        // the cells of a later group hides most of the wait.
        const std::size_t ahead = first + PREFETCH_CLASSES;
        for (std::size_t h = 0; h < heroes; ++h) {
            const PackedHandValue* row = values.row(inputs.hero_rows[h]).data();
            if (ahead < classes.size()) __builtin_prefetch(row + classes[ahead].column);
            for (std::size_t k = 0; k < count; ++k) hero_cells[h].lanes[k] = static_cast<std::int32_t>(row[columns[k]]);
        }
        for (std::size_t v = 0; v < villains; ++v) {
            const PackedHandValue* row = values.row(inputs.villain_rows[v]).data();
            if (ahead < classes.size()) __builtin_prefetch(row + classes[ahead].column);
            for (std::size_t k = 0; k < count; ++k) {
                const PackedHandValue cell = row[columns[k]];
                villain_cells[v].lanes[k] = cell == 0 ? VILLAIN_ABSENT : static_cast<std::int32_t>(cell);
            }
        }
        run_kernel<OrbitPlay>(hero_cells.data(), villain_cells.data(), members, orbits, sums.data());
    }
    std::vector<std::uint64_t> scores(orbits.count(), 0);
    for (std::size_t o = 0; o < scores.size(); ++o) {
        for (std::size_t k = 0; k < CLASS_LANES; ++k) scores[o] += static_cast<std::uint32_t>(sums[o].lanes[k]);
    }
    return scores;
}

}  // namespace

MatchupTotals symmetric_pair_matchups(const MatchupInputs& inputs, const SuitSymmetry& symmetry) {
    const std::size_t heroes = inputs.hero.size();
    const std::size_t villains = inputs.villain.size();
    const std::vector<BoardClass> classes = listed_board_classes(symmetry, inputs.board, inputs.dead);
    const std::span<const BoardClass> all = classes;
    const PairOrbits orbits = pair_orbits(inputs, symmetry);
    const std::size_t task_classes =
        std::clamp(TASK_CELLS / (heroes + villains) / CLASS_LANES * CLASS_LANES, CLASS_LANES, TASK_CLASSES);
    const std::size_t tasks = (classes.size() + task_classes - 1) / task_classes;
    const std::uint64_t work = static_cast<std::uint64_t>(heroes) * villains * classes.size();
    const std::size_t workers = std::min(stage_thread_count(inputs.threads, work), tasks);
    const auto task_scores = run_chunks(
        tasks, workers,
        [&](std::size_t task) {
            const std::size_t first = task * task_classes;
            const std::span<const BoardClass> part = all.subspan(first, std::min(task_classes, classes.size() - first));
            BlockBoards local;
            local.add(part, inputs.boards);
            // Kept by the thread from task to task: a fresh block would fault in its pages each time.
            thread_local EvaluationCache values;
            const std::uint64_t members = member_count(part);
            fill_block_values(inputs, local.masks, local.columns, members, values, inputs.observer);
            std::vector<std::uint64_t> part_scores = tally_classes(inputs, values, orbits, local.boards);
            unit_done(inputs.observer, static_cast<std::uint64_t>(heroes) * villains * members);
            return part_scores;
        },
        inputs.observer);
    std::vector<std::uint64_t> scores(orbits.count(), 0);
    for (const auto& task : task_scores) {
        for (std::size_t o = 0; o < scores.size(); ++o) scores[o] += (*task)[o];
    }

    // Over every board, each pair of an orbit scores the orbit's sum over
    // one board per class shared out evenly; every compatible pair meets on
    // the same boards.
    const int missing = 5 - std::popcount(inputs.board);
    const std::uint64_t live = CARD_COUNT - static_cast<std::uint64_t>(std::popcount(inputs.board | inputs.dead));
    const auto meetings = static_cast<std::uint32_t>(
        binomial(live - 2 * static_cast<std::uint64_t>(hole_card_count(inputs.game)), missing));
    std::vector<PairTally> tallies(heroes * villains);
    for (std::size_t p = 0; p < tallies.size(); ++p) {
        const std::uint32_t orbit = orbits.orbit_of[p];
        if (orbit == NO_ORBIT) continue;
        tallies[p] = {meetings, static_cast<std::uint32_t>(scores[orbit] / orbits.size(orbit))};
    }
    return pair_tally_totals(inputs, tallies);
}

}  // namespace ruvok
