#!/usr/bin/env bash
# Sets everything up (the distributions included: their wheel is the package
# every later step uses), then runs every check: the formatting, the C++ tests
# in a release build and against a sanitized engine, the threaded C++ suites under
# ThreadSanitizer, the benchmarks compiled (not run), each fuzz target for a
# short fixed time, the stubs check, mypy, the reference docs, and the Python
# tests (drawing examples and the tour notebook, run and drawn in headless
# Chromium, included) against the wheel installed in a fresh
# environment. Each build compiles only what its step runs; steps that only
# run tests go side by side. The time of each step is printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/steps.sh

step "Setup, distributions and the package built from them" bash scripts/setup.sh

export PATH="$PWD/.venv/bin:$PATH"
export CMAKE_CXX_COMPILER_LAUNCHER=ccache
# Compile commands read relative to the checkout: the builds of the same
# sources with the same flags (the wheel's engine and the release tests'
# engine, or a second checkout) compile once.
export CCACHE_BASEDIR="$PWD"
jobs=$(nproc)

cpp_files() {
  git ls-files -- engine waist python tests/cpp bench fuzz | grep -E '\.(cpp|h)$'
}
python_files=(ruvok tests/python scripts examples bench)
check_format() {
  cpp_files | xargs clang-format --dry-run --Werror
  ruff check "${python_files[@]}"
  ruff format --check "${python_files[@]}"
}
step "Formatting: clang-format, ruff" check_format

configure_cpp() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DRUVOK_BUILD_MODULE=OFF -DRUVOK_BUILD_TESTS=ON "$@" >/dev/null
}
build_cpp() {
  configure_cpp "$@"
  cmake --build "$1" -j "$jobs"
}

# The release build also links the same test objects with an engine built
# with AddressSanitizer and UndefinedBehaviorSanitizer (label "sanitized"),
# built in a later step.
release=(build/release -DCMAKE_BUILD_TYPE=Release -DRUVOK_BUILD_BENCH=ON -DRUVOK_SANITIZED_TESTS=ON)
release_build() {
  configure_cpp "${release[@]}"
  cmake --build build/release -j "$jobs" --target ruvok_cpp_tests ruvok_benchmarks
}
step "Release build: C++ tests and benchmarks" release_build
# CTest runs the threaded suites beside the others.
step "C++ tests, release build" ctest --test-dir build/release --output-on-failure -j 2 -LE sanitized

# The kernels with a form per instruction set run in the widest form the
# processor has; the suites run again with each narrower set it has forced
# (RUVOK_ISA), so that every form meets the same expectations.
forced_sets=()
grep -qw avx2 /proc/cpuinfo && forced_sets+=(portable)
grep -qw avx512f /proc/cpuinfo && forced_sets+=(avx2)
for set in "${forced_sets[@]}"; do
  step "C++ tests, release build, RUVOK_ISA=$set" env RUVOK_ISA="$set" \
    ctest --test-dir build/release --output-on-failure -j 2 -LE sanitized
done
step "AVX registers only in the wider forms" python scripts/wide_instructions.py build/release/ruvok_cpp_tests

step "Engine and waist with AddressSanitizer and UndefinedBehaviorSanitizer" \
  cmake --build build/release -j "$jobs" --target ruvok_cpp_tests_sanitized
step "C++ tests, sanitized engine" ctest --test-dir build/release --output-on-failure -j 2 -L sanitized

# The build holds only the files of the threaded suites (label "threaded").
step "ThreadSanitizer build: threaded suites" \
  build_cpp build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUVOK_TSAN=ON
# Address randomisation off (the setting passes to the tests): some kernels
# map memory where TSan's shadow must go.
step "Threaded C++ suites, ThreadSanitizer build" env TSAN_OPTIONS=halt_on_error=1 \
  setarch "$(uname -m)" -R ctest --test-dir build/tsan --output-on-failure -L threaded

build_fuzzers() {
  # Only the engine, the waist and the targets are built with clang.
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DRUVOK_BUILD_MODULE=OFF -DRUVOK_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build/fuzz --target ruvok_fuzzers -j "$jobs"
  python scripts/wide_instructions.py build/fuzz/fuzz_*
}
step "Fuzz targets built with clang" build_fuzzers

: "${RUVOK_FUZZ_SECONDS:=20}"
fuzz_failed() {
  tail -n 60 "$1"
  return 1
}
# One target: the checked-in corpus under each instruction set, then a
# fixed time of exploration.
fuzz_target() {
  local name=$1 set dictionary=() log=build/fuzz/$1.log found=build/fuzz/found/$1
  [ -f "fuzz/$name.dict" ] && dictionary=(-dict="fuzz/$name.dict")
  # A regression check first: every checked-in input, in every form.
  for set in "" "${forced_sets[@]}"; do
    RUVOK_ISA=$set build/fuzz/fuzz_"$name" fuzz/corpus/"$name"/* >"$log" 2>&1 || fuzz_failed "$log" || return 1
  done
  # Then exploration from the checked-in corpus with a fixed seed, so that a
  # run can be repeated; what it finds goes to a scratch folder.
  rm -rf "$found"
  mkdir -p "$found"
  build/fuzz/fuzz_"$name" -seed=1 -max_total_time="$RUVOK_FUZZ_SECONDS" -print_final_stats=1 "${dictionary[@]}" \
    "$found" "fuzz/corpus/$name" >"$log" 2>&1 || fuzz_failed "$log" || return 1
  grep '^stat::number_of_executed_units' "$log" | sed "s/^stat::number_of_executed_units:/$name: inputs run:/"
}
fuzz_all() {
  local source
  for source in fuzz/*.cpp; do
    fuzz_target "$(basename "$source" .cpp)" || return 1
  done
}
# The fuzz targets run on one core and the checks of the package beside them;
# the Python tests wait for both cores, as some of them bound how fast a call
# answers Ctrl-C.
step_beside fuzz "Fuzz targets: corpus under each instruction set, then ${RUVOK_FUZZ_SECONDS} s each" fuzz_all

step "Stubs of _ruvok against a fresh generation" python scripts/stubs.py --check
step "mypy --strict on the ruvok package, its tests and the examples" python -m mypy --strict
step "Reference docs, strict" bash scripts/docs.sh
step_join fuzz

# Nothing that builds is on the path (a dependency that needed compiling
# would fail), and the tests run from outside the checkout, so that only the
# installation can be imported; nm stays for the exported-symbols test, and
# Chromium for the screenshot of the tour notebook.
python_tests() {
  local root=$PWD installed=$PWD/build/installed wheel
  rm -rf "$installed"
  python -m venv "$installed"
  mkdir -p "$installed/tools"
  ln -s "$(command -v nm)" "$installed/tools/nm"
  # Chromium's launcher is a shell script that calls the system's tools.
  printf '#!/bin/sh\nPATH=/usr/bin:/bin exec %s "$@"\n' "$(command -v chromium)" >"$installed/tools/chromium"
  chmod +x "$installed/tools/chromium"
  wheel=$(echo dist/*.whl)
  (
    cd "$installed"
    export PATH="$installed/bin:$installed/tools" RUVOK_TEST_INSTALLED=1
    python -m pip install -q -r "$root/requirements-test.txt" "$root/$wheel[plot,progress,distributed]"
    python -m pytest -c "$root/pyproject.toml" --rootdir "$root" "$root/tests/python"
  )
}
step "Python tests against the wheel, installed in a fresh environment" python_tests
