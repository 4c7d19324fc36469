#!/usr/bin/env bash
# Builds the reference docs into site/ in strict mode: a broken link or
# reference, or a public name of ruvok without a docstring and an example,
# fails. Run it after scripts/setup.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
.venv/bin/python -m mkdocs build --strict --clean
