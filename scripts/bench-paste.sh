#!/usr/bin/env bash
# Times the answer to a megabyte of pasted garbage, Enter to the first box, per field.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench --target bench_paste
QT_QPA_PLATFORM=offscreen build-bench/bench/bench_paste
