// Throughput of the strict relabelling, and the canonical-situation
// enumeration beside the hash-set enumeration it replaced, with the peak
// memory of each run and the time ratio printed at the end.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/canonical/relabel.h"
#include "engine/canonical/situations.h"
#include "engine/random/generator.h"
#include "tests/cpp/canonical_support.h"
#include "tests/cpp/situations_reference.h"

namespace {

using namespace ruvok;

// Random disjoint deals of a two-card hero and a board of board_size cards.
std::vector<HeroBoard> random_deals(int count, int board_size) {
    Xoshiro256PlusPlus rng(99);
    std::vector<HeroBoard> deals;
    while (static_cast<int>(deals.size()) < count) deals.push_back(test::random_deal(rng, board_size));
    return deals;
}

void BM_CanonicalizeStrict(benchmark::State& state) {
    const std::vector<HeroBoard> deals = random_deals(4096, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (const HeroBoard& deal : deals) {
            HeroBoard canonical = canonicalize_strict(deal.hero_mask, deal.board_mask);
            benchmark::DoNotOptimize(canonical);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(deals.size()));
}
BENCHMARK(BM_CanonicalizeStrict)->ArgName("board")->Arg(3)->Arg(5);

// Runs list() in a child process, so that the child's peak resident memory is
// that of one enumeration alone, and reports it with the child's CPU time.
template <class List>
void run_in_child(benchmark::State& state, const List& list) {
    double peak_mib = 0;
    double cpu_seconds = 0;
    for (auto _ : state) {
        const pid_t child = fork();
        if (child == 0) {
            const std::vector<CanonicalSituation> situations = list();
            _exit(situations.empty() ? 1 : 0);
        }
        int status = 0;
        rusage usage{};
        if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the enumeration's child process failed");
            return;
        }
        peak_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;
        cpu_seconds += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    }
    state.counters["peak_MiB"] = peak_mib;
    state.counters["cpu_s"] = benchmark::Counter(cpu_seconds, benchmark::Counter::kAvgIterations);
    const auto board_size = static_cast<int>(state.range(0));
    state.counters["situations"] = static_cast<double>(count_canonical_situations(board_size, 2));
}

// The engine's enumeration with the machine's own thread count.
void BM_Situations_Direct(benchmark::State& state) {
    const auto board_size = static_cast<int>(state.range(0));
    run_in_child(state, [&] { return generate_canonical_situations(board_size, 2); });
}

// The hash-set enumeration the engine used before, with the same thread count.
void BM_Situations_Deduplicated(benchmark::State& state) {
    const auto board_size = static_cast<int>(state.range(0));
    run_in_child(state,
                 [&] { return test::situations_by_deduplication(board_size, std::thread::hardware_concurrency()); });
}

BENCHMARK(BM_Situations_Direct)->ArgName("board")->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Situations_Deduplicated)->ArgName("board")->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
// The river's hash sets take about 6 GiB and minutes; one run each.
BENCHMARK(BM_Situations_Direct)
    ->ArgName("board")
    ->Arg(4)
    ->Arg(5)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Situations_Deduplicated)
    ->ArgName("board")
    ->Arg(4)
    ->Arg(5)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Prints the usual table, then for each board size the time of the
// hash-set enumeration divided by that of the direct one.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred)
                seconds_[run.run_name.args][run.run_name.function_name] = run.GetAdjustedRealTime();
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [args, by_path] : seconds_) {
            const auto direct = by_path.find("BM_Situations_Direct");
            const auto old = by_path.find("BM_Situations_Deduplicated");
            if (direct != by_path.end() && old != by_path.end())
                std::printf("%s: hash sets / direct = %.1fx\n", args.c_str(), old->second / direct->second);
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
