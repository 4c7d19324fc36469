#!/usr/bin/env bash
# Sets everything up, then runs every test: the C++ tests in a release build
# and in a sanitizer build, the benchmarks compiled (not run), the stubs check,
# mypy, and the Python tests (drawing examples included) against the installed
# package.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

export PATH="$PWD/.venv/bin:$PATH"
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

echo "== C++ tests, AddressSanitizer and UndefinedBehaviorSanitizer build"
build_cpp build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUVOK_SANITIZE=ON
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 build/sanitize/ruvok_cpp_tests --gtest_brief=1

echo "== Stubs of _ruvok against a fresh generation"
python scripts/stubs.py --check

echo "== mypy --strict on the ruvok package, its tests and the examples"
python -m mypy --strict

echo "== Python tests"
python -m pytest
