#!/usr/bin/env bash
# Makes the distributions into dist/: an sdist, and a wheel built from that
# sdist (so that a source file left out of it fails here), repaired into a
# manylinux wheel and checked. scripts/setup.sh runs it once the build tools
# are in .venv (pinned as the stubs need them) and installs the wheel; the
# compiled objects come from the compiler cache when they can.
set -euo pipefail
cd "$(dirname "$0")/.."
export PATH="$PWD/.venv/bin:$PATH"
export CMAKE_CXX_COMPILER_LAUNCHER=ccache
# The sdist is unpacked under build/: with the cache's base directory at the
# checkout, its compile commands read as those of the checkout and hit.
export TMPDIR="$PWD/build/tmp" CCACHE_BASEDIR="$PWD"
rm -rf dist build/dist "$TMPDIR"
mkdir -p "$TMPDIR"

python -m build --no-isolation --outdir build/dist .
# auditwheel lists the shared libraries and symbol versions the extension
# needs and labels the wheel with the oldest manylinux policy they allow.
auditwheel repair --wheel-dir dist build/dist/*.whl
cp build/dist/*.tar.gz dist/
twine check --strict dist/*
check-wheel-contents dist/*.whl
ls -l dist
