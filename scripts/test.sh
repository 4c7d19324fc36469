#!/usr/bin/env bash
# Sets everything up, then runs every test: the C++ tests in a release build
# and in a sanitizer build, the threaded C++ suites under ThreadSanitizer, the
# benchmarks compiled (not run), each fuzz target for a short fixed time, the
# stubs check, mypy, the reference docs, the distributions, and the Python
# tests (drawing examples included) against the wheel installed in a fresh
# environment.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

export PATH="$PWD/.venv/bin:$PATH"
export CMAKE_CXX_COMPILER_LAUNCHER=ccache
jobs=$(nproc)

build_cpp() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DRUVOK_BUILD_MODULE=OFF -DRUVOK_BUILD_TESTS=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

echo "== C++ tests, release build"
build_cpp build/release -DCMAKE_BUILD_TYPE=Release -DRUVOK_BUILD_BENCH=ON
cmake --build build/release --target ruvok_benchmarks -j "$jobs"
build/release/ruvok_cpp_tests --gtest_brief=1

# The kernels with a form per instruction set run in the widest form the
# processor has; the suites run again with each narrower set it has forced
# (RUVOK_ISA), so that every form meets the same expectations.
forced_sets=()
grep -qw avx2 /proc/cpuinfo && forced_sets+=(portable)
grep -qw avx512f /proc/cpuinfo && forced_sets+=(avx2)
for set in "${forced_sets[@]}"; do
  echo "== C++ tests, release build, RUVOK_ISA=$set"
  RUVOK_ISA=$set build/release/ruvok_cpp_tests --gtest_brief=1
done
echo "== AVX registers only in the wider forms"
python scripts/wide_instructions.py build/release/ruvok_cpp_tests

echo "== C++ tests, AddressSanitizer and UndefinedBehaviorSanitizer build"
build_cpp build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUVOK_SANITIZE=ON
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 build/sanitize/ruvok_cpp_tests --gtest_brief=1

echo "== Threaded C++ suites, ThreadSanitizer build"
build_cpp build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUVOK_TSAN=ON
threaded_suites="EquityScheduler.*:EquityWorkerLimits.*:WorkerThreads.*:WaistLastError.*"
threaded_suites+=":EquityRangeEquity.ResultsDoNotDependOnThreads:EquityRangeEquity.ResultsDoNotDependOnTheEnvironment"
threaded_suites+=":EquityMultiway.SeededRunIsIdenticalForAnyThreadCount"
threaded_suites+=":EquityMatchups.StagesAreTheSameForEveryThreadCount:EquityMatchups.ResultsAreTheSameForEveryThreadCount"
threaded_suites+=":SymmetricSweepThreads.*:SymmetricPairsThreads.*:Questions/BlockValues.*:Questions/PairDeals.*"
threaded_suites+=":EquityEvaluationCache.CellsHoldValuesOrZeroForEveryThreadSplit"
threaded_suites+=":CanonicalSituations.SameSituationsForAnyHardwareThreadCount"
threaded_suites+=":Stages/ObserverStop.*:ObserverStop.*:ObserverScheduler.*"
threaded_suites+=":Runs/ObserverTargetPrecision.UnreachedTargetRunsEveryIteration/*"
# Address randomisation off: some kernels map memory where TSan's shadow must go.
TSAN_OPTIONS=halt_on_error=1 setarch "$(uname -m)" -R \
  build/tsan/ruvok_cpp_tests --gtest_brief=1 --gtest_filter="$threaded_suites"

echo "== Fuzz targets: checked-in corpus under each instruction set, then ${RUVOK_FUZZ_SECONDS:=20} seconds each"
# Only the engine, the waist and the targets are built with clang.
cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DRUVOK_BUILD_MODULE=OFF -DRUVOK_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/fuzz --target ruvok_fuzzers -j "$jobs"
python scripts/wide_instructions.py build/fuzz/fuzz_*
fuzz_failed() {
  tail -n 60 "$1"
  exit 1
}
for source in fuzz/*.cpp; do
  name=$(basename "$source" .cpp)
  dictionary=()
  [ -f "fuzz/$name.dict" ] && dictionary=(-dict="fuzz/$name.dict")
  log=build/fuzz/$name.log
  # A regression check first: every checked-in input, in every form.
  for set in "" "${forced_sets[@]}"; do
    RUVOK_ISA=$set build/fuzz/fuzz_"$name" fuzz/corpus/"$name"/* >"$log" 2>&1 || fuzz_failed "$log"
  done
  # Then exploration from the checked-in corpus with a fixed seed, so that a
  # run can be repeated; what it finds goes to a scratch folder.
  found=build/fuzz/found/$name
  rm -rf "$found"
  mkdir -p "$found"
  build/fuzz/fuzz_"$name" -seed=1 -max_total_time="$RUVOK_FUZZ_SECONDS" -print_final_stats=1 "${dictionary[@]}" \
    "$found" "fuzz/corpus/$name" >"$log" 2>&1 || fuzz_failed "$log"
  grep '^stat::number_of_executed_units' "$log" | sed "s/^stat::number_of_executed_units:/$name: inputs run:/"
done

echo "== Stubs of _ruvok against a fresh generation"
python scripts/stubs.py --check

echo "== mypy --strict on the ruvok package, its tests and the examples"
python -m mypy --strict

echo "== Reference docs, strict"
bash scripts/docs.sh

echo "== Distributions: an sdist, a wheel built from it, repaired and checked"
bash scripts/dist.sh

echo "== Python tests against the wheel, installed in a fresh environment"
# Nothing that builds is on the path (a dependency that needed compiling
# would fail), and the tests run from outside the checkout, so that only the
# installation can be imported; nm stays for the exported-symbols test.
root=$PWD
installed=$root/build/installed
rm -rf "$installed"
python -m venv "$installed"
mkdir -p "$installed/tools"
ln -s "$(command -v nm)" "$installed/tools/nm"
wheel=$(echo dist/*.whl)
(
  cd "$installed"
  export PATH="$installed/bin:$installed/tools" RUVOK_TEST_INSTALLED=1
  python -m pip install -q -r "$root/requirements-test.txt" "$root/$wheel[plot,progress,distributed]"
  python -m pytest -c "$root/pyproject.toml" --rootdir "$root" "$root/tests/python"
)
