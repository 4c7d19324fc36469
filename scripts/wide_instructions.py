"""Fails when code outside the kernels' wider forms uses AVX registers.

The engine is built for the x86-64-v2 baseline; only the forms that the
instruction-set dispatch (engine/cpu) calls may use ymm or zmm registers.
A compiler that quietly builds a whole function for a wider set, as clang
14 did with target_clones, shows up here on any processor.

    python scripts/wide_instructions.py BINARY...
"""

from __future__ import annotations

import re
import subprocess
import sys

# Functions built for a wider set by their attributes; each is called only
# when instruction_set() allows it.
WIDE_FORMS = re.compile(
    r"run_avx2_form<|run_avx512_form<|walk_whole<|count_common_in_vectors\(|vector_codes\("
    r"|evaluate_in_vectors\(|good_in_vectors\(|suit_parts\(|gather\("
)
FUNCTION = re.compile(r"^[0-9a-f]+ <(.*)>:$")
WIDE_REGISTER = re.compile(r"%[yz]mm\d")


def offenders(binary: str) -> list[str]:
    listing = subprocess.run(
        ["objdump", "-d", "--no-show-raw-insn", "-C", binary], check=True, capture_output=True, text=True
    ).stdout
    found: list[str] = []
    function = ""
    for line in listing.splitlines():
        if match := FUNCTION.match(line):
            function = match.group(1)
        elif WIDE_REGISTER.search(line) and not WIDE_FORMS.search(function):
            if not found or found[-1] != function:
                found.append(function)
    return found


def main(binaries: list[str]) -> int:
    status = 0
    for binary in binaries:
        for function in offenders(binary):
            print(f"{binary}: {function} uses AVX registers outside a wide form", file=sys.stderr)
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
