#!/usr/bin/env bash
# Sets up a fresh machine: system packages (clang for the fuzz targets, ccache
# for compiling shared work once, clang-format, Chromium for the screenshot
# of the tour notebook), a Python 3.13 virtual
# environment in .venv, the build and check tools, the distributions in dist/
# (scripts/dist.sh), and the ruvok package with the _ruvok extension installed
# from their wheel (with the plotting, progress and distributed extras).
set -euo pipefail
cd "$(dirname "$0")/.."

apt_packages=(g++ libgtest-dev libbenchmark-dev clang libclang-rt-dev ccache clang-format chromium)
missing=()
for package in "${apt_packages[@]}"; do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
if [ "${#missing[@]}" -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

find_python() {
  if command -v pyenv >/dev/null 2>&1; then
    local prefix
    if prefix=$(pyenv prefix 3.13 2>/dev/null) && [ -x "$prefix/bin/python3.13" ]; then
      echo "$prefix/bin/python3.13"
      return
    fi
  fi
  for candidate in python3.13 /usr/bin/python3.13 /usr/local/bin/python3.13; do
    if command -v "$candidate" >/dev/null 2>&1; then
      command -v "$candidate"
      return
    fi
  done
  echo "setup: Python 3.13 not found (tried pyenv and python3.13 on PATH)" >&2
  exit 1
}

if [ ! -x .venv/bin/python ] || ! .venv/bin/python -c 'import sys; sys.exit(sys.version_info[:2] != (3, 13))'; then
  rm -rf .venv
  "$(find_python)" -m venv .venv
fi
.venv/bin/python -m pip install -q --upgrade pip
.venv/bin/python -m pip install -q -r requirements-dev.txt
# The extension is compiled once, for the wheel built from the sdist, and
# the package installed from that wheel.
bash scripts/dist.sh
wheel=$(echo dist/*.whl)
.venv/bin/python -m pip uninstall -q -y ruvok
.venv/bin/python -m pip install -q "$wheel[plot,progress,distributed]"
