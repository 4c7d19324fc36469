// The observer handle and the observed calls of the waist.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/cpp/card_text.h"
#include "tests/cpp/range_equity_handles.h"
#include "waist/ruvok.h"

namespace {

// Lets a unique_ptr release an observer through the waist's own destroy call, so every test frees
// its observers even when an assertion returns early.
struct ObserverDeleter {
    void operator()(ruvok_observer* observer) const noexcept { ruvok_observer_destroy(observer); }
};
using ObserverHandle = std::unique_ptr<ruvok_observer, ObserverDeleter>;

struct SituationsDeleter {
    void operator()(ruvok_canonical_situations* situations) const noexcept {
        ruvok_canonical_situations_destroy(situations);
    }
};
using SituationsHandle = std::unique_ptr<ruvok_canonical_situations, SituationsDeleter>;

// A failed create is reported through EXPECT_EQ, and the handle may then hold nullptr, which the
// observed calls also accept.
ObserverHandle new_observer() {
    ruvok_observer_t observer = nullptr;
    EXPECT_EQ(ruvok_observer_create(&observer), RUVOK_OK);
    return ObserverHandle(observer);
}

// The third argument is passed as 0 throughout these tests; the text uses the notation that
// parse_holdem_range reads.
RangeHandle range_of(const char* text) {
    ruvok_range_t range = nullptr;
    EXPECT_EQ(ruvok_range_create_from_string(&range, text, 0), RUVOK_OK);
    return RangeHandle(range);
}

// Both counts start at 99 so that a progress call that returned OK without writing would show up
// as a mismatch instead of passing with zeros.
std::pair<uint64_t, uint64_t> progress_of(ruvok_observer_t observer) {
    std::pair<uint64_t, uint64_t> counts{99, 99};
    EXPECT_EQ(ruvok_observer_progress(observer, &counts.first, &counts.second), RUVOK_OK);
    return counts;
}

// Two starting hands, one per player, given as card masks; every equity call below uses 2 as the
// count that matches them.
const std::vector<uint64_t> HOLES = {mask_of("AsKs"), mask_of("QhQd")};

struct EquityFigures {
    int32_t status = 0;
    std::vector<double> equity = std::vector<double>(2);
    std::vector<double> std_error = std::vector<double>(2);
    ruvok_equity_summary_t summary{};
};

// Passes the same arguments as the plain ruvok_calculate_equity call in the next test, plus the
// target standard error and the observer. Its equity and std_error outputs start as two zeros, so
// a call that writes nothing leaves them at 0.0.
EquityFigures observed_equity(const ruvok_sim_options_t& options, double target, ruvok_observer_t observer) {
    EquityFigures figures;
    figures.status =
        ruvok_calculate_equity_observed(&options, 2, HOLES.data(), 0, nullptr, figures.equity.data(),
                                        figures.std_error.data(), 2, 0, &figures.summary, target, observer);
    return figures;
}

// Each null pointer argument is rejected on its own, and the last-error text names the function
// and the parameter that was null.
TEST(ObserverWaist, HandleArgumentsAreChecked) {
    EXPECT_EQ(ruvok_observer_create(nullptr), RUVOK_INVALID_ARGUMENT);
    EXPECT_STREQ(ruvok_last_error(), "ruvok_observer_create: out_observer must not be NULL");
    uint64_t done = 0;
    uint64_t total = 0;
    EXPECT_EQ(ruvok_observer_progress(nullptr, &done, &total), RUVOK_INVALID_ARGUMENT);
    EXPECT_STREQ(ruvok_last_error(), "ruvok_observer_progress: observer must not be NULL");
    const ObserverHandle observer = new_observer();
    EXPECT_EQ(ruvok_observer_progress(observer.get(), nullptr, &total), RUVOK_INVALID_ARGUMENT);
    EXPECT_STREQ(ruvok_last_error(), "ruvok_observer_progress: out_done must not be NULL");
    EXPECT_EQ(ruvok_observer_progress(observer.get(), &done, nullptr), RUVOK_INVALID_ARGUMENT);
    EXPECT_STREQ(ruvok_last_error(), "ruvok_observer_progress: out_total must not be NULL");
    EXPECT_EQ(ruvok_observer_stop(nullptr), RUVOK_INVALID_ARGUMENT);
    EXPECT_STREQ(ruvok_last_error(), "ruvok_observer_stop: observer must not be NULL");
    // The failed calls above did not touch the observer, and a fresh observer reports zero done
    // out of a zero total.
    EXPECT_EQ(progress_of(observer.get()), std::make_pair(uint64_t{0}, uint64_t{0}));
    // Destroying a null observer must return without effect; the test passes only if this does not
    // crash.
    ruvok_observer_destroy(nullptr);
}

TEST(ObserverWaist, ObservedEquityMatchesThePlainCallAndReachesItsTotal) {
    ruvok_sim_options_t options{};
    // Seed 9 and 300000 iterations are fixed so that the plain and observed runs draw the same
    // cards and can be compared exactly.
    ASSERT_EQ(ruvok_sim_options_mc_seeded(&options, 300000, 9), RUVOK_OK);
    options.threads = 2;
    std::vector<double> equity(2);
    std::vector<double> std_error(2);
    ruvok_equity_summary_t summary{};
    ASSERT_EQ(ruvok_calculate_equity(&options, 2, HOLES.data(), 0, nullptr, equity.data(), std_error.data(), 2, 0,
                                     &summary),
              RUVOK_OK);
    const ObserverHandle observer = new_observer();
    // A target of 0.0 asks for no early stop, so the observed run must do all 300000 trials and
    // give bitwise the same figures as the plain call.
    const EquityFigures observed = observed_equity(options, 0.0, observer.get());
    ASSERT_EQ(observed.status, RUVOK_OK);
    EXPECT_EQ(observed.equity, equity);
    EXPECT_EQ(observed.std_error, std_error);
    EXPECT_EQ(observed.summary.trials, summary.trials);
    // Once the call returns, done has reached total, and total equals the requested iteration
    // count.
    EXPECT_EQ(progress_of(observer.get()), std::make_pair(uint64_t{300000}, uint64_t{300000}));
    // No observer at all is allowed too.
    EXPECT_EQ(observed_equity(options, 0.0, nullptr).equity, equity);
}

TEST(ObserverWaist, TargetStopsAtAWholeChunkAndReportsTheTrials) {
    ruvok_sim_options_t options{};
    ASSERT_EQ(ruvok_sim_options_mc_seeded(&options, 1700000, 9), RUVOK_OK);
    // The run stops as soon as the first player's standard error is at or below 0.0015, but only
    // at a whole chunk. For example, a stop after 20 chunks would give 20 × 65536 = 1310720
    // trials, which is below the 1700000 cap.
    const EquityFigures first = observed_equity(options, 0.0015, nullptr);
    ASSERT_EQ(first.status, RUVOK_OK);
    EXPECT_EQ(first.summary.trials % 65536, 0U);
    EXPECT_LT(first.summary.trials, 1700000U);
    EXPECT_LE(first.std_error[0], 0.0015);
    options.threads = 8;
    // With 8 threads the stop must fall on the same chunk and give the same equities, so the
    // result depends on the seed and not on how the work is split.
    const EquityFigures eight = observed_equity(options, 0.0015, nullptr);
    EXPECT_EQ(eight.equity, first.equity);
    EXPECT_EQ(eight.summary.trials, first.summary.trials);
}

TEST(ObserverWaist, BadTargetsAreInvalidArguments) {
    ruvok_sim_options_t options{};
    ASSERT_EQ(ruvok_sim_options_mc_seeded(&options, 1000, 9), RUVOK_OK);
    // A negative target is rejected before any simulation runs.
    EXPECT_EQ(observed_equity(options, -1.0, nullptr).status, RUVOK_INVALID_ARGUMENT);
    EXPECT_STREQ(ruvok_last_error(), "calculate_equity: target_std_error must be a number >= 0");
    // NaN fails a ">= 0" test, so it is rejected like a negative number.
    EXPECT_EQ(observed_equity(options, std::nan(""), nullptr).status, RUVOK_INVALID_ARGUMENT);
    // Exact mode has no Monte Carlo iterations, so a nonzero target has nothing to stop and is
    // rejected.
    ASSERT_EQ(ruvok_sim_options_exact(&options), RUVOK_OK);
    EXPECT_EQ(observed_equity(options, 0.01, nullptr).status, RUVOK_INVALID_ARGUMENT);
    EXPECT_STREQ(ruvok_last_error(),
                 "calculate_equity: target_std_error needs Monte Carlo iterations (iterations > 0)");
    // A null options pointer is caught first, before the null output buffers in the same call are
    // looked at.
    EXPECT_EQ(ruvok_calculate_equity_observed(nullptr, 2, HOLES.data(), 0, nullptr, nullptr, nullptr, 0, 0, nullptr,
                                              0.0, nullptr),
              RUVOK_INVALID_ARGUMENT);
    EXPECT_STREQ(ruvok_last_error(), "ruvok_calculate_equity_observed: options must not be NULL");
}

// A stopped observer cancels every observed call at its first look, which
// leaves its outputs as they were.
TEST(ObserverWaist, StoppedObserverCancelsEveryObservedCall) {
    // The observer is stopped before any call uses it, so each call below sees the stop at its
    // first check.
    const ObserverHandle observer = new_observer();
    ASSERT_EQ(ruvok_observer_stop(observer.get()), RUVOK_OK);

    ruvok_sim_options_t options{};
    ASSERT_EQ(ruvok_sim_options_mc_seeded(&options, 200000, 9), RUVOK_OK);
    const EquityFigures equity = observed_equity(options, 0.0, observer.get());
    EXPECT_EQ(equity.status, RUVOK_CANCELLED);
    EXPECT_STREQ(ruvok_last_error(), "calculate_equity: cancelled");
    // The equity buffer still holds the two zeros it started with, so a cancelled call writes no
    // partial figures.
    EXPECT_EQ(equity.equity, std::vector<double>(2));

    const RangeHandle hero = range_of("QQ+");
    const RangeHandle villain = range_of("AKs, 76s");
    ruvok_range_equity_result_t raw = nullptr;
    EXPECT_EQ(ruvok_calculate_range_equity_observed(&raw, hero.get(), villain.get(), &options, 1, 0, 0.0,
                                                    observer.get()),
              RUVOK_CANCELLED);
    EXPECT_STREQ(ruvok_last_error(), "calculate_range_equity: cancelled");
    // The out-pointer stays null, so nothing is allocated and nothing has to be destroyed after a
    // cancel.
    EXPECT_EQ(raw, nullptr);

    ruvok_canonical_situations_t situations = nullptr;
    EXPECT_EQ(ruvok_generate_canonical_situations_observed(&situations, 3, 2, observer.get()), RUVOK_CANCELLED);
    EXPECT_STREQ(ruvok_last_error(), "generate_canonical_situations: cancelled");
    EXPECT_EQ(situations, nullptr);

    // Two words per row for 1286792 rows, the count the last test expects for arguments 3 and 2,
    // so the buffer would be large enough if the call ran.
    std::vector<uint64_t> rows(2 * 1286792);
    int64_t written = -1;
    EXPECT_EQ(ruvok_write_canonical_situations_observed(&written, rows.data(), 1286792, 3, 2, observer.get()),
              RUVOK_CANCELLED);
    EXPECT_STREQ(ruvok_last_error(), "write_canonical_situations: cancelled");
    // written keeps its -1 sentinel, which shows that the count is not written when the call is
    // cancelled.
    EXPECT_EQ(written, -1);
}

TEST(ObserverWaist, ObservedRangeEquityAndSituationsReachTheirTotals) {
    const RangeHandle hero = range_of("QQ+");
    const RangeHandle villain = range_of("AKs, 76s");
    ruvok_sim_options_t options{};
    ASSERT_EQ(ruvok_sim_options_mc_seeded(&options, 1000000, 9), RUVOK_OK);
    const ObserverHandle observer = new_observer();
    ruvok_range_equity_result_t raw = nullptr;
    // Mode 1 together with target 0.002 lets the run stop early on the aggregate standard error,
    // at a multiple of 65536 trials.
    ASSERT_EQ(ruvok_calculate_range_equity_observed(&raw, hero.get(), villain.get(), &options, 1, 0, 0.002,
                                                    observer.get()),
              RUVOK_OK);
    const ResultHandle result(raw);
    ruvok_range_equity_summary_t summary{};
    ASSERT_EQ(ruvok_range_equity_summary(result.get(), &summary), RUVOK_OK);
    EXPECT_LE(summary.aggregate_std_error, 0.002);
    EXPECT_EQ(summary.trials % 65536, 0U);
    // Even after an early stop, the test expects done and total to both read the full 1000000.
    EXPECT_EQ(progress_of(observer.get()), std::make_pair(uint64_t{1000000}, uint64_t{1000000}));

    // Mode 0 gives no aggregate standard error, so a target there is rejected.
    EXPECT_EQ(ruvok_calculate_range_equity_observed(&raw, hero.get(), villain.get(), &options, 0, 0, 0.002, nullptr),
              RUVOK_INVALID_ARGUMENT);
    EXPECT_STREQ(ruvok_last_error(),
                 "calculate_range_equity: target_std_error needs the aggregate-only mode, the one that reports a "
                 "standard error");

    // A second observer keeps the counts from the range-equity call out of the situations call's
    // progress.
    const ObserverHandle watching = new_observer();
    ruvok_canonical_situations_t situations = nullptr;
    ASSERT_EQ(ruvok_generate_canonical_situations_observed(&situations, 3, 2, watching.get()), RUVOK_OK);
    const SituationsHandle held(situations);
    int64_t count = 0;
    ASSERT_EQ(ruvok_canonical_situations_count(held.get(), &count), RUVOK_OK);
    EXPECT_EQ(count, 1286792);
    // For situation generation, done and total count situations: both equal the 1286792 generated.
    EXPECT_EQ(progress_of(watching.get()), std::make_pair(uint64_t{1286792}, uint64_t{1286792}));
}

}  // namespace
