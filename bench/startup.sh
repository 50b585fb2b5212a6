#!/usr/bin/env bash
# Runs the start-up benchmark (bench/startup.py): installs the peers it compares with
# (kcharselect, gucharmap) and what it builds and counts with, builds the program in Release,
# and prints the tables. Usage: bench/startup.sh [ROUNDS] [--callgrind] [--screen WIDTHxHEIGHT]
# [--also NAME=PROGRAM]...
# (--callgrind adds the instructions to the first frame under valgrind's callgrind).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh kcharselect gucharmap valgrind
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench --target ascii-tablica bare_qt bare_xlib mapwait keywait
/usr/bin/python3 bench/startup.py build-bench "$@"
