#!/usr/bin/env bash
# Runs the character table's benchmark (bench/table.py): builds the program and
# bench/tablewait in Release and times one key in the table's search field to the grid's
# repaint, and reads the private memory that the table adds. Usage: bench/table.sh [RUNS]
# [--trials N] [--screen WIDTHxHEIGHT] [--program PROGRAM] (PROGRAM in place of the freshly
# built one, such as a build of an older version).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench --target ascii-tablica tablewait
/usr/bin/python3 bench/table.py build-bench "$@"
